#pragma once

#include "platform/physics/ConvexShape.hpp"

#include <glm/glm.hpp>

namespace tb {

// How close two shapes are.
struct Proximity {
    // The cores themselves intersect: there is no separating direction (see `penetration`).
    bool coresOverlap = false;
    // Between the surfaces; negative when only the rounded parts overlap (by that much).
    float distance = 0.0f;
    glm::vec3 onA{0.0f};    // closest surface points, when the cores are apart
    glm::vec3 onB{0.0f};
    glm::vec3 normal{0.0f}; // unit, from A toward B, when the cores are apart

    bool overlapping() const { return coresOverlap || distance <= 0.0f; }
};

// How deep two shapes overlap: moving A by -normal * depth (or B by +normal * depth) parts them.
struct Penetration {
    float depth = 0.0f; // zero or less: they do not overlap
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

struct CastResult {
    bool hit = false;
    float distance = 0.0f;   // how far the moving shape travelled before it touched
    glm::vec3 point{0.0f};   // on the target's surface
    glm::vec3 normal{0.0f};  // the target's surface normal there, toward the moving shape
};

// The exact tests between two convex shapes, whatever their kinds.
class Narrowphase {
public:
    // Closest points by the GJK distance algorithm on the cores, then the radii.
    static Proximity closest(const ConvexShape& a, const ConvexShape& b);
    // Closest points when the cores are apart; when they intersect, the least overlap along
    // the faces and edge crossings of both shapes (exact for box against box).
    static Penetration penetration(const ConvexShape& a, const ConvexShape& b);
    // Sweeps `moving` along the unit `direction` up to `maxDistance` by conservative
    // advancement. A target it already touches at the start is not hit.
    static CastResult cast(const ConvexShape& moving, const glm::vec3& direction, float maxDistance,
                           const ConvexShape& target);
};

} // namespace tb
