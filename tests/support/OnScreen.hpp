#pragma once

#include "platform/Object.hpp"
#include "platform/camera/Camera.hpp"

#include <glm/glm.hpp>

#include <cmath>

namespace tb::test {

// Where a point lands in the picture of a camera drawn on a screen of the given shape (width
// over height): -1..1 across and up; `ahead` false when the point lies behind the camera.
struct OnScreen {
    glm::vec2 at{0.0f};
    bool ahead = false;

    // Inside the picture with `margin` (a share of the half picture) clear at every edge.
    bool inside(float margin) const
    {
        const float edge = 1.0f - margin;
        return ahead && std::abs(at.x) <= edge && std::abs(at.y) <= edge;
    }
};

inline OnScreen onScreen(const Camera& camera, float screenAspect, const glm::vec3& point)
{
    const Transform& eye = camera.object().transform();
    const glm::vec3 d = point - eye.position();
    const float depth = glm::dot(d, eye.forward());
    if (depth <= 0.0f)
        return {};
    const float halfHeight = std::tan(glm::radians(camera.drawnFieldOfView(screenAspect)) * 0.5f);
    return {{glm::dot(d, eye.right()) / (depth * halfHeight * screenAspect), glm::dot(d, eye.up()) / (depth * halfHeight)},
            true};
}

} // namespace tb::test
