#include "platform/anim/Animation.hpp"

namespace tb {

void Animation::advance(Scene&, float) {}

void Animation::solveIk(Scene&) {}

} // namespace tb
