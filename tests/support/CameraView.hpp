#pragma once

#include "platform/camera/Camera.hpp"

#include <glm/glm.hpp>

#include <cmath>

namespace tb::test {

// Where a point of the scene shows through a camera, framed as the window draws it (a
// perspective along the camera's forward axis, its up axis up): x and y from -1 (left,
// bottom) to 1 (right, top) across the screen.
struct OnScreen {
    glm::vec2 at{0.0f};
    bool inFront = false; // beyond the near plane and before the far one

    // In front and within the screen, `margin` (a share of the half-screen) inside its edges.
    bool inView(float margin = 0.0f) const
    {
        return inFront && std::abs(at.x) <= 1.0f - margin && std::abs(at.y) <= 1.0f - margin;
    }
};

inline OnScreen onScreen(const Camera& camera, glm::vec3 point, float aspect = Camera::kWideAspect)
{
    const glm::vec4 clip = camera.viewProjection(aspect) * glm::vec4(point, 1.0f);
    OnScreen seen;
    if (clip.w <= 0.0f)
        return seen;
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    seen.at = {ndc.x, ndc.y};
    seen.inFront = ndc.z >= -1.0f && ndc.z <= 1.0f;
    return seen;
}

} // namespace tb::test
