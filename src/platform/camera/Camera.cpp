#include "platform/camera/Camera.hpp"

#include "platform/Object.hpp"
#include "platform/Scene.hpp"

#include <cmath>

namespace tb {
namespace {

constexpr float kHalfDegreesToRadians = 0.008726646f; // pi / 360

} // namespace

glm::vec2 Camera::nearPlaneHalfExtents() const
{
    const float halfHeight = nearClipPlane * std::tan(fieldOfView * kHalfDegreesToRadians);
    return {halfHeight * aspect, halfHeight};
}

Camera* Camera::main(const Scene& scene)
{
    for (Camera* c : scene.findComponents<Camera>())
        if (c->isActiveAndEnabled() && c->object().compareTag(kMainCameraTag))
            return c;
    return nullptr;
}

Camera* Camera::active(const Scene& scene)
{
    Camera* best = nullptr;
    for (Camera* c : scene.findComponents<Camera>())
        if (c->isActiveAndEnabled() && (!best || c->depth > best->depth))
            best = c;
    return best;
}

} // namespace tb
