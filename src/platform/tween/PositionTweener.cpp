/*
 * Reads and writes the object's position through the same choice of space, so start and written
 * values agree while `space` stays unchanged.
 */
#include "platform/tween/PositionTweener.hpp"

#include "platform/Transform.hpp"

namespace tb {

glm::vec3 PositionTweener::read() const
{
    return space == Space::Local ? transform().localPosition() : transform().position();
}

void PositionTweener::write(const glm::vec3& value)
{
    if (space == Space::Local)
        transform().setLocalPosition(value);
    else
        transform().setPosition(value);
}

} // namespace tb
