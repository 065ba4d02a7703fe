/*
 * Turns local poses into world poses and back. Reads of world values go through world(), which
 * climbs to the nearest ancestor whose pose is still kept and fills in the poses below it on the
 * way back. Setters store only local values, converting world input through the parent's pose, and
 * then changed() drops the stale poses down the tree. The rotation helpers convert between
 * quaternions, Euler degrees and directions.
 */
#include "platform/Transform.hpp"

#include "platform/Object.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace tb {
namespace {

constexpr float kDegrees = 57.29578f;
constexpr float kRadians = 0.017453292f;

float wrapDegrees(float d)
{
    d = std::fmod(d, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    // A tiny negative angle such as -1e-6 plus 360 rounds to 360 itself; this brings it back to 0.
    if (d >= 360.0f)
        d -= 360.0f;
    return d;
}

} // namespace

namespace rotation {

glm::quat fromEuler(const glm::vec3& degrees)
{
    const glm::quat qx = glm::angleAxis(degrees.x * kRadians, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(degrees.y * kRadians, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(degrees.z * kRadians, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// Reads the angles out of the matrix that fromEuler's product gives. X comes from an arcsine and
// stays within 90 degrees of level, so other angles can come back for the same rotation: (100, 0,
// 0) reads as about (80, 180, 180).
glm::vec3 toEuler(const glm::quat& q)
{
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q)); // m[column][row]
    // Rounding can push the entry just past 1, where asin gives NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With X near 90 degrees, Y and Z turn about the same axis and only their combination is
        // known, so Y takes it all: (90, 30, 10) reads as about (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrapDegrees(x * kDegrees), wrapDegrees(y * kDegrees), wrapDegrees(z * kDegrees)};
}

glm::quat look(const glm::vec3& forward, const glm::vec3& up)
{
    if (glm::dot(forward, forward) < 1e-12f)
        return glm::quat(1, 0, 0, 0);
    const glm::vec3 z = glm::normalize(forward);
    glm::vec3 x = glm::cross(up, z);
    // When up is zero or parallel to forward, another axis stands in: looking straight up uses X,
    // because Y would be parallel again.
    if (glm::dot(x, x) < 1e-12f)
        x = glm::cross(glm::abs(z.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), z);
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat axisAngle(const glm::vec3& axis, float degrees)
{
    return glm::angleAxis(degrees * kRadians, glm::normalize(axis));
}

} // namespace rotation

const Transform::WorldPose& Transform::world() const
{
    if (!worldKept_) {
        if (parent_) {
            const WorldPose& p = parent_->transform().world();
            // A parent at (10, 0, 0) with scale 2 and no turn puts a child at local (1, 0, 0) at
            // (12, 0, 0).
            world_.position = p.position + p.rotation * (localPosition_ * p.scale);
            world_.rotation = p.rotation * localRotation_;
            world_.scale = p.scale * localScale_;
        } else {
            world_ = WorldPose{localPosition_, localRotation_, localScale_};
        }
        worldKept_ = true;
    }
    return world_;
}

void Transform::changed()
{
    // Several moves with no read between them therefore walk the subtree only once.
    if (!worldKept_)
        return;
    worldKept_ = false;
    for (Object* child : children_)
        child->transform().changed();
}

glm::vec3 Transform::position() const { return world().position; }

void Transform::setPosition(const glm::vec3& world)
{
    setLocalPosition(parent_ ? parent_->transform().inverseTransformPoint(world) : world);
}

glm::quat Transform::rotation() const { return world().rotation; }

void Transform::setRotation(const glm::quat& world)
{
    const glm::quat w = glm::normalize(world);
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->transform().rotation()) * w) : w;
    changed();
}

glm::vec3 Transform::eulerAngles() const { return rotation::toEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(rotation::fromEuler(degrees)); }
glm::vec3 Transform::localEulerAngles() const { return rotation::toEuler(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees)
{
    localRotation_ = rotation::fromEuler(degrees);
    changed();
}

float Transform::lossyScale() const { return world().scale; }

void Transform::setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation)
{
    setPosition(position);
    setRotation(rotation);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::lookAt(const glm::vec3& point, const glm::vec3& worldUp)
{
    const glm::vec3 dir = point - position();
    // At the object's own position there is no direction to face, so it keeps its rotation.
    if (glm::dot(dir, dir) < 1e-12f)
        return;
    setRotation(rotation::look(dir, worldUp));
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees)
{
    const glm::quat q = rotation::axisAngle(axis, degrees);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const
{
    const WorldPose& w = world();
    return w.position + w.rotation * (local * w.scale);
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const
{
    const float s = lossyScale();
    const glm::vec3 p = glm::inverse(rotation()) * (world - position());
    // A zero scale cannot be undone, so the point is left unscaled rather than divided by zero.
    return s != 0.0f ? p / s : p;
}

glm::vec3 Transform::inverseTransformDirection(const glm::vec3& world) const
{
    return glm::inverse(rotation()) * world;
}

void Transform::setParent(Object* parent, bool keepWorldPose)
{
    if (parent == parent_ || parent == owner_)
        return;
    if (parent && parent->transform().isChildOf(*owner_))
        return; // would make a cycle
    // Read before parent_ changes, since afterwards these would be worked out under the new
    // parent.
    const glm::vec3 p = position();
    const glm::quat r = rotation();
    const float s = lossyScale();
    if (parent_) {
        auto& siblings = parent_->transform().children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), owner_), siblings.end());
    }
    parent_ = parent;
    if (parent_)
        parent_->transform().children_.push_back(owner_);
    // Needed even when the local values stay as they are, because they now count from another
    // parent.
    changed();
    if (keepWorldPose) {
        const float ps = parent_ ? parent_->transform().lossyScale() : 1.0f;
        // World scale 6 under a parent of scale 2 is stored as 3.
        setLocalScale(ps != 0.0f ? s / ps : s);
        setPosition(p);
        setRotation(r);
    }
    owner_->hierarchyChanged();
}

bool Transform::isChildOf(const Object& ancestor) const
{
    for (Object* p = parent_; p; p = p->transform().parent_)
        if (p == &ancestor)
            return true;
    return false;
}

} // namespace tb
