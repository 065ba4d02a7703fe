#pragma once

#include "platform/tween/ValueTweener.hpp"

#include <glm/glm.hpp>

namespace tb {

// Turns its object's local rotation, given as angles in degrees about x, y and z. The angles
// are interpolated as written: from (0, -170, 0) to (0, 170, 0) turns the long way, through 0.
class RotationTweener : public ValueTweener<glm::vec3> {
protected:
    glm::vec3 read() const override;
    void write(const glm::vec3& value) override;
};

} // namespace tb
