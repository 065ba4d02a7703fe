/*
 * Builds convex volumes as a core plus a radius and answers geometric questions about them.
 * `coreSupport` works in double precision and leaves the radius to its caller, while `bounds` and
 * `thinnest` include it. Moving a shape shifts only its points; axes, half extents and radius stay
 * as they were.
 */
#include "platform/physics/ConvexShape.hpp"

#include <algorithm>
#include <cmath>

namespace tb {

bool Bounds::overlaps(const Bounds& other, float margin) const
{
    // One axis with a gap wider than the margin is enough to part the boxes; boxes that just touch
    // still overlap.
    for (int i = 0; i < 3; ++i)
        if (min[i] > other.max[i] + margin || other.min[i] > max[i] + margin)
            return false;
    return true;
}

Bounds Bounds::grown(float margin) const { return Bounds{min - glm::vec3(margin), max + glm::vec3(margin)}; }

Bounds Bounds::merged(const Bounds& other) const { return Bounds{glm::min(min, other.min), glm::max(max, other.max)}; }

ConvexShape ConvexShape::point(const glm::vec3& at)
{
    ConvexShape s;
    s.a_ = s.b_ = at;
    return s;
}

ConvexShape ConvexShape::sphere(const glm::vec3& centre, float radius)
{
    ConvexShape s = point(centre);
    s.radius_ = std::max(radius, 0.0f);
    return s;
}

ConvexShape ConvexShape::capsule(const glm::vec3& from, const glm::vec3& to, float radius)
{
    ConvexShape s;
    s.core_ = Core::Segment;
    s.a_ = from;
    s.b_ = to;
    s.radius_ = std::max(radius, 0.0f);
    return s;
}

ConvexShape ConvexShape::box(const glm::vec3& centre, const glm::quat& rotation, const glm::vec3& halfExtents)
{
    ConvexShape s;
    s.core_ = Core::Box;
    s.a_ = s.b_ = centre;
    // Normalized first, because `coreSupport` and `bounds` scale these axes by the half extents
    // and need them at unit length.
    s.axes_ = glm::mat3_cast(glm::normalize(rotation));
    s.half_ = glm::abs(halfExtents);
    return s;
}

glm::vec3 ConvexShape::centre() const { return core_ == Core::Segment ? (a_ + b_) * 0.5f : a_; }

glm::dvec3 ConvexShape::coreSupport(const glm::dvec3& direction) const
{
    switch (core_) {
    case Core::Point:
        return glm::dvec3(a_);
    case Core::Segment:
        return glm::dot(direction, glm::dvec3(b_ - a_)) > 0.0 ? glm::dvec3(b_) : glm::dvec3(a_);
    case Core::Box: {
        glm::dvec3 p(a_);
        for (int i = 0; i < 3; ++i) {
            const glm::dvec3 axis(axes_[i]);
            const double h = static_cast<double>(half_[i]);
            p += glm::dot(direction, axis) >= 0.0 ? axis * h : -axis * h;
        }
        return p;
    }
    }
    return glm::dvec3(a_);
}

Bounds ConvexShape::bounds() const
{
    glm::vec3 lo = glm::min(a_, b_);
    glm::vec3 hi = glm::max(a_, b_);
    if (core_ == Core::Box) {
        glm::vec3 reach(0.0f);
        // Each box axis adds its absolute share: half extents of 1 turned 45 degrees about y reach
        // 0.707 + 0.707 = 1.414 along x.
        for (int i = 0; i < 3; ++i)
            reach += glm::abs(axes_[i]) * half_[i];
        lo = a_ - reach;
        hi = a_ + reach;
    }
    return Bounds{lo - glm::vec3(radius_), hi + glm::vec3(radius_)};
}

float ConvexShape::thinnest() const
{
    if (core_ == Core::Box)
        return std::min({half_.x, half_.y, half_.z}) + radius_;
    return radius_;
}

void ConvexShape::translate(const glm::vec3& offset)
{
    // Both points move whatever the core, since `bounds` reads both for a point as well as for a
    // segment.
    a_ += offset;
    b_ += offset;
}

ConvexShape ConvexShape::translated(const glm::vec3& offset) const
{
    ConvexShape s = *this;
    s.translate(offset);
    return s;
}

} // namespace tb
