#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tb {

// An axis-aligned box in world space, for the cheap first test before the exact one.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    bool overlaps(const Bounds& other, float margin = 0.0f) const;
    Bounds grown(float margin) const;
    Bounds merged(const Bounds& other) const;
};

// A convex volume in world space: a core (a point, a segment or an oriented box) grown by a
// radius. A sphere is a point core, a capsule a segment core, a box a box core with no radius.
class ConvexShape {
public:
    enum class Core { Point, Segment, Box };

    static ConvexShape point(const glm::vec3& at);
    static ConvexShape sphere(const glm::vec3& centre, float radius);
    static ConvexShape capsule(const glm::vec3& from, const glm::vec3& to, float radius);
    static ConvexShape box(const glm::vec3& centre, const glm::quat& rotation, const glm::vec3& halfExtents);

    Core core() const { return core_; }
    float radius() const { return radius_; }
    glm::vec3 centre() const;
    // Segment ends (a point core has both at its point; a box both at its centre).
    glm::vec3 from() const { return a_; }
    glm::vec3 to() const { return core_ == Core::Segment ? b_ : a_; }
    // Box axes in world space (columns) and half extents along them.
    const glm::mat3& axes() const { return axes_; }
    glm::vec3 halfExtents() const { return half_; }

    // The point of the core farthest along `direction` (the radius is not included).
    glm::dvec3 coreSupport(const glm::dvec3& direction) const;
    Bounds bounds() const;
    // The half thickness of the thinnest part: how far the shape may move in one step before it
    // could pass through something as thin as itself.
    float thinnest() const;

    void translate(const glm::vec3& offset);
    ConvexShape translated(const glm::vec3& offset) const;

private:
    Core core_ = Core::Point;
    glm::vec3 a_{0.0f};       // point, segment start or box centre
    glm::vec3 b_{0.0f};       // segment end
    glm::mat3 axes_{1.0f};
    glm::vec3 half_{0.0f};
    float radius_ = 0.0f;
};

} // namespace tb
