/*
 * Runs position, rotation and field-of-view tweeners frame by frame and checks that they are on
 * course midway, land exactly on their end value and then switch themselves off. Behaviour common
 * to the three is tested through a table of kinds, whose functions add a tweener and measure its
 * progress, so one test body serves them all. Those tests build a fresh world for each
 * combination; the others use the fixture's world. Frame counts rest on the step: 1 s at 0.02 s is
 * 50 frames, and a tweener enabled between frames already moves in the next one.
 */
#include "platform/camera/Camera.hpp"
#include "platform/tween/FovTweener.hpp"
#include "platform/tween/PositionTweener.hpp"
#include "platform/tween/RotationTweener.hpp"

#include "support/WorldFixture.hpp"

#include <cstdint>
#include <functional>

namespace tb::test {
namespace {

// At this step a 1 s tweener lands on frame 50 and stands at one fiftieth of its way after the
// first.
constexpr double kStep = 0.02; // real seconds per frame in these cases

// One kind of tweener, set up on an object with from, to and 1 s duration right after adding.
struct Kind {
    const char* name;
    // Returns a reference to the tweener living on the object, so it is valid only as long as that
    // object's world.
    std::function<Tweener&(Object&)> add;
    std::function<float(Object&)> along; // 0 at from, 1 at to
    std::function<bool(Object&)> landed; // exactly at to
};

// Progress is read as x divided by this x, so x must not be zero; the same goes for the yaw below.
const glm::vec3 kPositionTo{2.0f, 4.0f, -6.0f};
const glm::vec3 kRotationTo{0.0f, 90.0f, 0.0f};
// The angle shrinks from 60 to 30, so progress is (60 - angle) / 30: an angle of 45 gives 0.5.
constexpr float kFovFrom = 60.0f;
constexpr float kFovTo = 30.0f;

// The lambdas that add a tweener spell out Tweener& as return type; left to deduction they would
// return a copy instead of the one on the object. All three use 1 s, so the tests can share frame
// counts.
std::vector<Kind> kinds()
{
    return {
        {"position",
         [](Object& o) -> Tweener& {
             auto& t = o.add<PositionTweener>();
             t.setFrom(glm::vec3(0.0f));
             t.setTo(kPositionTo);
             t.duration = 1.0f;
             return t;
         },
         [](Object& o) { return o.transform().localPosition().x / kPositionTo.x; },
         [](Object& o) { return o.transform().localPosition() == kPositionTo; }},
        {"rotation",
         [](Object& o) -> Tweener& {
             auto& t = o.add<RotationTweener>();
             t.setFrom(glm::vec3(0.0f));
             t.setTo(kRotationTo);
             t.duration = 1.0f;
             return t;
         },
         [](Object& o) { return o.transform().localEulerAngles().y / kRotationTo.y; },
         [](Object& o) { return o.transform().localRotation() == rotation::fromEuler(kRotationTo); }},
        {"field of view",
         [](Object& o) -> Tweener& {
             // The tweener acts on the Camera of its own object, so one has to be there.
             o.add<Camera>();
             auto& t = o.add<FovTweener>();
             t.setFrom(kFovFrom);
             t.setTo(kFovTo);
             t.duration = 1.0f;
             return t;
         },
         [](Object& o) { return (kFovFrom - o.get<Camera>()->fieldOfView) / (kFovFrom - kFovTo); },
         [](Object& o) { return o.get<Camera>()->fieldOfView == kFovTo; }},
    };
}

class TweenerTest : public WorldFixture {};

// Runs an action in its per-frame step of one frame, ahead of the default step order.
struct Cue : Behaviour {
    std::uint64_t frame = 1;
    std::function<void()> action;
    // Lets the action run before a tweener's own step in the same frame.
    int executionOrder() const override { return -1; }
    void update() override
    {
        // Equality makes the action run in one frame only. An unset action is passed over, because
        // calling an empty std::function throws.
        if (world().time().frameCount() == frame && action)
            action();
    }
};

TEST_F(TweenerTest, LandsOnToAtTheDurationAndNotBefore)
{
    struct Pace {
        float scale;
        int framesToLand; // of kStep real seconds
    };
    // Frames to land are the duration divided by scaled step: 1 / (0.02 * 0.5) = 100 at half
    // speed.
    const Pace paces[] = {{1.0f, 50}, {0.5f, 100}};
    for (const Kind& kind : kinds())
        for (const Pace& pace : paces) {
            SCOPED_TRACE(testing::Message() << kind.name << " at time scale " << pace.scale);
            World w;
            w.time().setTimeScale(pace.scale);
            Object& o = w.scene().create("camera");
            Tweener& t = kind.add(o);
            for (int i = 0; i < pace.framesToLand / 2; ++i)
                w.tick(kStep);
            EXPECT_NEAR(kind.along(o), 0.5f, 1e-4f) << "linear by default";
            // Goes on from the halfway count and stops one tick short, at 49 of 50 or 99 of 100,
            // so the next single tick has to be the one that lands.
            for (int i = pace.framesToLand / 2; i < pace.framesToLand - 1; ++i)
                w.tick(kStep);
            EXPECT_FALSE(kind.landed(o)) << "one frame early";
            EXPECT_FALSE(t.finished());
            EXPECT_LT(kind.along(o), 1.0f);
            w.tick(kStep);
            EXPECT_TRUE(kind.landed(o));
            EXPECT_TRUE(t.finished());
            EXPECT_FALSE(t.enabled()) << "a finished tweener switches itself off";
            // Further ticks show that the finished tweener neither overshoots nor starts over.
            for (int i = 0; i < 10; ++i)
                w.tick(kStep);
            EXPECT_TRUE(kind.landed(o)) << "and stays on to";
        }
}

TEST_F(TweenerTest, TimeScaleZeroHoldsItAtFrom)
{
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        World w;
        w.time().setTimeScale(0.0f);
        Object& o = w.scene().create("camera");
        Tweener& t = kind.add(o);
        // 200 frames are 4 real seconds, four times the duration, so a tweener running on unscaled
        // time would have landed.
        for (int i = 0; i < 200; ++i)
            w.tick(kStep);
        EXPECT_FLOAT_EQ(kind.along(o), 0.0f);
        EXPECT_FALSE(t.finished());
        EXPECT_TRUE(t.enabled());
    }
}

TEST_F(TweenerTest, RestartsFromTheBeginning)
{
    struct Case {
        const char* name;
        // 60 is ten frames past the landing and 30 is in mid-motion, so both a finished and a
        // running tweener are restarted.
        int framesBefore; // 50 finish the first run
        std::function<void(Object&, Tweener&)> restart;
    };
    const Case cases[] = {
        {"restart after landing", 60, [](Object&, Tweener& t) { t.restart(); }},
        {"enable again after landing", 60, [](Object&, Tweener& t) { t.setEnabled(true); }},
        {"restart midway", 30, [](Object&, Tweener& t) { t.restart(); }},
        {"object switched off and on midway", 30,
         [](Object& o, Tweener&) {
             o.setActive(false);
             o.setActive(true);
         }},
    };
    for (const Kind& kind : kinds())
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << kind.name << ": " << c.name);
            World w;
            Object& o = w.scene().create("camera");
            Tweener& t = kind.add(o);
            for (int i = 0; i < c.framesBefore; ++i)
                w.tick(kStep);
            c.restart(o, t);
            // No tick has passed yet: the restart itself must clear the finished state.
            EXPECT_FALSE(t.finished());
            w.tick(kStep);
            EXPECT_NEAR(kind.along(o), 1.0f / 50.0f, 1e-4f) << "the motion starts over";
            // One tick is already done, so these 48 bring the count to 49 and the next is the
            // fiftieth. Time left over from the first run would make it land early.
            for (int i = 1; i < 49; ++i)
                w.tick(kStep);
            EXPECT_FALSE(kind.landed(o));
            w.tick(kStep);
            EXPECT_TRUE(kind.landed(o));
            EXPECT_TRUE(t.finished());
        }
}

TEST_F(TweenerTest, TweenersOnOneObjectRunSideBySide)
{
    Object& cam = make("camera");
    cam.add<Camera>();
    auto& pos = cam.add<PositionTweener>();
    pos.setFrom({0.0f, 0.0f, 0.0f});
    pos.setTo({1.0f, 0.0f, 0.0f});
    pos.duration = 0.5f;
    auto& rot = cam.add<RotationTweener>();
    rot.setFrom({0.0f, 0.0f, 0.0f});
    rot.setTo({0.0f, 45.0f, 0.0f});
    rot.duration = 1.0f;
    auto& fov = cam.add<FovTweener>();
    // Neither start nor duration is set. The checks fit a lens of 60 degrees and a default
    // duration of 1 s: halfway to 40 is 50.
    fov.setTo(40.0f); // from the camera's own field of view

    // The position tweener ends here while the others are halfway, so one finishing must not stop
    // or hurry the rest.
    advance(0.5, kStep);
    EXPECT_EQ(cam.transform().localPosition(), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(pos.finished());
    EXPECT_FALSE(rot.finished());
    EXPECT_NEAR(cam.transform().localEulerAngles().y, 22.5f, 1e-3f);
    EXPECT_NEAR(cam.get<Camera>()->fieldOfView, 50.0f, 1e-3f);
    advance(0.5, kStep);
    EXPECT_EQ(cam.transform().localRotation(), rotation::fromEuler({0.0f, 45.0f, 0.0f}));
    EXPECT_EQ(cam.get<Camera>()->fieldOfView, 40.0f);
    EXPECT_EQ(cam.transform().localPosition(), glm::vec3(1.0f, 0.0f, 0.0f)) << "a finished tweener lets go";
}

TEST_F(TweenerTest, ANewTweenerTakesOverFromAFinishedOne)
{
    // The camera moves of an entry sequence: each view adds a tweener; earlier ones stay, finished.
    Object& cam = make("camera");
    const glm::vec3 views[] = {{1.0f, 2.0f, 3.0f}, {-4.0f, 2.0f, 0.0f}, {0.0f, 5.0f, -2.0f}};
    glm::vec3 last{0.0f};
    for (const glm::vec3& view : views) {
        auto& move = cam.add<PositionTweener>();
        move.setFrom(last);
        move.setTo(view);
        move.duration = 2.0f;
        last = view;
        // Half a second longer than the move, so the earlier tweener has finished before the next
        // is added and the two do not compete for the position.
        advance(2.5, kStep);
        EXPECT_EQ(cam.transform().localPosition(), view);
    }
    EXPECT_EQ(cam.getAll<PositionTweener>().size(), 3u);

    auto& idle = cam.add<PositionTweener>(); // a move given no view
    // With neither end set, both fall back to where the camera stands. It is checked midway, after
    // 1 of 2 s, when a wrong default end would already show.
    idle.duration = 2.0f;
    advance(1.0, kStep);
    EXPECT_EQ(cam.transform().localPosition(), last) << "ends left unset keep the camera where it is";
}

TEST_F(TweenerTest, EnabledThenGivenItsEndInTheSameFrame)
{
    // The round end switches the scene's tweener on, then sets where it goes.
    Object& cam = make("camera");
    auto& move = cam.add<PositionTweener>();
    move.setFrom({0.0f, 1.0f, 0.0f});
    // Switched off before any frame runs, so its start at y = 1 must not reach the camera.
    move.setEnabled(false);
    advance(1.0, kStep);
    EXPECT_EQ(cam.transform().localPosition(), glm::vec3(0.0f)) << "a disabled tweener does nothing";

    move.setEnabled(true);
    // Set after enabling but before the next tick. The tweener therefore may not settle its end
    // value at the moment it is enabled.
    move.setTo({0.35f, 1.25f, -2.71f});
    advance(1.0, kStep);
    EXPECT_EQ(cam.transform().localPosition(), glm::vec3(0.35f, 1.25f, -2.71f));
}

TEST_F(TweenerTest, EnabledAgainDuringAFrameCountsFromTheNextFrame)
{
    // A manager's step switches a finished tweener on again; its own step follows in that frame.
    Object& cam = make("camera");
    auto& move = cam.add<PositionTweener>();
    move.setFrom({0.0f, 0.0f, 0.0f});
    move.setTo({5.0f, 0.0f, 0.0f});
    // Five frames long, so it is finished well before the cue in frame 10.
    move.duration = 0.1f;
    auto& cue = make("manager").add<Cue>();
    cue.frame = 10;
    cue.action = [&] {
        // The duration is changed after enabling and still applies to the new run, which takes 50
        // frames and not 5.
        move.setEnabled(true);
        move.duration = 1.0f;
    };
    frames(9, kStep);
    ASSERT_TRUE(move.finished());
    frames(1, kStep);
    EXPECT_EQ(cam.transform().localPosition().x, 0.0f) << "the frame it was enabled in shows from";
    // Frames 11 to 59 are 49 steps and frame 60 is the fiftieth. Counting frame 10 too would
    // finish the motion one frame early.
    frames(49, kStep);
    EXPECT_FALSE(move.finished());
    frames(1, kStep);
    EXPECT_TRUE(move.finished());
    EXPECT_EQ(cam.transform().localPosition().x, 5.0f);
}

TEST_F(TweenerTest, ChangesWhileMovingBendTheMotionAndAFinishedOneStaysPut)
{
    Object& cam = make("camera");
    Camera& lens = cam.add<Camera>();
    auto& fov = cam.add<FovTweener>();
    fov.setFrom(50.0f);
    fov.setTo(40.0f);
    fov.duration = 1.0f;
    advance(0.5, kStep);
    fov.setTo(60.0f); // not restarted: the remaining half heads for the new end
    // No frame has run since the change, so the lens still shows the old course, halfway from 50
    // to 40.
    EXPECT_NEAR(lens.fieldOfView, 45.0f, 1e-3f);
    // Progress goes on to 0.52 and is applied to the new range: 50 + 10 * 0.52 = 55.2. The value
    // jumps from 45 because the start stays at 50.
    frames(1, kStep);
    EXPECT_NEAR(lens.fieldOfView, 55.2f, 1e-3f);
    advance(0.5, kStep);
    EXPECT_EQ(lens.fieldOfView, 60.0f);

    // The tweener has landed and is off, so this only stores values; the lens must not move back
    // to the new range.
    fov.setFrom(60.0f);
    fov.setTo(30.0f);
    fov.duration = 2.0f;
    advance(1.0, kStep);
    EXPECT_EQ(lens.fieldOfView, 60.0f) << "new values on a finished tweener wait for a restart";
}

TEST_F(TweenerTest, WorldSpacePlacesTheObjectInTheWorld)
{
    Object& rig = make("rig");
    rig.transform().setPosition({10.0f, 0.0f, 0.0f});
    Object& cam = make("camera", &rig);
    // The local move comes first and lands at x = 11 in the world. The world move then has to
    // cancel the rig's offset: world x = 1 is local x = 1 - 10 = -9.
    for (const Space space : {Space::Local, Space::World}) {
        auto& move = cam.add<PositionTweener>();
        move.space = space;
        move.setFrom({0.0f, 0.0f, 0.0f});
        move.setTo({1.0f, 2.0f, 3.0f});
        move.duration = 0.2f;
        advance(0.3, kStep);
    }
    EXPECT_EQ(cam.transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(cam.transform().localPosition(), glm::vec3(-9.0f, 2.0f, 3.0f));
}

TEST_F(TweenerTest, EasingsShapeTheMotionButKeepItsEnds)
{
    struct Case {
        Easing easing;
        float atQuarter, atHalf;
    };
    // The curves fit t * t for EaseIn, 1 - (1 - t)^2 for EaseOut and 3t^2 - 2t^3 for EaseInOut. At
    // t = 0.25 these give 0.0625, 0.4375 and 0.1875 - 0.03125 = 0.15625.
    const Case cases[] = {
        {Easing::Linear, 0.25f, 0.5f},
        {Easing::EaseIn, 0.0625f, 0.25f},
        {Easing::EaseOut, 0.4375f, 0.75f},
        {Easing::EaseInOut, 0.15625f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.easing));
        // Compared exactly, because a tweener has to land on its end value without rounding.
        EXPECT_EQ(ease(c.easing, 0.0f), 0.0f);
        EXPECT_EQ(ease(c.easing, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(ease(c.easing, 0.25f), c.atQuarter);
        EXPECT_FLOAT_EQ(ease(c.easing, 0.5f), c.atHalf);
        float previous = 0.0f;
        // Samples the curve in steps of 0.01 to show that it never runs backwards.
        for (int i = 1; i <= 100; ++i) {
            const float now = ease(c.easing, static_cast<float>(i) / 100.0f);
            EXPECT_GE(now, previous);
            previous = now;
        }

        // The same curve seen through a tweener with its default duration: 25 ticks are half of
        // it, so EaseIn stands at 4 * 0.25 = 1.
        World w;
        Object& o = w.scene().create("o");
        auto& move = o.add<PositionTweener>();
        move.easing = c.easing;
        move.setTo({4.0f, 0.0f, 0.0f});
        for (int i = 0; i < 25; ++i)
            w.tick(kStep);
        EXPECT_NEAR(o.transform().localPosition().x, 4.0f * c.atHalf, 1e-4f);
        for (int i = 0; i < 25; ++i)
            w.tick(kStep);
        EXPECT_EQ(o.transform().localPosition().x, 4.0f);
    }
}

TEST_F(TweenerTest, CopiesOfATemplateMoveOnTheirOwn)
{
    Object& templ = make("marker");
    // Inactive, so the template itself does not move while the copy runs.
    templ.setActive(false);
    auto& rise = templ.add<PositionTweener>();
    rise.setTo({0.0f, 3.0f, 0.0f});
    rise.duration = 0.5f;
    Object& copy = scene().instantiate(templ);
    // Activated only after copying, so the copy's motion begins with the next frame and fills the
    // 0.5 s below exactly.
    copy.setActive(true);
    advance(0.5, kStep);
    EXPECT_EQ(copy.transform().localPosition(), glm::vec3(0.0f, 3.0f, 0.0f));
    EXPECT_TRUE(copy.get<PositionTweener>()->finished());
    EXPECT_EQ(templ.transform().localPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(rise.finished());
}

TEST_F(TweenerTest, FieldOfViewWithoutACameraIsAContentError)
{
    Object& o = make("lens cap");
    // The object has no Camera on purpose; the error must name both the object and the remedy.
    o.add<FovTweener>().setTo(30.0f);
    frames(2);
    EXPECT_TRUE(world.log().contains("FovTweener on 'lens cap' has no Camera to act on; add a Camera to its object"));
    world.log().clear();
}

} // namespace
} // namespace tb::test
