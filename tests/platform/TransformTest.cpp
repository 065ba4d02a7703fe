/*
 * Checks the geometry of transforms and the scene searches that depend on the object tree. Poses
 * are set through one call and read back through another, with expected values small enough to
 * work out by hand: forward is +z, right is +x, and a positive yaw turns forward toward right. The
 * search tests change tags, activity and lifetimes and expect results in creation order. The last
 * test copies an object with its child and behaviour and compares the copy with the original.
 */
#include "support/WorldFixture.hpp"

#include <glm/gtc/epsilon.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tb::test {
namespace {

constexpr float kEps = 1e-4f;

::testing::AssertionResult near(const glm::vec3& a, const glm::vec3& b, float eps = kEps)
{
    // Each component must be within eps by itself. A failure carries both vectors, so EXPECT_TRUE
    // prints the numbers and not just "false".
    if (glm::all(glm::epsilonEqual(a, b, eps)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

using TransformTest = WorldFixture;

TEST_F(TransformTest, EulerAnglesRoundTripTable)
{
    const glm::vec3 cases[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 60}, {350, 10, 200}, {89, 180, 0}, {0, 270, 15}};
    for (const glm::vec3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        const glm::quat q = rotation::fromEuler(e);
        // Different angle triples can describe one rotation, so the angles are turned back into a
        // quaternion and compared there.
        const glm::quat back = rotation::fromEuler(rotation::toEuler(q));
        // q and -q are the same rotation, hence the absolute value: a dot product of 1 or -1 both
        // mean a match.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, kEps);
    }
    // A yaw of -90 reads back as its equivalent 270. The looser tolerance applies to degrees.
    EXPECT_TRUE(near(rotation::toEuler(rotation::fromEuler({0, -90, 0})), {0, 270, 0}, 1e-3f));
}

TEST_F(TransformTest, YawTurnsForwardTowardRight)
{
    Object& o = make("o");
    o.transform().setEulerAngles({0, 90, 0});
    // A quarter turn about y takes +z to +x, and so +x to -z.
    EXPECT_TRUE(near(o.transform().forward(), {1, 0, 0}));
    EXPECT_TRUE(near(o.transform().right(), {0, 0, -1}));
}

TEST_F(TransformTest, ChildFollowsParentPose)
{
    Object& parent = make("parent");
    Object& child = make("child", &parent);
    child.transform().setLocalPosition({0, 0, 2});
    parent.transform().setPosition({1, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale(2.0f);
    // The parent's scale, rotation and position apply in that order: (0, 0, 2) doubles to (0, 0,
    // 4), turns to (4, 0, 0) and moves to (5, 0, 0).
    EXPECT_TRUE(near(child.transform().position(), {5, 0, 0}));
    // The reverse path: a world position equal to the parent's must come out as a zero local
    // offset, whatever the parent's scale and rotation.
    child.transform().setPosition({1, 0, 0});
    EXPECT_TRUE(near(child.transform().localPosition(), {0, 0, 0}));
}

TEST_F(TransformTest, ReparentingKeepsOrDropsTheWorldPose)
{
    Object& a = make("a");
    a.transform().setPosition({10, 0, 0});
    Object& b = make("b");
    b.transform().setPosition({1, 2, 3});
    // With true the world position stays and the local one is recomputed: (1, 2, 3) less (10, 0,
    // 0) is (-9, 2, 3). With false, used for c below, the local position stays and the world one
    // becomes (11, 2, 3).
    b.transform().setParent(&a, true);
    EXPECT_TRUE(near(b.transform().position(), {1, 2, 3}));
    EXPECT_TRUE(near(b.transform().localPosition(), {-9, 2, 3}));
    Object& c = make("c");
    c.transform().setLocalPosition({1, 2, 3});
    c.transform().setParent(&a, false);
    EXPECT_TRUE(near(c.transform().position(), {11, 2, 3}));
    EXPECT_EQ(a.transform().childCount(), 2u);
    EXPECT_EQ(&a.transform().child(1), &c);
    a.transform().setParent(&c); // would make a cycle: refused
    EXPECT_EQ(a.transform().parent(), nullptr);
}

TEST_F(TransformTest, LookAtAndRotateAround)
{
    Object& o = make("o");
    o.transform().setPosition({0, 0, -5});
    o.transform().lookAt({0, 0, 0});
    EXPECT_TRUE(near(o.transform().forward(), {0, 0, 1}));
    // The quarter turn about y through the origin carries the object from (0, 0, -5) to (-5, 0, 0)
    // and turns its facing by the same amount, from +z to +x.
    o.transform().rotateAround({0, 0, 0}, {0, 1, 0}, 90.0f);
    EXPECT_TRUE(near(o.transform().position(), {-5, 0, 0}));
    EXPECT_TRUE(near(o.transform().forward(), {1, 0, 0})) << "still facing the centre";
}

TEST_F(TransformTest, FindByNameAndTagSeeOnlyActiveObjects)
{
    Object& a = make("fighter");
    a.setTag("Player");
    Object& b = make("fighter");
    b.setTag("Player");
    // The object created first would win both searches, so switching it off shows that inactive
    // ones are passed over.
    a.setActive(false);
    EXPECT_EQ(scene().find("fighter").get(), &b);
    EXPECT_EQ(scene().findWithTag("Player").get(), &b);
    EXPECT_EQ(scene().findAllWithTag("Player").size(), 1u);
    b.setTag("Enemy"); // tags change at run time
    EXPECT_FALSE(scene().findWithTag("Player"));
    Object& parent = make("parent");
    Object& hidden = make("hidden", &parent);
    hidden.setActive(false);
    EXPECT_EQ(parent.findChild("hidden"), &hidden) << "a child is found active or not";
}

// The tag searches read per-tag lists; they must answer as a walk over every object in creation
// order would, however the tags, activity and the objects themselves changed since.
TEST_F(TransformTest, TagSearchesFollowCreationOrderTable)
{
    struct Case {
        const char* name;
        // Receives the three objects by name after they are created in the order x, y, z, and may
        // change, remove or add objects.
        std::function<void(std::map<std::string, Object*>&)> act; // on x, y, z
        std::vector<std::string> found;                          // with tag "T"
    };
    const std::vector<Case> cases = {
        {"an earlier object tagged later comes first",
         [](auto& o) {
             // Tagged in the reverse of creation order, so a list that merely appended would give
             // z first.
             o["z"]->setTag("T");
             o["x"]->setTag("T");
         },
         {"x", "z"}},
        {"tagged away and back keeps its place",
         [](auto& o) {
             o["x"]->setTag("T");
             o["y"]->setTag("T");
             // Leaving and returning must put x back ahead of y, though y has now held the tag for
             // longer without a break.
             o["x"]->setTag("U");
             o["x"]->setTag("T");
         },
         {"x", "y"}},
        {"a destroyed one is skipped at once and gone after the frame",
         [this](auto& o) {
             o["x"]->setTag("T");
             o["y"]->setTag("T");
             o["x"]->destroy();
             // Before the frame ends the removed object still exists, so the search itself has to
             // skip it.
             EXPECT_EQ(scene().findWithTag("T").get(), o["y"]);
             frames(1);
             // Made after the removal, so w may take over x's freed slot; it still has to come
             // after y, as the newer object.
             make("w").setTag("T");
         },
         {"y", "w"}},
        {"under an inactive parent, not found",
         [this](auto& o) {
             o["x"]->setActive(false);
             // The child is active itself; only its parent is switched off, and that is enough to
             // hide it.
             make("child", o["x"]).setTag("T");
             o["z"]->setTag("T");
         },
         {"z"}},
        {"a copy keeps the tag and comes last",
         [this](auto& o) {
             o["y"]->setTag("T");
             o["x"]->setTag("T");
             // Renamed because a copy takes its original's name, and the result could not tell the
             // two apart.
             scene().instantiate(*o["y"]).setName("copy");
         },
         {"x", "y", "copy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name doubles as the scene name. Loading the scene clears away the objects and
        // tags of the previous case.
        world.addScene(c.name, [](Scene&) {}); // a fresh scene each case
        world.loadSceneNow(c.name);
        // These plain pointers are good for one case only, since the next scene load removes the
        // objects behind them.
        std::map<std::string, Object*> objects;
        for (const char* n : {"x", "y", "z"})
            objects[n] = &make(n);
        c.act(objects);
        std::vector<std::string> found;
        for (const Ref<Object>& r : scene().findAllWithTag("T"))
            found.push_back(r->name());
        EXPECT_EQ(found, c.found);
        // The single search must agree with the head of the full list, and both must be empty
        // together.
        const Ref<Object> first = scene().findWithTag("T");
        EXPECT_EQ(first ? first->name() : "", found.empty() ? "" : found.front());
    }
}

TEST_F(TransformTest, CopiesOfATemplateObject)
{
    struct Mark : Behaviour {
        int value = 0;
        std::shared_ptr<int> wakes = std::make_shared<int>(0); // shared by the copies
        void awake() override { ++*wakes; }
    };
    Object& original = make("chair");
    original.setTag("Chair");
    original.transform().setPosition({1, 2, 3});
    original.add<Mark>().value = 7;
    Object& leg = make("leg", &original);
    leg.transform().setLocalPosition({0, -1, 0});
    Object& copy = scene().instantiate(original);
    EXPECT_NE(&copy, &original);
    EXPECT_EQ(copy.name(), "chair");
    EXPECT_EQ(copy.tag(), "Chair");
    EXPECT_TRUE(near(copy.transform().position(), {1, 2, 3}));
    ASSERT_NE(copy.get<Mark>(), nullptr);
    EXPECT_EQ(copy.get<Mark>()->value, 7);
    // The copied shared_ptr leads to the original's counter: adding the behaviour raised it to 1
    // and the copy's own awake to 2.
    EXPECT_EQ(*copy.get<Mark>()->wakes, 2) << "the copy wakes once, at once";
    ASSERT_EQ(copy.transform().childCount(), 1u);
    // The leg came along as a child with its local offset: (1, 2, 3) plus (0, -1, 0) is (1, 1, 3).
    EXPECT_TRUE(near(copy.transform().child(0).transform().position(), {1, 1, 3}));
}

} // namespace
} // namespace tb::test
