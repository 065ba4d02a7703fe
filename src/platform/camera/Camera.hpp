#pragma once

#include "platform/Component.hpp"

#include <glm/glm.hpp>

#include <string_view>

namespace tb {

class Scene;

// A view into the scene: a perspective camera looking along its object's forward axis.
class Camera : public Component {
public:
    // The tag that marks the camera the game calls "the main camera".
    static constexpr std::string_view kMainCameraTag = "MainCamera";
    static constexpr float kWideAspect = 16.0f / 9.0f;

    float fieldOfView = 60.0f;   // vertical, degrees
    float nearClipPlane = 0.3f;  // metres
    float farClipPlane = 1000.0f; // metres
    float aspect = kWideAspect;  // width over height
    // Of several cameras that run, the one with the highest depth is drawn.
    float depth = 0.0f;

    // Half the width (x) and half the height (y) of the near clip plane, in metres.
    glm::vec2 nearPlaneHalfExtents() const;

    // The first running camera (in creation order) on an object tagged `kMainCameraTag`;
    // null when there is none.
    static Camera* main(const Scene& scene);
    // The running camera with the highest depth (the first of equals); null when none runs.
    static Camera* active(const Scene& scene);

protected:
    void attached() override;
    void detached() override;
};

} // namespace tb
