/*
 * Compares the distance and penetration answers of Narrowphase with values derived by hand for
 * spheres, capsules and boxes. Closest points are checked for shapes that are apart or overlap by
 * no more than their rounding, and penetration also where one shape's core is inside the other.
 * The second test ties the two together by moving a shape out along the reported normal and asking
 * for the distance again.
 */
#include "platform/Transform.hpp"
#include "platform/physics/Narrowphase.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace tb::test {
namespace {

// Half of it, 0.707, is how far a unit cube turned by 45 degrees reaches from its centre to its
// edge.
const float kRoot2 = std::sqrt(2.0f);
const glm::quat kStraight(1.0f, 0.0f, 0.0f, 0.0f);
const glm::vec3 kCube(0.5f);

glm::quat about(const glm::vec3& axis, float degrees) { return rotation::axisAngle(axis, degrees); }

// The length runs between the centres of the two caps, so the whole capsule is length + 2 * radius
// tall: 2.6 for a length of 2 and a radius of 0.3.
ConvexShape upright(const glm::vec3& base, float length, float radius)
{
    return ConvexShape::capsule(base, base + glm::vec3(0.0f, length, 0.0f), radius);
}

TEST(PhysicsShapes, DistanceBetweenEveryPairOfShapes)
{
    struct Case {
        const char* name;
        ConvexShape a;
        ConvexShape b;
        float distance;      // negative: the rounded parts overlap by that much
        // The core is the shape without its rounding radius: a sphere's centre, a capsule's
        // segment, the whole of a box. Where cores overlap, the row's distance is not compared.
        bool coresOverlap;
    };
    // Radii come off the distance between cores: spheres 0.9 apart with radii of 0.5 give 0.9 -
    // 1.0 = -0.1, though their centres stay apart. The ball at the box corner is (1, 1, 1) away
    // from it, so sqrt(3) - 0.25 = 1.482. The boxes turned about different axes meet edge to edge,
    // each reaching 0.707, which leaves 2 - 1.414 = 0.586.
    const Case cases[] = {
        {"sphere sphere apart", ConvexShape::sphere({0, 0, 0}, 0.5f), ConvexShape::sphere({2, 0, 0}, 0.5f), 1.0f, false},
        {"sphere sphere overlapping", ConvexShape::sphere({0, 0, 0}, 0.5f), ConvexShape::sphere({0.9f, 0, 0}, 0.5f),
         -0.1f, false},
        {"sphere beside capsule", ConvexShape::sphere({1, 0.5f, 0}, 0.2f), upright({0, -1, 0}, 2.0f, 0.3f), 0.5f, false},
        {"sphere over capsule cap", ConvexShape::sphere({0, 2, 0}, 0.2f), upright({0, -1, 0}, 2.0f, 0.3f), 0.5f, false},
        {"sphere at box corner", ConvexShape::sphere({1.5f, 1.5f, 1.5f}, 0.25f), ConvexShape::box({}, kStraight, kCube),
         std::sqrt(3.0f) - 0.25f, false},
        {"sphere at box face", ConvexShape::sphere({0, 0, 2}, 0.5f), ConvexShape::box({}, kStraight, kCube), 1.0f, false},
        {"sphere at turned box edge", ConvexShape::sphere({2, 0, 0}, 0.5f),
         ConvexShape::box({}, about({0, 1, 0}, 45.0f), kCube), 1.5f - 0.5f * kRoot2, false},
        {"sphere inside box", ConvexShape::sphere({0.1f, 0, 0}, 0.1f), ConvexShape::box({}, kStraight, kCube), 0.0f, true},
        {"crossed capsules", ConvexShape::capsule({-1, 0, 0}, {1, 0, 0}, 0.2f),
         ConvexShape::capsule({0, 1, -1}, {0, 1, 1}, 0.3f), 0.5f, false},
        {"crossed capsules overlapping", ConvexShape::capsule({-1, 0, 0}, {1, 0, 0}, 0.2f),
         ConvexShape::capsule({0, 0.4f, -1}, {0, 0.4f, 1}, 0.3f), -0.1f, false},
        {"parallel capsules", upright({0, -1, 0}, 2.0f, 0.2f), upright({1, -0.5f, 0}, 2.0f, 0.2f), 0.6f, false},
        {"capsule lying on box", ConvexShape::capsule({-0.5f, 1, 0}, {0.5f, 1, 0}, 0.25f),
         ConvexShape::box({}, kStraight, {1, 0.25f, 1}), 0.5f, false},
        {"capsule beside turned box", upright({2, -1, 0}, 2.0f, 0.3f), ConvexShape::box({}, about({0, 1, 0}, 45.0f), kCube),
         1.7f - 0.5f * kRoot2, false},
        {"box box faces", ConvexShape::box({}, kStraight, kCube), ConvexShape::box({2, 0, 0}, kStraight, kCube), 1.0f,
         false},
        {"box corner to box face", ConvexShape::box({}, kStraight, kCube),
         ConvexShape::box({2, 0, 0}, about({0, 1, 0}, 45.0f), kCube), 1.5f - 0.5f * kRoot2, false},
        {"box edge across box edge", ConvexShape::box({}, about({0, 0, 1}, 45.0f), kCube),
         ConvexShape::box({0, 2, 0}, about({1, 0, 0}, 45.0f), kCube), 2.0f - kRoot2, false},
        {"boxes overlapping", ConvexShape::box({}, kStraight, kCube),
         ConvexShape::box({0.8f, 0.3f, 0}, about({0, 1, 0}, 30.0f), kCube), 0.0f, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Swapping the arguments must keep the distance and turn the normal round, since it is
        // checked as pointing from the first shape to the second in both orders.
        for (bool swapped : {false, true}) {
            const Proximity p = swapped ? Narrowphase::closest(k.b, k.a) : Narrowphase::closest(k.a, k.b);
            EXPECT_EQ(p.coresOverlap, k.coresOverlap);
            EXPECT_EQ(p.overlapping(), k.coresOverlap || k.distance <= 0.0f);
            if (k.coresOverlap)
                continue;
            EXPECT_NEAR(p.distance, k.distance, 1e-4f);
            // The closest points and the normal agree with the distance.
            EXPECT_NEAR(glm::dot(p.onB - p.onA, p.normal), k.distance, 1e-4f);
            EXPECT_NEAR(glm::length(p.normal), 1.0f, 1e-5f);
        }
    }
}

TEST(PhysicsShapes, PenetrationPartsShapesTheShortestWay)
{
    struct Case {
        const char* name;
        ConvexShape a;
        ConvexShape b;
        float depth;
        glm::vec3 normal; // from a toward b
    };
    // The shortest way out counts. The capsule's underside is at y = 0.2 and the box top at 0.5,
    // so 0.3 upward parts them, against 0.6 along z. The turned box's edge reaches x = 1.1 - 0.707
    // = 0.393, which is 0.107 inside the face at 0.5.
    const Case cases[] = {
        {"spheres", ConvexShape::sphere({0, 0, 0}, 0.5f), ConvexShape::sphere({0.8f, 0, 0}, 0.5f), 0.2f, {1, 0, 0}},
        {"boxes side by side", ConvexShape::box({}, kStraight, kCube), ConvexShape::box({0.8f, 0, 0.1f}, kStraight, kCube),
         0.2f, {1, 0, 0}},
        {"sphere sunk into box top", ConvexShape::box({}, kStraight, {1, 0.5f, 1}),
         ConvexShape::sphere({0.2f, 0.4f, 0}, 0.3f), 0.4f, {0, 1, 0}},
        {"capsule through box", ConvexShape::box({}, kStraight, kCube),
         ConvexShape::capsule({-2, 0.3f, 0}, {2, 0.3f, 0}, 0.1f), 0.3f, {0, 1, 0}},
        {"turned box corner into box", ConvexShape::box({}, kStraight, kCube),
         ConvexShape::box({1.1f, 0, 0}, about({0, 1, 0}, 45.0f), kCube), 0.5f - (1.1f - 0.5f * kRoot2), {1, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Penetration p = Narrowphase::penetration(k.a, k.b);
        EXPECT_NEAR(p.depth, k.depth, 1e-4f);
        EXPECT_NEAR(glm::distance(p.normal, k.normal), 0.0f, 1e-4f);
        // A millimetre short of that they still overlap; a millimetre past it they are apart.
        EXPECT_TRUE(Narrowphase::closest(k.a.translated(-p.normal * (p.depth - 1e-3f)), k.b).overlapping());
        // Shape a moves against the normal because the normal points from a to b. The gap of one
        // millimetre that remains shows that depth and direction fit each other.
        const Proximity past = Narrowphase::closest(k.a.translated(-p.normal * (p.depth + 1e-3f)), k.b);
        EXPECT_FALSE(past.overlapping());
        EXPECT_NEAR(past.distance, 1e-3f, 1e-4f);
    }
    EXPECT_LE(Narrowphase::penetration(ConvexShape::sphere({}, 0.5f), ConvexShape::sphere({2, 0, 0}, 0.5f)).depth, 0.0f)
        << "apart shapes have no depth";
}

} // namespace
} // namespace tb::test
