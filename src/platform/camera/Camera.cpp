#include "platform/camera/Camera.hpp"

#include "platform/Object.hpp"
#include "platform/Scene.hpp"
#include "platform/Transform.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tb {
namespace {

constexpr float kHalfDegreesToRadians = 0.008726646f; // pi / 360
// What a drawn picture allows whatever the camera's fields say: the nearest clip plane,
// metres, and the narrowest and widest vertical field of view, degrees.
constexpr float kNearest = 0.001f;
constexpr float kNarrowest = 1.0f, kWidest = 179.0f;

// Every camera in a scene, in the order they joined: the game asks for the main camera every
// frame, and a scene holds hundreds of objects but only a few cameras.
std::vector<Camera*>& cameras()
{
    static std::vector<Camera*> all;
    return all;
}

} // namespace

glm::vec2 Camera::nearPlaneHalfExtents() const
{
    const float halfHeight = nearClipPlane * std::tan(fieldOfView * kHalfDegreesToRadians);
    return {halfHeight * aspect, halfHeight};
}

float Camera::drawnFieldOfView(float screenAspect) const
{
    if (screenAspect <= 0.0f || screenAspect >= kWideAspect)
        return fieldOfView;
    const float widened = std::tan(fieldOfView * kHalfDegreesToRadians) * kWideAspect / screenAspect;
    return std::atan(widened) / kHalfDegreesToRadians;
}

glm::mat4 Camera::projection(float screenAspect) const
{
    const float nearPlane = std::max(nearClipPlane, kNearest);
    const float farPlane = std::max(farClipPlane, nearPlane * 2.0f);
    const float fov = glm::radians(std::clamp(drawnFieldOfView(screenAspect), kNarrowest, kWidest));
    return glm::translate(glm::mat4(1.0f), glm::vec3(lensShift, 0.0f)) * glm::perspective(fov, screenAspect, nearPlane, farPlane);
}

glm::mat4 Camera::viewProjection(float screenAspect) const
{
    const Transform& t = object().transform();
    return projection(screenAspect) * glm::lookAt(t.position(), t.position() + t.forward(), t.up());
}

void Camera::attached() { cameras().push_back(this); }

void Camera::detached() { std::erase(cameras(), this); }

Camera* Camera::main(const Scene& scene)
{
    for (Camera* c : cameras())
        if (&c->scene() == &scene && c->isActiveAndEnabled() && c->object().compareTag(kMainCameraTag))
            return c;
    return nullptr;
}

Camera* Camera::active(const Scene& scene)
{
    Camera* best = nullptr;
    for (Camera* c : cameras())
        if (&c->scene() == &scene && c->isActiveAndEnabled() && (!best || c->depth > best->depth))
            best = c;
    return best;
}

} // namespace tb
