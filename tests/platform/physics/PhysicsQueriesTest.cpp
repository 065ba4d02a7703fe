/*
 * Checks box casts, raycasts and sphere overlaps against small scenes whose answers can be worked
 * out by hand. A table row holds a scene builder and the expected distance, and the loop builds it
 * in a fresh World, so colliders of one row can't be hit in the next. Queries run straight after
 * building, with no tick in between, so they have to see colliders as just placed. A box cast's
 * distance is how far its centre travels before contact.
 */
#include "platform/physics/PhysicsFixture.hpp"

#include <cmath>
#include <functional>
#include <optional>

namespace tb::test {
namespace {

const glm::quat kStraight(1.0f, 0.0f, 0.0f, 0.0f);
const glm::vec3 kForward(0.0f, 0.0f, 1.0f);
const glm::vec3 kSmallBox(0.25f);
constexpr float kWallHalfThickness = 0.1f;
constexpr int kWallLayer = 8;

glm::quat yaw(float degrees) { return rotation::axisAngle({0, 1, 0}, degrees); }

Object& wall(Build& b, const std::string& name, float z, bool trigger = false)
{
    return b.box(name, {0, 0, z}, {2.0f, 2.0f, kWallHalfThickness}, BodyKind::None, trigger);
}

// Two walls across the path at `z` leaving a slot `gap` wide around x = 0.
void slot(Build& b, float z, float gap)
{
    // With gap = 0.2 this wall is centred at x = -1.1 and reaches 1 to either side, so its inner
    // edge is at -0.1; the right one mirrors it.
    b.box("left", {-1.0f - gap * 0.5f, 0, z}, {1.0f, 1.0f, kWallHalfThickness});
    b.box("right", {1.0f + gap * 0.5f, 0, z}, {1.0f, 1.0f, kWallHalfThickness});
}

// The box cast of a case: a small cube from the origin along +z, unless told otherwise.
struct Cast {
    glm::vec3 half = kSmallBox;
    glm::quat orientation = kStraight;
    float maxDistance = 10.0f;
    std::uint32_t mask = Physics::kAllLayers;
    Physics::Triggers triggers = Physics::Triggers::Ignore;

    // The setters return the same object so that a row can chain them on a temporary, which is
    // copied into the row before it goes away.
    Cast& box(const glm::vec3& h) { half = h; return *this; }
    Cast& turned(const glm::quat& q) { orientation = q; return *this; }
    Cast& reach(float d) { maxDistance = d; return *this; }
    Cast& only(std::uint32_t m) { mask = m; return *this; }
    Cast& seeingTriggers() { triggers = Physics::Triggers::Collide; return *this; }
};

TEST(PhysicsQueries, BoxCastTable)
{
    struct Case {
        const char* name;
        std::function<void(Build&)> scene;
        Cast cast;
        std::optional<float> distance; // none: a miss
        const char* hitName;           // "": any
    };
    // 4.9, so the small cube travels 4.65: past the 4.0 reach of the second row, but within the
    // default 10.
    const float wallFace = 5.0f - kWallHalfThickness;
    const auto miss = std::nullopt;
    // For the ball at x = 0.5, the cube's side is at 0.25, so its edge meets the curve sqrt(0.25 -
    // 0.0625) = 0.433 before the centre, giving 4 - 0.433 - 0.25 = 3.317. The 0.2 slot leaves 0.1
    // to either side: a rectangle of half width 0.16 strikes it, with no depth to take off, and
    // passes the 0.4 slot. Both slot walls are equally near, so those rows leave the name open.
    const Case cases[] = {
        {"wall ahead", [](Build& b) { wall(b, "wall", 5.0f); }, Cast(), wallFace - 0.25f, "wall"},
        {"wall beyond reach", [](Build& b) { wall(b, "wall", 5.0f); }, Cast().reach(4.0f), miss, ""},
        {"wall behind", [](Build& b) { wall(b, "wall", -5.0f); }, Cast(), miss, ""},
        {"wall off to the side", [](Build& b) { b.box("wall", {4.5f, 0, 5}, {2.0f, 2.0f, 0.1f}); }, Cast(), miss, ""},
        {"wall on a masked-out layer", [](Build& b) { wall(b, "wall", 5.0f).setLayer(kWallLayer); },
         Cast().only(Physics::kAllLayers & ~(1u << kWallLayer)), miss, ""},
        {"wall on a layer in the mask", [](Build& b) { wall(b, "wall", 5.0f).setLayer(kWallLayer); },
         Cast().only(1u << kWallLayer), wallFace - 0.25f, "wall"},
        {"trigger ignored", [](Build& b) { wall(b, "volume", 5.0f, true); }, Cast(), miss, ""},
        {"trigger seen on request", [](Build& b) { wall(b, "volume", 5.0f, true); }, Cast().seeingTriggers(),
         wallFace - 0.25f, "volume"},
        {"trigger in front of a wall", [](Build& b) { wall(b, "volume", 3.0f, true); wall(b, "wall", 5.0f); }, Cast(),
         wallFace - 0.25f, "wall"},
        {"nearest of two walls", [](Build& b) { wall(b, "far", 5.0f); wall(b, "near", 3.0f); }, Cast(),
         3.0f - kWallHalfThickness - 0.25f, "near"},
        {"slot narrower than the box", [](Build& b) { slot(b, 3.0f, 0.2f); }, Cast(),
         3.0f - kWallHalfThickness - 0.25f, ""},
        {"slot wider than the box", [](Build& b) { slot(b, 3.0f, 0.2f); }, Cast().box(glm::vec3(0.05f)), miss, ""},
        // A camera's near-plane rectangle has no depth at all.
        {"flat rectangle wider than a slot", [](Build& b) { slot(b, 3.0f, 0.2f); }, Cast().box({0.16f, 0.09f, 0.0f}),
         3.0f - kWallHalfThickness, ""},
        {"flat rectangle through a wider slot", [](Build& b) { slot(b, 3.0f, 0.4f); }, Cast().box({0.16f, 0.09f, 0.0f}),
         miss, ""},
        {"box turned corner first", [](Build& b) { wall(b, "wall", 5.0f); }, Cast().turned(yaw(45.0f)),
         wallFace - 0.25f * std::sqrt(2.0f), "wall"},
        {"turned target box",
         [](Build& b) { b.box("crate", {0, 0, 4}, glm::vec3(0.5f)).transform().setRotation(yaw(45.0f)); }, Cast(),
         4.0f - 0.5f * std::sqrt(2.0f) - 0.25f, "crate"},
        {"sphere ahead", [](Build& b) { b.sphere("ball", {0, 0, 4}, 0.5f); }, Cast(), 4.0f - 0.5f - 0.25f, "ball"},
        // The sphere's centre is past the box's side, so the box's edge meets its curve.
        {"sphere met by the box edge", [](Build& b) { b.sphere("ball", {0.5f, 0, 4}, 0.5f); }, Cast(),
         4.0f - std::sqrt(0.25f - 0.0625f) - 0.25f, "ball"},
        {"capsule standing ahead", [](Build& b) { b.capsule("post", {0, 0, 3}, 0.2f, 2.0f); }, Cast(),
         3.0f - 0.2f - 0.25f, "post"},
        {"capsule lying across",
         [](Build& b) {
             // A quarter turn about z lays the capsule along x, still square to the cast, so it is
             // met at the same distance as the standing one.
             b.capsule("log", {0, 0, 3}, 0.2f, 3.0f).transform().setRotation(rotation::axisAngle({0, 0, 1}, 90.0f));
         },
         Cast(), 3.0f - 0.2f - 0.25f, "log"},
        {"collider around the start is not hit",
         [](Build& b) { b.capsule("target", {0, 0, 0}, 0.4f, 2.0f); wall(b, "wall", 5.0f); }, Cast(),
         wallFace - 0.25f, "wall"},
        {"disabled collider", [](Build& b) { wall(b, "wall", 5.0f).get<Collider>()->setEnabled(false); }, Cast(), miss,
         ""},
        {"inactive object", [](Build& b) { wall(b, "wall", 5.0f).setActive(false); }, Cast(), miss, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        World w;
        Build b{w.scene()};
        k.scene(b);
        RaycastHit hit;
        const Cast& c = k.cast;
        const bool found =
            w.physics().boxCast({0, 0, 0}, c.half, c.orientation, kForward, c.maxDistance, c.mask, hit, c.triggers);
        // Ends the whole test on a mismatch, which also keeps an empty k.distance from being
        // dereferenced below.
        ASSERT_EQ(found, k.distance.has_value());
        if (!found)
            continue;
        EXPECT_NEAR(hit.distance, *k.distance, 1e-3f);
        ASSERT_NE(hit.object, nullptr);
        if (*k.hitName) {
            EXPECT_EQ(hit.object->name(), k.hitName);
        }
        // The hit reports the collider and its object separately; they have to belong together.
        EXPECT_EQ(&hit.collider->object(), hit.object);
        EXPECT_LT(hit.normal.z, 0.0f) << "the surface faces back along the cast";
    }
}

TEST(PhysicsQueries, CastDirectionNeedNotBeUnitAndReachMayBeUnlimited)
{
    World w;
    Build b{w.scene()};
    // The cube travels 50 - 0.1 - 0.25 = 49.65. Counted in lengths of the direction vector, which
    // is 7 long, it would be about 7.09, so a direction that isn't normalised would show.
    wall(b, "wall", 50.0f);
    RaycastHit hit;
    ASSERT_TRUE(w.physics().boxCast({0, 0, 0}, kSmallBox, kStraight, {0, 0, 7}, Physics::kNoLimit,
                                    Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 50.0f - kWallHalfThickness - 0.25f, 1e-3f);
    // Unlimited reach still runs one way: the same wall is now behind the cast.
    EXPECT_FALSE(w.physics().boxCast({0, 0, 0}, kSmallBox, kStraight, {0, 0, -1}, Physics::kNoLimit,
                                     Physics::kAllLayers, hit));
    EXPECT_FALSE(w.physics().boxCast({0, 0, 0}, kSmallBox, kStraight, {0, 0, 0}, 10.0f, Physics::kAllLayers, hit))
        << "no direction, no cast";
}

TEST(PhysicsQueries, RaycastTable)
{
    struct Case {
        const char* name;
        std::function<void(Build&)> scene;
        glm::vec3 origin{0.0f};
        std::optional<float> distance;
    };
    // A ray has no width, so no half extent is taken off. The post's axis is 0.1 beside the ray
    // and its radius 0.2, so it is met sqrt(0.04 - 0.01) = 0.173 before z = 3, at 2.827. The last
    // ball is 0.6 to the side with a radius of 0.5, a miss by 0.1.
    const Case cases[] = {
        {"box face", [](Build& b) { wall(b, "wall", 5.0f); }, {0, 0, 0}, 5.0f - kWallHalfThickness},
        {"through a slot", [](Build& b) { slot(b, 3.0f, 0.2f); }, {0, 0, 0}, std::nullopt},
        {"sphere from inside it is skipped", [](Build& b) { b.sphere("ball", {0, 0, 0}, 1.0f); wall(b, "wall", 5.0f); },
         {0, 0, 0}, 5.0f - kWallHalfThickness},
        {"capsule side", [](Build& b) { b.capsule("post", {0.1f, 0, 3}, 0.2f, 2.0f); }, {0, 0, 0},
         3.0f - std::sqrt(0.04f - 0.01f)},
        {"past a sphere", [](Build& b) { b.sphere("ball", {0.6f, 0, 3}, 0.5f); }, {0, 0, 0}, std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        World w;
        Build b{w.scene()};
        k.scene(b);
        RaycastHit hit;
        const bool found = w.physics().raycast(k.origin, kForward, 10.0f, Physics::kAllLayers, hit);
        ASSERT_EQ(found, k.distance.has_value());
        if (found) {
            EXPECT_NEAR(hit.distance, *k.distance, 1e-3f);
            // The reported point has to lie on the ray at the reported distance; the sum works
            // because kForward has length 1.
            EXPECT_NEAR(glm::distance(hit.point, k.origin + kForward * hit.distance), 0.0f, 1e-3f);
        }
    }
}

TEST(PhysicsQueries, OverlapSphereFindsWhatItTouches)
{
    World w;
    Build b{w.scene()};
    // Reaches in to x = 0.7, inside the query's radius of 1. The crate's near face is at z = -0.9,
    // the volume starts at y = 0.5 and the masked ball at z = 0.5, while the far capsule comes no
    // nearer than x = 2.7.
    b.sphere("touching", {1.2f, 0, 0}, 0.5f);
    b.box("crate", {0, 0, -1.4f}, glm::vec3(0.5f));
    b.box("volume", {0, 2.0f, 0}, glm::vec3(1.5f), BodyKind::None, true);
    b.capsule("far", {3, 0, 0}, 0.3f, 2.0f);
    b.sphere("masked", {0, 0, 1}, 0.5f).setLayer(kWallLayer);

    const auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (const Collider* c : found)
            out.push_back(c->object().name());
        return out;
    };
    Physics& p = w.physics();
    // The lists are compared in order, so this also pins results to the order in which the
    // colliders were created. With no further arguments, triggers are left out and no layer is.
    EXPECT_EQ(names(p.overlapSphere({0, 0, 0}, 1.0f)), (std::vector<std::string>{"touching", "crate", "masked"}));
    EXPECT_EQ(names(p.overlapSphere({0, 0, 0}, 1.0f, Physics::kAllLayers & ~(1u << kWallLayer),
                                    Physics::Triggers::Collide)),
              (std::vector<std::string>{"touching", "crate", "volume"}));
}

} // namespace
} // namespace tb::test
