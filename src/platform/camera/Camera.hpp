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
    // Where the picture's centre (the point straight ahead) lands on the screen, -1..1 from the
    // screen's middle to its left/bottom and right/top edges: an off-centre lens that frames
    // the view toward one part of the screen without turning the camera.
    glm::vec2 lensShift{0.0f};

    // Half the width (x) and half the height (y) of the near clip plane, in metres.
    glm::vec2 nearPlaneHalfExtents() const;
    // The vertical field of view, degrees, the camera is drawn with on a screen of this shape
    // (width over height). `fieldOfView` frames the 16:9 reference; a narrower screen (4:3, a
    // tall window) widens the view until the reference's width fits, as the UI canvas does,
    // so the fighters at its sides stay in the picture.
    float drawnFieldOfView(float screenAspect) const;
    // The perspective the camera is drawn with on a screen of this shape (its lens shifted), and that times the
    // view from its object: world points to the window's clip space, as the window draws them.
    glm::mat4 projection(float screenAspect) const;
    glm::mat4 viewProjection(float screenAspect) const;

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
