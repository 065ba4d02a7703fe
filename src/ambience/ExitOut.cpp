/*
 * Polls Escape each frame and loads scene 0 on the press.
 */
#include "ambience/ExitOut.hpp"

#include "platform/World.hpp"

namespace tb {

void ExitOut::update()
{
    if (world().input().getKeyDown(Key::Escape))
        world().loadScene(0);
}

} // namespace tb
