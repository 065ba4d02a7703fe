#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/physics/Physics.hpp"

#include <glm/glm.hpp>

namespace tb {

// A follow camera that orbits its focus, turns itself behind the focus's movement after a
// while without manual rotation, and steps in front of anything that blocks the view. It
// runs on real time, so it keeps aligning while the game is paused.
class OrbitCamera : public Behaviour {
public:
    Ref<Object> focus;
    float distance = 5.0f;
    float focusRadius = 5.0f;
    float focusCentering = 0.5f;
    float rotationSpeed = 90.0f; // degrees per second
    float minVerticalAngle = -45.0f;
    float maxVerticalAngle = 45.0f;
    float alignDelay = 5.0f; // seconds of real time
    float alignSmoothRange = 45.0f; // degrees
    std::uint32_t obstructionMask = Physics::kAllLayers;

    Ref<Camera> regularCamera;
    glm::vec3 focusPoint{0.0f};
    glm::vec3 previousFocusPoint{0.0f};
    glm::vec2 orbitAngles{45.0f, 0.0f}; // vertical angle, heading; degrees
    float lastManualRotationTime = 0.0f;

protected:
    void awake() override;
    void lateUpdate() override;

private:
    void UpdateFocusPoint();
    bool AutomaticRotation();
    void ConstrainAngles();
    glm::vec3 CameraHalfExtends() const;
};

} // namespace tb
