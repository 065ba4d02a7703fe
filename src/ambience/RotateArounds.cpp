/*
 * Scales the turn by the frame's delta time, so the pace does not depend on the frame rate: about
 * 0.83 degrees in 1/60 s.
 */
#include "ambience/RotateArounds.hpp"

#include "platform/World.hpp"

namespace tb {

void RotateArounds::update()
{
    if (!target)
        return;
    transform().rotateAround(target->transform().position(), {0.0f, 1.0f, 0.0f},
                             kDegreesPerSecond * world().time().deltaTime());
}

} // namespace tb
