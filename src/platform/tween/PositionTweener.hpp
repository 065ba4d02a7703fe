#pragma once

#include "platform/tween/Space.hpp"
#include "platform/tween/ValueTweener.hpp"

#include <glm/glm.hpp>

namespace tb {

// Moves its object's position (local to its parent by default).
class PositionTweener : public ValueTweener<glm::vec3> {
public:
    Space space = Space::Local;

protected:
    glm::vec3 read() const override;
    void write(const glm::vec3& value) override;
};

} // namespace tb
