/*
 * Drives seven small scene behaviours in a bare test world, each on objects made for the case, and
 * checks what they change: active flags, object lifetime, the event selection, the loaded scene,
 * the pointer, ignored collider pairs and a camera's orbit. A test attaches its behaviour, lets
 * time or frames pass through the fixture, then reads the result. Where timing is under test the
 * steps are in seconds of game time; elsewhere a few frames are enough.
 */
#include "support/WorldFixture.hpp"

#include "ambience/ControllerRefocus.hpp"
#include "ambience/Disabler.hpp"
#include "ambience/ExitOut.hpp"
#include "ambience/IgnoreCollisions.hpp"
#include "ambience/MouseLock.hpp"
#include "ambience/RotateArounds.hpp"
#include "ambience/SelfDestruct.hpp"
#include "platform/physics/Collider.hpp"

#include <glm/gtc/epsilon.hpp>

namespace tb::test {
namespace {

using UtilityTest = WorldFixture;

TEST_F(UtilityTest, DisablerWaitsItsTimeInGameTime)
{
    Object& o = make("notice");
    o.add<Disabler>();
    // Steps of 0.01 s bracket the default: still shown after 1.10 s, hidden by 1.12 s.
    advance(1.10, 0.01);
    EXPECT_TRUE(o.activeSelf());
    advance(0.02, 0.01);
    EXPECT_FALSE(o.activeSelf()) << "the default is 1.11 s";

    Object& paused = make("paused");
    paused.add<Disabler>().time = 0.5f;
    // The 3 s that pass at scale 0 add nothing to the 0.5 s wait; the 0.6 s at scale 1 complete
    // it.
    world.time().setTimeScale(0.0f);
    advance(3.0);
    EXPECT_TRUE(paused.activeSelf()) << "a time scale of 0 holds it";
    world.time().setTimeScale(1.0f);
    advance(0.6);
    EXPECT_FALSE(paused.activeSelf());
}

TEST_F(UtilityTest, SelfDestructTable)
{
    struct Case {
        float delay;
        double waited;
        bool gone;
    };
    // A delay of 0 means no destruction at all: that object is still there after 30 s.
    const Case cases[] = {{4.0f, 3.9, false}, {4.0f, 4.1, true}, {0.0f, 30.0, false}, {0.5f, 0.6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delay << " s, waited " << c.waited);
        Object& o = make("flash");
        o.add<SelfDestruct>().selfdestruct_in = c.delay;
        // The reference reads as empty once its object is destroyed, so it can be tested after the
        // wait, when `o` may no longer refer to anything.
        Ref<Object> ref(o);
        advance(c.waited);
        EXPECT_EQ(!ref, c.gone);
        if (ref)
            ref->destroy();
        frames(1);
    }
}

TEST_F(UtilityTest, ControllerRefocusSelectsTheFirstElementOnlyWhileItsMenuIsActive)
{
    Object& menu = make("menu");
    Object& first = make("first", &menu);
    make("holder").add<ControllerRefocus>().Menu = Ref<Object>(menu);
    world.events().setFirstSelected(Ref<Object>(first));

    menu.setActive(false);
    frames(2);
    EXPECT_FALSE(world.events().selected());
    EXPECT_FALSE(world.log().contains("Reselecting first input"));

    menu.setActive(true);
    frames(3);
    EXPECT_EQ(world.events().selected().get(), &first);
    EXPECT_EQ(world.log().count("Reselecting first input"), 1u) << "once selected, nothing more to do";
}

TEST_F(UtilityTest, ExitOutReactsOncePerPressOfTheBackKey)
{
    int builds = 0;
    world.addScene("First", [&](Scene& s) {
        // Counts one build for the load below and one more for each reload the key causes.
        ++builds;
        s.create("exit").add<ExitOut>();
    });
    world.loadSceneNow("First");
    world.input().pressKey(Key::Escape);
    frames(1);
    EXPECT_EQ(builds, 2) << "the back key reloads build index 0";
    frames(5); // the key is still held
    EXPECT_EQ(builds, 2);
    world.input().releaseKey(Key::Escape);
    world.input().pressKey(Key::Escape);
    frames(2); // let go and pressed again between two frames: the release, then the press
    EXPECT_EQ(builds, 3);
}

TEST_F(UtilityTest, MouseLockHidesThePointer)
{
    make("lock").add<MouseLock>();
    frames(1);
    EXPECT_FALSE(world.input().cursorVisible());
    world.input().setCursorVisible(true);
    frames(1);
    EXPECT_FALSE(world.input().cursorVisible()) << "every frame";
}

TEST_F(UtilityTest, IgnoreCollisionsPairsEachListedBodyUpToAMissingOne)
{
    Object& ring = make("ring");
    const Collider& own = ring.add<Collider>();
    Object& a = make("a");
    const Collider& ca = a.add<Collider>();
    Object& noCollider = make("no collider");
    Object& b = make("b");
    const Collider& cb = b.add<Collider>();
    ring.add<IgnoreCollisions>().player = {Ref<Object>(a), Ref<Object>(noCollider), Ref<Object>(b)};
    frames(1);
    EXPECT_TRUE(world.physics().ignoring(own, ca));
    EXPECT_FALSE(world.physics().ignoring(own, cb)) << "the missing collider ended the step";
}

TEST_F(UtilityTest, RotateAroundsCirclesInGameTime)
{
    Object& centre = make("winner");
    centre.transform().setPosition({2, 0, 0});
    Object& cam = make("camera");
    cam.transform().setPosition({2, 1, -3});
    cam.transform().lookAt({2, 1, 0});
    cam.add<RotateArounds>().target = Ref<Object>(centre);

    advance(3.6, 0.01); // half a circle at 50 degrees a second
    // The camera starts 3 m from the centre along z, at -3. 3.6 s at 50 degrees a second is 180
    // degrees, which puts it at +3 with its height of 1 unchanged.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(cam.transform().position(), glm::vec3(2, 1, 3), 1e-2f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(cam.transform().forward(), glm::vec3(0, 0, -1), 1e-2f)))
        << "still facing the target";

    world.time().setTimeScale(0.0f);
    const glm::vec3 before = cam.transform().position();
    advance(1.0);
    EXPECT_EQ(cam.transform().position(), before);

    world.time().setTimeScale(1.0f);
    centre.transform().setPosition({2, 0, 10}); // a moving target is followed
    advance(0.01, 0.01);
    // The camera stood at z 3, so the centre moved to z 10 is 7 m away on the ground, and turning
    // around it keeps that distance.
    EXPECT_NEAR(glm::distance(glm::vec2(cam.transform().position().x, cam.transform().position().z), glm::vec2(2, 10)), 7.0f, 1e-2f);
}

} // namespace
} // namespace tb::test
