/*
 * Hides the cursor again every frame, undoing whatever showed it in between.
 */
#include "ambience/MouseLock.hpp"

#include "platform/World.hpp"

namespace tb {

void MouseLock::update() { world().input().setCursorVisible(false); }

} // namespace tb
