/*
 * Plays touches on the on-screen joystick and checks where its two images land and which direction
 * it reports. The fixture lays out the touch area, the images and two rest markers; a test then
 * builds the stick and sends a press, drags and a release, with one frame after each so that the
 * touch is handled before the checks. The direction is the pull, clamped to the radius and divided
 * by it, so its length runs from 0 to 1. The distance between the two fighters matters too, since
 * drags stop counting when they are close.
 */
#include "support/FighterRig.hpp"
#include "support/WorldFixture.hpp"

#include "fight/LeftAndroidController.hpp"
#include "fight/User_Stats.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PointerRelay.hpp"
#include "platform/ui/RectTransform.hpp"

#include <cmath>

namespace tb::test {
namespace {

// The joystick on the left half of a 1280 x 720 phone, where one pixel is 1.5 reference
// units: the stick works in reference units, so every expectation below is in them.
class JoystickTest : public WorldFixture {
protected:
    // The touch helpers divide by this: a press at reference (300, 450) is sent as pixel (200,
    // 300).
    static constexpr float kUnitsPerPixel = 1.5f;

    FighterRig rig{scene()};
    // Members are initialised in declaration order: the area needs the canvas as its parent and
    // the four images need the area, so these lines cannot be swapped.
    Object& canvasObject = make("Canvas");
    Object& area = widget("JoyStickArea", canvasObject, {0.0f, 0.0f}, {960.0f, 1080.0f}, {0.0f, 0.0f});
    Object& ring = widget("Ring", area, {240.0f, 240.0f}, {300.0f, 300.0f});
    Object& knob = widget("Knob", area, {240.0f, 240.0f}, {120.0f, 120.0f});
    // The rest markers start at the origin, away from the images, so finding them at (240, 240)
    // later proves that the stick moved them.
    Object& ringRest = widget("RingRest", area, {0.0f, 0.0f}, {1.0f, 1.0f});
    Object& knobRest = widget("KnobRest", area, {0.0f, 0.0f}, {1.0f, 1.0f});
    LeftAndroidController* stick = nullptr;

    JoystickTest()
    {
        canvasObject.add<Canvas>();
        world.input().setScreenSize({1280, 720});
        // The markers end up under the stick's resting place; as plain position holders they must
        // not catch touches meant for the area.
        ringRest.get<Image>()->raycastTarget = false;
        knobRest.get<Image>()->raycastTarget = false;
        ring.setActive(false); // hidden until the first press, as the scene has it
        knob.setActive(false);
        // Fighters well apart, and staying where they are put.
        rig.enemy.stats->DistanceToStay = 0.0f;
        // A gap of 2.0 is well above the 0.4 at which drags stop counting, so tests that set no
        // gap get their drags through.
        rig.standApart(2.0f);
    }

    // Anchors sit in the parent's corner, and the area itself has position and pivot zero, so a
    // child's `at` is also its canvas position.
    Object& widget(const char* name, Object& parent, glm::vec2 at, glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f))
    {
        Object& o = make(name, &parent);
        auto& r = o.add<RectTransform>();
        r.anchorMin = r.anchorMax = glm::vec2(0.0f);
        r.pivot = pivot;
        r.anchoredPosition = at;
        r.sizeDelta = size;
        o.add<Image>();
        return o;
    }

    // The relay has to be there before the stick is added, because a stick that finds none
    // switches itself off for good. The images and factors are set before the frame runs, since
    // that frame records the rest places and applies the scales.
    LeftAndroidController& build(bool withRelay = true)
    {
        if (withRelay)
            area.add<PointerRelay>();
        stick = &area.add<LeftAndroidController>();
        stick->JoyStickBackground = ring;
        stick->JoyStick = knob;
        stick->JoyStickB = ringRest;
        stick->joys = knobRest;
        stick->MaxStickDistance = 150.0f;
        stick->JoyStickBackgroundScaleFactor = 1.5f;
        stick->JoyStickScaleFactor = 0.8f;
        frames(1);
        return *stick;
    }

    static glm::vec2 at(const Object& o) { return o.get<RectTransform>()->canvasPosition(); }

    // Touch helpers in reference units.
    void down(glm::vec2 ref)
    {
        // All three helpers use touch 0, so a down, its drags and the up form one gesture and must
        // come in that order.
        world.input().touchDown(0, ref / kUnitsPerPixel);
        frames(1);
    }
    void drag(glm::vec2 ref)
    {
        world.input().touchMove(0, ref / kUnitsPerPixel);
        frames(1);
    }
    void up(glm::vec2 ref)
    {
        world.input().touchUp(0, ref / kUnitsPerPixel);
        frames(1);
    }
};

// The tolerance absorbs the rounding from dividing by 1.5 and scaling back.
void expectNear(glm::vec2 actual, glm::vec2 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

void expectNear(glm::vec3 actual, glm::vec3 expected, const char* what)
{
    expectNear(glm::vec2(actual), glm::vec2(expected), what);
    // z is compared exactly: the stick works in the plane and leaves it at 0.
    EXPECT_EQ(actual.z, expected.z) << what;
}

TEST_F(JoystickTest, WithoutARelayItSwitchesItselfOffAndSaysWhere)
{
    LeftAndroidController& s = build(false);
    EXPECT_EQ(LeftAndroidController::LeftController.get(), &s) << "registered when it woke";
    EXPECT_FALSE(s.enabled());
    EXPECT_TRUE(world.log().contains(
        "LeftAndroidController on 'JoyStickArea' has no pointer-event relay attached; add a PointerRelay to that object"));

    area.add<PointerRelay>(); // too late: the stick stays off
    down({300.0f, 450.0f});
    drag({400.0f, 450.0f});
    // The ring was hidden by the fixture and a press would show it, so a hidden ring means the
    // press had no effect.
    EXPECT_FALSE(ring.activeSelf());
    EXPECT_EQ(s.FinalDirection, glm::vec3(0.0f));

    Object& other = make("SecondStick");
    // No frame runs before the check, so registration happens as the component is added, and a
    // missing relay does not prevent it.
    auto& second = other.add<LeftAndroidController>();
    EXPECT_EQ(LeftAndroidController::LeftController.get(), &second) << "the last one to wake wins";
}

TEST_F(JoystickTest, StartKeepsTheRestPlacesAndScalesTheImages)
{
    build();
    expectNear(at(ringRest), at(ring), "ring rest");
    expectNear(at(knobRest), at(knob), "knob rest");
    expectNear(at(ring), {240.0f, 240.0f}, "ring");
    EXPECT_FLOAT_EQ(ring.transform().localScale(), 1.5f);
    EXPECT_FLOAT_EQ(knob.transform().localScale(), 0.8f);
    EXPECT_FALSE(ring.activeSelf()) << "visibility stays the scene's until a press";
}

TEST_F(JoystickTest, APressShowsTheStickUnderTheFinger)
{
    LeftAndroidController& s = build();
    // A stale direction here and a wrong scale below give the press something to reset.
    s.FinalDirection = glm::vec3(0.5f, 0.5f, 0.0f);
    ring.transform().setLocalScale(1.0f);
    down({300.0f, 450.0f});
    EXPECT_TRUE(ring.activeSelf());
    EXPECT_TRUE(knob.activeSelf());
    expectNear(s.PointerDownPosition, {300.0f, 450.0f, 0.0f}, "press point");
    expectNear(at(ring), {300.0f, 450.0f}, "ring");
    expectNear(at(knob), {300.0f, 450.0f}, "knob");
    EXPECT_FLOAT_EQ(ring.transform().localScale(), 1.5f) << "scaled again on every press";
    EXPECT_EQ(s.FinalDirection, glm::vec3(0.0f));
}

TEST_F(JoystickTest, DragMovesTheKnobWithinTheRadius)
{
    struct Case {
        const char* name;
        glm::vec2 pull;
        glm::vec2 knobOffset;
        glm::vec2 direction;
    };
    // With a radius of 150, a pull of (36, 48) has length 60 and gives 60 / 150 = 0.4 of full
    // strength, or (0.24, 0.32). A pull of (120, -160) has length 200 and is scaled by 0.75 to
    // (90, -120). The last pull ends left of the screen, at x = -300, and still counts.
    const Case cases[] = {
        {"inside", {36.0f, 48.0f}, {36.0f, 48.0f}, {0.24f, 0.32f}},
        {"exactly the radius is clamped", {90.0f, 120.0f}, {90.0f, 120.0f}, {0.6f, 0.8f}},
        {"beyond", {120.0f, -160.0f}, {90.0f, -120.0f}, {0.6f, -0.8f}},
        {"beyond, straight left", {-600.0f, 0.0f}, {-150.0f, 0.0f}, {-1.0f, 0.0f}},
    };
    LeftAndroidController& s = build();
    const glm::vec2 press{300.0f, 450.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        down(press);
        drag(press + c.pull);
        expectNear(s.PointerDragPosition, glm::vec3(press + c.pull, 0.0f), "drag point");
        expectNear(at(knob), press + c.knobOffset, "knob");
        expectNear(at(ring), press, "ring stays on the press point");
        expectNear(s.FinalDirection, glm::vec3(c.direction, 0.0f), "direction");
        EXPECT_LE(glm::length(s.FinalDirection), 1.0f + 1e-5f);
        up(press + c.pull);
    }
}

TEST_F(JoystickTest, DragsAreIgnoredWhileTheFightersAreClose)
{
    struct Case {
        float gap;
        bool moves;
    };
    // The limit is inclusive: at 0.4 the drag is dropped, at 0.41 it counts.
    const Case cases[] = {{0.4f, false}, {0.2f, false}, {0.41f, true}};
    LeftAndroidController& s = build();
    const glm::vec2 press{300.0f, 450.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gap " << c.gap);
        // Each case opens the gap again so that the first drag counts and leaves 30 / 150 = 0.2 to
        // be kept or replaced.
        rig.standApart(2.0f);
        down(press);
        drag(press + glm::vec2(30.0f, 0.0f));
        ASSERT_NEAR(s.FinalDirection.x, 0.2f, 1e-4f);

        rig.standApart(c.gap);
        drag(press + glm::vec2(0.0f, 75.0f));
        if (c.moves) {
            expectNear(at(knob), press + glm::vec2(0.0f, 75.0f), "knob");
            expectNear(s.FinalDirection, {0.0f, 0.5f, 0.0f}, "direction");
        } else {
            expectNear(at(knob), press + glm::vec2(30.0f, 0.0f), "knob keeps its place");
            expectNear(s.FinalDirection, {0.2f, 0.0f, 0.0f}, "direction keeps its value");
        }

        // Letting go zeroes the direction whether or not the last drag counted.
        up(press + glm::vec2(0.0f, 75.0f));
        EXPECT_EQ(s.FinalDirection, glm::vec3(0.0f));
        expectNear(at(ring), {240.0f, 240.0f}, "ring back at rest");
        expectNear(at(knob), {240.0f, 240.0f}, "knob back at rest");
        EXPECT_TRUE(ring.activeSelf() && knob.activeSelf()) << "both stay shown";
    }
}

TEST_F(JoystickTest, AStickWithoutARadiusGivesNoDirection)
{
    LeftAndroidController& s = build();
    // Set after the build, so the radius is read at drag time. Zero must not be divided by: the
    // result is a zero direction, not NaN.
    s.MaxStickDistance = 0.0f;
    down({300.0f, 450.0f});
    drag({360.0f, 450.0f});
    EXPECT_EQ(s.FinalDirection, glm::vec3(0.0f));
    expectNear(at(knob), {300.0f, 450.0f}, "knob stays on the press point");
}

} // namespace
} // namespace tb::test
