/*
 * Describes a collision shape in object space and converts it to world space on demand. The as...
 * setters choose the shape and return the collider for chaining, and worldShape reads the
 * transform afresh at each call. The remaining methods tell the world's physics when the collider
 * comes, goes, or is switched on or off.
 */
#include "platform/physics/Collider.hpp"

#include "platform/Object.hpp"
#include "platform/World.hpp"

#include <algorithm>
#include <cmath>

namespace tb {

Collider& Collider::asSphere(float sphereRadius, const glm::vec3& offset)
{
    shape = Shape::Sphere;
    radius = sphereRadius;
    center = offset;
    return *this;
}

Collider& Collider::asCapsule(float capsuleRadius, float capsuleHeight, const glm::vec3& offset)
{
    shape = Shape::Capsule;
    radius = capsuleRadius;
    height = capsuleHeight;
    center = offset;
    return *this;
}

Collider& Collider::asBox(const glm::vec3& boxHalfExtents, const glm::vec3& offset)
{
    shape = Shape::Box;
    halfExtents = boxHalfExtents;
    center = offset;
    return *this;
}

ConvexShape Collider::worldShape() const
{
    const Transform& t = transform();
    // A mirrored (negative) scale must not yield negative sizes.
    const float scale = std::abs(t.lossyScale());
    const glm::vec3 middle = t.transformPoint(center);
    const glm::quat turn = t.rotation();
    switch (shape) {
    case Shape::Sphere:
        return ConvexShape::sphere(middle, radius * scale);
    case Shape::Capsule: {
        const float r = std::max(radius, 0.0f) * scale;
        // `height` includes both round caps: radius 0.3 and height 1.8 at scale 1 give a reach of
        // 0.6 each way. A height below the diameter gives 0, which leaves a sphere.
        const float reach = std::max(std::abs(height) * scale * 0.5f - r, 0.0f);
        const glm::vec3 up = turn * glm::vec3(0.0f, 1.0f, 0.0f);
        return ConvexShape::capsule(middle - up * reach, middle + up * reach, r);
    }
    case Shape::Box:
        return ConvexShape::box(middle, turn, halfExtents * scale);
    }
    return ConvexShape::point(middle);
}

void Collider::attached() { world().physics().addCollider(*this); }

void Collider::detached() { world().physics().removeCollider(*this); }

void Collider::onEnable() { world().physics().runningChanged(*this); }

// Disabling doesn't unregister the collider; that waits for detached().
void Collider::onDisable()
{
    world().physics().runningChanged(*this);
    world().physics().colliderLeft(*this);
}

} // namespace tb
