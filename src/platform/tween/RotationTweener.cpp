/*
 * Hands the base template the local Euler angles as a plain vector, so each axis is interpolated
 * by itself.
 */
#include "platform/tween/RotationTweener.hpp"

#include "platform/Transform.hpp"

namespace tb {

glm::vec3 RotationTweener::read() const { return transform().localEulerAngles(); }

void RotationTweener::write(const glm::vec3& value) { transform().setLocalEulerAngles(value); }

} // namespace tb
