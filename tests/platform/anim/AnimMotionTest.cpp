/*
 * Checks what playing a clip does to its object and to the animator's outputs: root motion,
 * curve-driven parameters, the sampled pose and IK goals. Most tests build a small graph, advance
 * frames of 1/16 s and compare with values worked out by hand, and two tables sample a curve or a
 * clip directly. During a transition these outputs are mixed by the blend weight, so several tests
 * stop half way through a blend. IK goals differ in that behaviours set them again in each frame's
 * pass.
 */
#include "AnimKit.hpp"

#include "platform/Transform.hpp"

#include <glm/gtc/quaternion.hpp>

namespace tb::test {
namespace {

class AnimMotionTest : public AnimFixture {
protected:
    // The angle of a quaternion is its total turn without axis or sign. It equals the yaw here
    // because the test poses turn joints about the vertical only, and by positive amounts.
    float yawOf(Joint j) const { return glm::degrees(glm::angle(anim.pose().rotation(j))); }
};

// Compares axis by axis with an absolute tolerance, so a failure names the component that is off.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(AnimMotionTest, RootMotionMovesTheObjectAlongItsFacing)
{
    struct Case {
        const char* name;
        float yawDegrees;
        float forward;
        float sideways;
        float speed;
        // Offset from the starting point, not a world position.
        glm::vec3 afterOneSecond;
    };
    // Yaw 0 faces +z and yaw 90 faces +x. At yaw 180, 2 m/s forward at half speed gives 1 m
    // towards -z.
    const Case cases[] = {
        {"forward", 0.0f, 1.0f, 0.0f, 1.0f, {0.0f, 0.0f, 1.0f}},
        {"turned right", 90.0f, 1.0f, 0.0f, 1.0f, {1.0f, 0.0f, 0.0f}},
        {"sideways to the right", 0.0f, 0.0f, 0.5f, 1.0f, {0.5f, 0.0f, 0.0f}},
        {"played at half speed", 180.0f, 2.0f, 0.0f, 0.5f, {0.0f, 0.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& f = make(c.name);
        // Starting away from the origin shows that motion is added to the position and does not
        // replace it.
        f.transform().setPosition({3.0f, 0.0f, 3.0f});
        f.transform().setEulerAngles({0.0f, c.yawDegrees, 0.0f});
        Animator& a = f.add<Animator>();
        a.setGraph(AnimGraphBuilder("walk").state("Walk", AnimClipBuilder("walk", 0.4f).loop().rootMotion(c.forward, c.sideways).build()).build());
        a.setSpeed(c.speed);
        // One second is 2.5 passes of the 0.4 s clip, and the wraps fall inside frames. The
        // distance must run on across them without a jump back to the start.
        step(16);
        expectNear(f.transform().position(), glm::vec3(3.0f, 0.0f, 3.0f) + c.afterOneSecond);
    }
}

TEST_F(AnimMotionTest, RootMotionTurnsTheObjectAboutTheVertical)
{
    struct Case {
        const char* name;
        float forward;
        float yawDegrees; // per second
        // Positive yaw turns right, from +z to +x.
        glm::vec3 facingAfterOneSecond;
        glm::vec3 afterOneSecond;
        float tolerance;
    };
    // A quarter turn a second while walking 1 m/s draws a quarter circle of radius 2/pi; the
    // steps of 1/16 s cut it a little short.
    constexpr float r = 2.0f / 3.14159265f;
    // The arcs get a wider tolerance. Straight steps of 1/16 m, each taken at its starting
    // heading, would miss the true end by about 0.03 on each axis, while turning on the spot has
    // no such error.
    const Case cases[] = {
        {"on the spot to the right", 0.0f, 90.0f, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1e-4f},
        {"on the spot to the left", 0.0f, -90.0f, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1e-4f},
        {"walking an arc to the right", 1.0f, 90.0f, {1.0f, 0.0f, 0.0f}, {r, 0.0f, r}, 0.05f},
        {"walking an arc to the left", 1.0f, -90.0f, {-1.0f, 0.0f, 0.0f}, {-r, 0.0f, r}, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& f = make(c.name);
        Animator& a = f.add<Animator>();
        a.setGraph(AnimGraphBuilder("turn").state("Turn", AnimClipBuilder("turn", 0.4f).loop().rootMotion(c.forward, 0.0f, c.yawDegrees).build()).build());
        step(16);
        expectNear(f.transform().forward(), c.facingAfterOneSecond, 1e-4f);
        expectNear(f.transform().position(), c.afterOneSecond, c.tolerance);
        EXPECT_NEAR(f.transform().up().y, 1.0f, 1e-5f) << "the turn keeps the figure upright";
    }
}

TEST_F(AnimMotionTest, RootMotionStopsWithAOneShotClipAndFollowsTheBlend)
{
    anim.setGraph(AnimGraphBuilder("lunge")
                      .trigger("Go")
                      .state("Stand", clip("stand", 1.0f, true))
                      .state("Lunge", AnimClipBuilder("lunge", 0.5f).rootMotion(2.0f).build())
                      .transition("Stand", "Lunge").whenTrigger("Go").blend(0.25f)
                      .build());
    anim.setTrigger("Go");
    step(4); // the blend: the weight ramps 0 to 1, so half of 0.25 s at 2 m/s
    // The tight tolerance pins down how a frame is weighted. Using the weight at the end of each
    // frame would average 0.625 over the four frames and give 0.3125 m; the exact 0.25 m needs the
    // mean weight across each frame.
    EXPECT_NEAR(figure.transform().position().z, 0.25f, 1e-5f);
    // The blend used up 0.25 s of the 0.5 s clip. The other 0.25 s at 2 m/s adds 0.5 m in four
    // frames, and the remaining 24 must add nothing.
    step(28); // the rest of the clip at full weight, then it holds its last frame
    EXPECT_NEAR(figure.transform().position().z, 0.75f, 1e-5f);
}

TEST_F(AnimMotionTest, CurvesDriveParametersAndFallBackWhenTheClipStops)
{
    // "Attacking" follows the jab's curve and is 0 in every other state; "Busy" too.
    const auto jab = AnimClipBuilder("jab", 0.5f)
                         .curve("Attacking", {{0.0f, 1.0f}, {0.375f, 1.0f}, {0.5f, 0.0f}})
                         .curve("Busy", {{0.0f, 2.0f}})
                         .build();
    anim.setGraph(AnimGraphBuilder("curves")
                      .trigger("Punch")
                      .floatParam("Attacking")
                      .floatParam("Busy")
                      .state("Idle", clip("idle", 1.0f, true))
                      .state("Jab", jab)
                      .transition("Idle", "Jab").whenTrigger("Punch").blend(0.125f)
                      .transition("Jab", "Idle").exitTime(1.0f).blend(0.125f)
                      .build());
    // Idle has no curve for either parameter, so they read 0 before the jab.
    step(2);
    EXPECT_FLOAT_EQ(anim.getFloat("Attacking"), 0.0f);

    anim.setTrigger("Punch");
    // The blend lasts two frames, so one frame gives weight 0.5. Idle counts as 0, which leaves
    // half of the jab's 1.
    step();
    EXPECT_NEAR(anim.getFloat("Attacking"), 0.5f, 1e-5f) << "half way into the blend";
    // A curve with a single key is constant: 2 over the whole jab, halved by the blend.
    EXPECT_NEAR(anim.getFloat("Busy"), 1.0f, 1e-5f);
    step();
    EXPECT_FLOAT_EQ(anim.getFloat("Attacking"), 1.0f);

    // A value set by hand lasts only until the next frame writes the curve's value over it.
    anim.setFloat("Attacking", 7.0f);
    step();
    EXPECT_FLOAT_EQ(anim.getFloat("Attacking"), 1.0f) << "the curve owns the parameter";

    step(3); // 0.375 s into the jab: the curve starts to fall
    EXPECT_NEAR(anim.getFloat("Attacking"), 1.0f, 1e-5f);
    // 0.4375 s into the jab, midway between the keys at 0.375 (value 1) and 0.5 (value 0).
    step();
    EXPECT_NEAR(anim.getFloat("Attacking"), 0.5f, 1e-5f);
    // The first of these frames reaches 0.5 s, where the jab's exit time starts the way back, and
    // the next two carry the 0.125 s blend.
    step(4); // back in Idle after the blend out
    EXPECT_EQ(stateName(), "Idle");
    EXPECT_FALSE(anim.inTransition());
    EXPECT_FLOAT_EQ(anim.getFloat("Attacking"), 0.0f);
    EXPECT_FLOAT_EQ(anim.getFloat("Busy"), 0.0f);
}

TEST_F(AnimMotionTest, CurveSamplingTable)
{
    const AnimCurve curve{"X", {{0.25f, 1.0f}, {0.5f, 3.0f}, {1.0f, -1.0f}}};
    struct Case {
        float time;
        float value;
    };
    // Values are linear between keys: 0.375 lies midway between 1 and 3 and gives 2, and 0.75
    // midway between 3 and -1 gives 1. Outside the keys the nearest end value holds.
    const Case cases[] = {{0.0f, 1.0f}, {0.25f, 1.0f}, {0.375f, 2.0f}, {0.5f, 3.0f}, {0.75f, 1.0f}, {1.0f, -1.0f}, {2.0f, -1.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(curve.sample(c.time), c.value) << c.time;
    // A curve without keys has no end value to hold and yields 0.
    EXPECT_FLOAT_EQ((AnimCurve{"X", {}}).sample(0.5f), 0.0f);
}

TEST_F(AnimMotionTest, PoseIsSampledBetweenKeysAndBlendedAcrossTransitions)
{
    // Turns only the head, which leaves the other joints to show what an unkeyed joint does.
    const auto turn = [](float degrees) { return Pose{}.setEuler(Joint::Head, {0.0f, degrees, 0.0f}); };
    // One-shot: 0 to 80 degrees over the clip, held after. Loop: 0 at 0, 80 at 0.5, back to 0 at 1.
    const auto shot = AnimClipBuilder("shot", 1.0f).pose(1.0f, turn(80.0f)).pose(0.0f, turn(0.0f)).build();
    // There is no key at 1.0. The fall back to 0 comes from treating the first key as the one that
    // follows the last across the wrap.
    const auto loop = AnimClipBuilder("loop", 1.0f).loop().pose(0.0f, turn(0.0f)).pose(0.5f, turn(80.0f)).build();
    struct Case {
        std::shared_ptr<const AnimClip> clip;
        float time;
        float headDegrees;
    };
    // The 20 degree cases need a turn at constant rate. A normalized linear mix of the two
    // quaternions would give about 19.4 degrees a quarter of the way, outside the tolerance. The
    // loop at 1.125 wraps to 0.125, a quarter of the way to its key at 0.5.
    const Case cases[] = {{shot, 0.25f, 20.0f}, {shot, 1.0f, 80.0f}, {shot, 3.0f, 80.0f},
                          {loop, 0.25f, 40.0f}, {loop, 0.75f, 40.0f}, {loop, 1.125f, 20.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip->name() << " at " << c.time);
        // First brings the time into the clip, wrapped for a loop and held at the end otherwise,
        // then samples there. Both calls need the same loop flag.
        const Pose p = c.clip->samplePose(c.clip->localTime(c.time, c.clip->loop()), c.clip->loop());
        EXPECT_NEAR(glm::degrees(glm::angle(p.rotation(Joint::Head))), c.headDegrees, 1e-2f);
        EXPECT_NEAR(glm::angle(p.rotation(Joint::Pelvis)), 0.0f, 1e-4f) << "unkeyed joints rest";
    }

    // Across a transition the controller's pose goes from one clip's to the other's by weight.
    anim.setGraph(AnimGraphBuilder("poses")
                      .trigger("Go")
                      .state("Rest", AnimClipBuilder("rest", 1.0f).loop().pose(0.0f, turn(0.0f)).build())
                      .state("Turned", AnimClipBuilder("turned", 1.0f).loop().pose(0.0f, turn(80.0f)).build())
                      .transition("Rest", "Turned").whenTrigger("Go").blend(0.25f)
                      .build());
    // The pose is available as soon as the graph is assigned, before a frame has run.
    EXPECT_NEAR(yawOf(Joint::Head), 0.0f, 1e-2f);
    anim.setTrigger("Go");
    // Two of the blend's four frames, so weight 0.5 between 0 and 80 degrees.
    step(2);
    EXPECT_NEAR(yawOf(Joint::Head), 40.0f, 1e-2f);
    step(2);
    EXPECT_NEAR(yawOf(Joint::Head), 80.0f, 1e-2f);
}

// Sets the left hand and the look-at while `reaching`, every IK pass.
class Reacher : public Behaviour {
public:
    // When false the behaviour still takes part in the pass but sets nothing, which is how a goal
    // lapses.
    bool reaching = true;
    int passes = 0;
    std::vector<int> layers;

protected:
    void onAnimatorIk(int layer) override
    {
        // Counted before the early return, so passes tells whether the call came at all, whether
        // or not goals were set.
        ++passes;
        layers.push_back(layer);
        if (!reaching)
            return;
        Animator& a = *object().get<Animator>();
        a.setIkPosition(IkGoal::LeftHand, {1.0f, 2.0f, 3.0f});
        a.setIkPositionWeight(IkGoal::LeftHand, 0.5f);
        // Above the valid range on purpose, to see it limited to 1.
        a.setIkRotationWeight(IkGoal::LeftHand, 2.0f);
        a.setLookAtPosition({0.0f, 1.5f, 4.0f});
        a.setLookAtWeight(0.3f);
    }
};

TEST_F(AnimMotionTest, IkGoalsLastOnePassAndComeFromEnabledBehaviours)
{
    anim.setGraph(AnimGraphBuilder("ik").state("Idle", clip("idle", 1.0f, true)).build());
    Reacher& reacher = figure.add<Reacher>();
    step();
    // One frame brings one pass, for layer 0.
    EXPECT_EQ(reacher.layers, (std::vector<int>{0}));
    const IkTarget& left = anim.ikTarget(IkGoal::LeftHand);
    expectNear(left.position, {1.0f, 2.0f, 3.0f});
    EXPECT_FLOAT_EQ(left.positionWeight, 0.5f);
    EXPECT_FLOAT_EQ(left.rotationWeight, 1.0f) << "weights are clamped";
    EXPECT_FLOAT_EQ(anim.ikTarget(IkGoal::RightHand).positionWeight, 0.0f);
    EXPECT_FLOAT_EQ(anim.lookAt().weight, 0.3f);

    // Only the setting stops; the behaviour stays enabled and gets its second pass in the next
    // frame.
    reacher.reaching = false;
    step();
    EXPECT_FLOAT_EQ(anim.ikTarget(IkGoal::LeftHand).positionWeight, 0.0f) << "goals not set again are released";
    EXPECT_FLOAT_EQ(anim.lookAt().weight, 0.0f);

    reacher.setEnabled(false);
    step();
    EXPECT_EQ(reacher.passes, 2) << "disabled behaviours get no IK pass";
    // Switched back on first, so that the disabled controller is the only reason left for a
    // missing pass.
    reacher.setEnabled(true);
    anim.setEnabled(false);
    step();
    EXPECT_EQ(reacher.passes, 2) << "nor do those of a disabled controller";
}

} // namespace
} // namespace tb::test
