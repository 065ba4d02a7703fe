/*
 * Each late update eases a focus point after the focus, turns the heading towards the way that
 * point moved, and places the camera `distance` behind it, pulled in when a box cast from the
 * focus meets an obstacle. The order matters: UpdateFocusPoint stores the previous point from
 * which AutomaticRotation measures movement, and the angles are constrained before they become a
 * rotation. focusPoint and orbitAngles carry over from frame to frame.
 */
#include "ambience/OrbitCamera.hpp"

#include "platform/World.hpp"

#include <algorithm>
#include <cmath>

namespace tb {
namespace {

constexpr float kHalfFovToRadians = 0.008726646f; // pi / 360
constexpr float kDegrees = 57.29578f;
constexpr float kFocusSettled = 0.01f;     // units from the focus below which the point stays
constexpr float kLeastMovement = 0.0001f;  // squared units a frame before the heading follows
constexpr float kShortestCast = 1e-6f;     // units; a cast shorter than this finds nothing

float deltaAngle(float from, float to)
{
    // fmod keeps the sign, so one correction brings the difference within -180 to 180: from 350 to
    // 10 gives -340, then 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    if (d < -180.0f)
        d += 360.0f;
    return d;
}

float moveTowardsAngle(float current, float target, float maxDelta)
{
    const float d = deltaAngle(current, target);
    if (std::abs(d) <= maxDelta)
        return current + d;
    return current + (d > 0.0f ? maxDelta : -maxDelta);
}

float headingOf(const glm::vec2& direction)
{
    // `y` holds the movement along z, so +z is heading 0 and +x is 90. acos cannot tell left from
    // right: (-1, 0) also gives 90, which the sign of x turns into 270.
    const float a = std::acos(std::clamp(direction.y, -1.0f, 1.0f)) * kDegrees;
    return direction.x < 0.0f ? 360.0f - a : a;
}

glm::quat orbitRotation(const glm::vec2& angles) { return rotation::fromEuler({angles.x, angles.y, 0.0f}); }

} // namespace

void OrbitCamera::awake()
{
    // The values come from the scene: keep the vertical range the right way round.
    maxVerticalAngle = std::max(maxVerticalAngle, minVerticalAngle);
    regularCamera = Ref<Camera>(object().get<Camera>());
    // Starting on the focus spares the first frames an ease in from the origin.
    if (focus)
        focusPoint = focus->transform().position();
    transform().setLocalRotation(orbitRotation(orbitAngles));
}

void OrbitCamera::lateUpdate()
{
    if (!focus || !regularCamera)
        return;
    UpdateFocusPoint();
    glm::quat lookRotation;
    if (AutomaticRotation()) {
        ConstrainAngles();
        lookRotation = orbitRotation(orbitAngles);
    } else {
        lookRotation = transform().localRotation();
    }
    const glm::vec3 lookDirection = lookRotation * glm::vec3(0, 0, 1);
    glm::vec3 lookPosition = focusPoint - lookDirection * distance;

    // The cast sweeps the near plane's rectangle rather than the camera's own position, so a hit
    // places that plane and rectOffset leads back to the camera.
    const glm::vec3 rectOffset = lookDirection * regularCamera->nearClipPlane;
    glm::vec3 rectPosition = lookPosition + rectOffset;
    const glm::vec3 castFrom = focus->transform().position();
    const glm::vec3 castLine = rectPosition - castFrom;
    const float castDistance = glm::length(castLine);
    // A camera standing on its focus has nothing between them to cast along.
    if (castDistance > kShortestCast) {
        const glm::vec3 castDirection = castLine / castDistance;
        RaycastHit hit;
        if (world().physics().boxCast(castFrom, CameraHalfExtends(), lookRotation, castDirection, castDistance,
                                      obstructionMask, hit)) {
            rectPosition = castFrom + castDirection * hit.distance;
            lookPosition = rectPosition - rectOffset;
        }
    }
    transform().setPositionAndRotation(lookPosition, lookRotation);
}

void OrbitCamera::UpdateFocusPoint()
{
    previousFocusPoint = focusPoint;
    const glm::vec3 target = focus->transform().position();
    if (focusRadius > 0.0f) {
        const float d = glm::distance(target, focusPoint);
        float t = 1.0f;
        // `t` is the share of the gap that remains: with centering at 0.5, half is left after one
        // second at any frame rate.
        if (d > kFocusSettled && focusCentering > 0.0f)
            t = std::pow(1.0f - focusCentering, world().time().unscaledDeltaTime());
        // Beyond the radius the gap is cut to the radius at once: 10 units away with a radius of 5
        // caps `t` at 0.5.
        if (d > focusRadius)
            t = std::min(t, focusRadius / d);
        focusPoint = target + (focusPoint - target) * t;
    } else {
        focusPoint = target;
    }
}

bool OrbitCamera::AutomaticRotation()
{
    if (world().time().realTime() - lastManualRotationTime < alignDelay)
        return false;
    const glm::vec2 movement(focusPoint.x - previousFocusPoint.x, focusPoint.z - previousFocusPoint.z);
    const float m = glm::dot(movement, movement);
    if (m < kLeastMovement)
        return false;
    const float heading = headingOf(movement / std::sqrt(m));
    const float delta = std::abs(deltaAngle(orbitAngles.y, heading));
    // Capping the time by the squared movement softens turns on tiny moves. At 90 degrees a second
    // and a frame of 1/60 s the most is 1.5 degrees.
    float change = rotationSpeed * std::min(world().time().unscaledDeltaTime(), m);
    // The turn slows near the heading and near its opposite: with a range of 45, a delta of 22.5
    // or of 157.5 halves the step.
    if (delta < alignSmoothRange)
        change *= delta / alignSmoothRange;
    else if (180.0f - delta < alignSmoothRange)
        change *= (180.0f - delta) / alignSmoothRange;
    orbitAngles.y = moveTowardsAngle(orbitAngles.y, heading, change);
    return true;
}

void OrbitCamera::ConstrainAngles()
{
    orbitAngles.x = std::clamp(orbitAngles.x, minVerticalAngle, maxVerticalAngle);
    if (orbitAngles.y < 0.0f)
        orbitAngles.y += 360.0f;
    else if (orbitAngles.y >= 360.0f)
        orbitAngles.y -= 360.0f;
}

glm::vec3 OrbitCamera::CameraHalfExtends() const
{
    const float halfHeight = regularCamera->nearClipPlane * std::tan(regularCamera->fieldOfView * kHalfFovToRadians);
    return {halfHeight * regularCamera->aspect, halfHeight, 0.0f};
}

} // namespace tb
