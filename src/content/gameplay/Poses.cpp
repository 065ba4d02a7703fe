/*
 * Builds the key poses of a jointed figure from angles given in body terms, such as how far a limb
 * goes forward or out and how far an elbow or knee bends. Each pose function starts with a fresh
 * Body, chains setters on it and returns it, converted to a Pose. Each setter writes joints or an
 * offset of its own, so the order within a chain does not change the result. What a chain leaves
 * unset keeps the value a fresh Body gives it. No state is shared between poses, but many pairs
 * work as the start and end of one movement, so their numbers belong together.
 */
#include "content/gameplay/Poses.hpp"

#include "content/FigureProportions.hpp"

namespace tb::gameplay::poses {
namespace {

// A positive rotation about x swings a hanging limb backward, about z toward +x.
constexpr float kLyingPelvisHeight = 0.15f; // metres from the mat to the pelvis of a figure lying flat

Joint upper(Side s) { return s == Side::Left ? Joint::LeftUpperArm : Joint::RightUpperArm; }
Joint fore(Side s) { return s == Side::Left ? Joint::LeftForearm : Joint::RightForearm; }
Joint thigh(Side s) { return s == Side::Left ? Joint::LeftThigh : Joint::RightThigh; }
Joint shin(Side s) { return s == Side::Left ? Joint::LeftShin : Joint::RightShin; }
// Left limbs lie toward -x and right ones toward +x. Multiplying by this sign lets callers give
// one positive angle that moves either limb away from the body.
float outward(Side s) { return s == Side::Left ? -1.0f : 1.0f; }
Side other(Side s) { return s == Side::Left ? Side::Right : Side::Left; }

} // namespace

// Splits each angle evenly between Spine and Chest so that the torso curves instead of folding at
// one joint. A twist of 30 puts 15 degrees on each, and the two add up along the torso.
Body& Body::lean(float forwardDegrees, float twistDegrees, float sideDegrees)
{
    pose_.setEuler(Joint::Spine, {-forwardDegrees * 0.5f, twistDegrees * 0.5f, sideDegrees * 0.5f});
    pose_.setEuler(Joint::Chest, {-forwardDegrees * 0.5f, twistDegrees * 0.5f, sideDegrees * 0.5f});
    return *this;
}

Body& Body::head(float nodDegrees, float turnDegrees)
{
    pose_.setEuler(Joint::Head, {-nodDegrees, turnDegrees, 0.0f});
    return *this;
}

// Forward and elbow angles are negated because a hanging limb swings forward on a negative x
// rotation. The elbow angle is relative to the upper arm: arm(side, 70, 5, 140) carries the
// forearm about 210 degrees from hanging, past upright and back toward the head. A negative
// forward angle puts the arm behind the body.
Body& Body::arm(Side side, float forwardDegrees, float outDegrees, float elbowDegrees)
{
    pose_.setEuler(upper(side), {-forwardDegrees, 0.0f, outward(side) * outDegrees});
    pose_.setEuler(fore(side), {-elbowDegrees, 0.0f, 0.0f});
    return *this;
}

// The knee angle keeps its sign, unlike the elbow's, because a shin folds backward. Thigh and knee
// therefore cancel: 90 forward with a knee of 90 leaves the shin hanging straight down, as in
// seated().
Body& Body::leg(Side side, float forwardDegrees, float outDegrees, float kneeDegrees)
{
    pose_.setEuler(thigh(side), {-forwardDegrees, 0.0f, outward(side) * outDegrees});
    pose_.setEuler(shin(side), {kneeDegrees, 0.0f, 0.0f});
    return *this;
}

// Turns the pelvis itself, while lean() bends only the torso above it. The lying poses depend on
// this to bring the whole figure level: -90 puts it on its back and 90 on its front.
Body& Body::tilt(float forwardDegrees, float sideDegrees)
{
    pose_.setEuler(Joint::Pelvis, {forwardDegrees, 0.0f, sideDegrees});
    return *this;
}

// Positive metres lower the pelvis, and a negative value lifts it, as dropKickAir() does with
// -0.2. The height is set, not added to, so the last call in a chain wins. Nothing here works out
// where the feet end up, so a change to the leg angles usually needs a matching change of drop.
Body& Body::drop(float metres)
{
    pose_.pelvisOffset.y = -metres;
    return *this;
}

Pose stance()
{
    return Body()
        .lean(12.0f, 10.0f)
        .head(-5.0f)
        .arm(Side::Left, 45.0f, 15.0f, 110.0f)
        .arm(Side::Right, 35.0f, 15.0f, 120.0f)
        .leg(Side::Left, 18.0f, 8.0f, 25.0f)
        .leg(Side::Right, -10.0f, 8.0f, 20.0f)
        .drop(0.05f);
}

// Stays within 5 degrees of stance() at every joint and 0.03 m lower at the pelvis, so moving
// between the two looks like breathing. Change them together, or the difference grows into a
// visible jerk.
Pose stanceBreath()
{
    return Body()
        .lean(15.0f, 8.0f)
        .head(-3.0f)
        .arm(Side::Left, 40.0f, 18.0f, 115.0f)
        .arm(Side::Right, 32.0f, 18.0f, 125.0f)
        .leg(Side::Left, 20.0f, 8.0f, 30.0f)
        .leg(Side::Right, -8.0f, 8.0f, 25.0f)
        .drop(0.08f);
}

// Only the legs and the sign of the twist depend on the leading side. The arms stay up in a
// fighting position, so calling this for each side gives the two opposite strides of a walk.
Pose walkStride(Side leading)
{
    return Body()
        .lean(12.0f, leading == Side::Left ? 6.0f : -6.0f)
        .arm(Side::Left, 40.0f, 15.0f, 110.0f)
        .arm(Side::Right, 35.0f, 15.0f, 120.0f)
        .leg(leading, 28.0f, 5.0f, 10.0f)
        .leg(other(leading), -18.0f, 5.0f, 35.0f)
        .drop(0.06f);
}

Pose sideStep(bool wide)
{
    // The angle applies to each leg, so the legs stand 44 degrees apart when wide and 12 when not.
    // Spread legs reach less far down, which is why the wide form also drops the pelvis further.
    const float spread = wide ? 22.0f : 6.0f;
    return Body()
        .lean(10.0f)
        .arm(Side::Left, 40.0f, 15.0f, 110.0f)
        .arm(Side::Right, 35.0f, 15.0f, 120.0f)
        .leg(Side::Left, 5.0f, spread, 20.0f)
        .leg(Side::Right, 5.0f, spread, 20.0f)
        .drop(wide ? 0.1f : 0.05f);
}

Pose guard()
{
    return Body()
        .lean(20.0f)
        .head(15.0f)
        .arm(Side::Left, 70.0f, 5.0f, 140.0f)
        .arm(Side::Right, 70.0f, 5.0f, 140.0f)
        .leg(Side::Left, 15.0f, 10.0f, 30.0f)
        .leg(Side::Right, -5.0f, 10.0f, 30.0f)
        .drop(0.1f);
}

Pose slip()
{
    return Body()
        .lean(-10.0f, -25.0f, 20.0f)
        .head(10.0f, -20.0f)
        .arm(Side::Left, 50.0f, 20.0f, 120.0f)
        .arm(Side::Right, 50.0f, 20.0f, 120.0f)
        .leg(Side::Left, -15.0f, 15.0f, 35.0f)
        .leg(Side::Right, 10.0f, 10.0f, 20.0f)
        .drop(0.15f);
}

// The twist has the opposite sign to that of straightPunch() for the same hand. For the right hand
// it goes from -20 to 30, so the torso turns 50 degrees through the blow while the elbow opens
// from 130 to 5.
Pose punchChamber(Side hand)
{
    return Body()
        .lean(8.0f, hand == Side::Right ? -20.0f : 20.0f)
        .arm(hand, 20.0f, 20.0f, 130.0f)
        .arm(other(hand), 45.0f, 15.0f, 110.0f)
        .leg(Side::Left, 18.0f, 8.0f, 25.0f)
        .leg(Side::Right, -10.0f, 8.0f, 20.0f)
        .drop(0.06f);
}

Pose straightPunch(Side hand)
{
    return Body()
        .lean(18.0f, hand == Side::Right ? 30.0f : -30.0f)
        .arm(hand, 88.0f, 5.0f, 5.0f)
        .arm(other(hand), 45.0f, 15.0f, 120.0f)
        .leg(Side::Left, 25.0f, 8.0f, 30.0f)
        .leg(Side::Right, -15.0f, 8.0f, 10.0f)
        .drop(0.08f);
}

// The upper arm goes 70 degrees out with the elbow kept at 90, so the blow comes round from the
// side. The 45 degree twist is larger than the straight punch's 30.
Pose hook(Side hand)
{
    return Body()
        .lean(15.0f, hand == Side::Right ? 45.0f : -45.0f)
        .arm(hand, 80.0f, 70.0f, 90.0f)
        .arm(other(hand), 45.0f, 15.0f, 120.0f)
        .leg(Side::Left, 20.0f, 10.0f, 30.0f)
        .leg(Side::Right, -10.0f, 10.0f, 25.0f)
        .drop(0.1f);
}

// The upper arm rises well past horizontal, to 150 degrees. Nearly straight knees go with a drop
// of zero, since legs this straight need the pelvis at its full height.
Pose uppercut(Side hand)
{
    return Body()
        .lean(-5.0f, hand == Side::Right ? 25.0f : -25.0f)
        .head(-15.0f)
        .arm(hand, 150.0f, 10.0f, 80.0f)
        .arm(other(hand), 40.0f, 15.0f, 120.0f)
        .leg(Side::Left, 10.0f, 8.0f, 10.0f)
        .leg(Side::Right, -5.0f, 8.0f, 5.0f)
        .drop(0.0f);
}

// Gives both ends of the chop. The left arm and the legs are the same in each, so only the torso,
// head, right arm and pelvis height move; the right upper arm comes down 110 degrees, from 170 to
// 60.
Pose overheadChop(bool raised)
{
    Body b;
    b.lean(raised ? -10.0f : 30.0f).head(raised ? -20.0f : 10.0f);
    b.arm(Side::Right, raised ? 170.0f : 60.0f, 10.0f, raised ? 40.0f : 5.0f);
    b.arm(Side::Left, 40.0f, 20.0f, 100.0f);
    b.leg(Side::Left, 20.0f, 8.0f, 25.0f).leg(Side::Right, -10.0f, 8.0f, 20.0f);
    return b.drop(raised ? 0.0f : 0.12f);
}

// The thigh is already near its final height here. Going on to frontKick() raises it only from 80
// to 95 degrees, while the knee opens from 110 to 5, so the shin does most of the kick.
Pose kickChamber(Side foot)
{
    return Body()
        .lean(-8.0f)
        .arm(Side::Left, 45.0f, 25.0f, 110.0f)
        .arm(Side::Right, 45.0f, 25.0f, 110.0f)
        .leg(foot, 80.0f, 5.0f, 110.0f)
        .leg(other(foot), 0.0f, 5.0f, 10.0f)
        .drop(0.02f);
}

Pose frontKick(Side foot)
{
    return Body()
        .lean(-18.0f)
        .arm(Side::Left, 40.0f, 30.0f, 100.0f)
        .arm(Side::Right, 40.0f, 30.0f, 100.0f)
        .leg(foot, 95.0f, 0.0f, 5.0f)
        .leg(other(foot), 0.0f, 5.0f, 15.0f)
        .drop(0.03f);
}

Pose sideKick(Side foot)
{
    return Body()
        .lean(10.0f, foot == Side::Right ? -60.0f : 60.0f, foot == Side::Right ? -25.0f : 25.0f)
        .arm(Side::Left, 30.0f, 40.0f, 90.0f)
        .arm(Side::Right, 30.0f, 40.0f, 90.0f)
        .leg(foot, 40.0f, 80.0f, 5.0f)
        .leg(other(foot), 0.0f, 5.0f, 20.0f)
        .drop(0.05f);
}

// For the same foot the twist is opposite in sign to sideKick()'s: 50 against -60 for the right.
// The sideways lean keeps the same sign in both.
Pose roundKick(Side foot)
{
    return Body()
        .lean(0.0f, foot == Side::Right ? 50.0f : -50.0f, foot == Side::Right ? -20.0f : 20.0f)
        .arm(Side::Left, 30.0f, 60.0f, 60.0f)
        .arm(Side::Right, 30.0f, 60.0f, 60.0f)
        .leg(foot, 70.0f, 60.0f, 15.0f)
        .leg(other(foot), 0.0f, 5.0f, 15.0f)
        .drop(0.04f);
}

Pose lowKick(Side foot)
{
    return Body()
        .lean(15.0f, foot == Side::Right ? 30.0f : -30.0f)
        .arm(Side::Left, 45.0f, 15.0f, 110.0f)
        .arm(Side::Right, 45.0f, 15.0f, 110.0f)
        .leg(foot, 35.0f, 40.0f, 10.0f)
        .leg(other(foot), 5.0f, 5.0f, 30.0f)
        .drop(0.12f);
}

// Both legs shoot forward together while the arms trail behind the body. The negative drop lifts
// the pelvis 0.2 m, as neither foot is on the mat.
Pose dropKickAir()
{
    return Body()
        .tilt(-70.0f)
        .lean(-10.0f)
        .arm(Side::Left, -30.0f, 40.0f, 20.0f)
        .arm(Side::Right, -30.0f, 40.0f, 20.0f)
        .leg(Side::Left, 80.0f, 5.0f, 5.0f)
        .leg(Side::Right, 80.0f, 5.0f, 5.0f)
        .drop(-0.2f);
}

// The left leg is behind and the right one ahead, the reverse of stance(), so a blend from the
// stance also shifts the feet.
Pose headSnap()
{
    return Body()
        .lean(-25.0f, 15.0f)
        .head(-35.0f, 20.0f)
        .arm(Side::Left, 20.0f, 35.0f, 60.0f)
        .arm(Side::Right, 20.0f, 35.0f, 60.0f)
        .leg(Side::Left, -10.0f, 8.0f, 20.0f)
        .leg(Side::Right, 15.0f, 8.0f, 25.0f)
        .drop(0.05f);
}

Pose bodyFold()
{
    return Body()
        .lean(50.0f)
        .head(20.0f)
        .arm(Side::Left, 40.0f, 5.0f, 120.0f)
        .arm(Side::Right, 40.0f, 5.0f, 120.0f)
        .leg(Side::Left, 25.0f, 8.0f, 45.0f)
        .leg(Side::Right, 10.0f, 8.0f, 40.0f)
        .drop(0.2f);
}

Pose stagger()
{
    return Body()
        .lean(-15.0f, -30.0f, 15.0f)
        .head(-10.0f, 30.0f)
        .arm(Side::Left, 10.0f, 60.0f, 30.0f)
        .arm(Side::Right, 30.0f, 50.0f, 40.0f)
        .leg(Side::Left, -20.0f, 15.0f, 30.0f)
        .leg(Side::Right, 25.0f, 10.0f, 20.0f)
        .drop(0.12f);
}

// The drop is the standing pelvis height less the lying one, so the pelvis ends 0.15 m above the
// mat whatever figure::kPelvisHeight is.
Pose lyingOnBack()
{
    return Body()
        .tilt(-90.0f)
        .head(10.0f)
        .arm(Side::Left, 0.0f, 70.0f, 10.0f)
        .arm(Side::Right, 0.0f, 60.0f, 20.0f)
        .leg(Side::Left, 5.0f, 15.0f, 10.0f)
        .leg(Side::Right, 15.0f, 10.0f, 30.0f)
        .drop(figure::kPelvisHeight - kLyingPelvisHeight);
}

// The head is turned 60 degrees aside so that the face does not point straight into the mat. The
// drop is worked out as in lyingOnBack() and should stay equal to it.
Pose lyingOnFront()
{
    return Body()
        .tilt(90.0f)
        .head(-20.0f, 60.0f)
        .arm(Side::Left, 150.0f, 30.0f, 30.0f)
        .arm(Side::Right, 20.0f, 20.0f, 10.0f)
        .leg(Side::Left, 0.0f, 10.0f, 5.0f)
        .leg(Side::Right, 0.0f, 15.0f, 40.0f)
        .drop(figure::kPelvisHeight - kLyingPelvisHeight);
}

// The left thigh is level with its shin upright, so that foot is planted. The right shin ends
// about 105 degrees behind hanging, 5 from the thigh and 100 from the knee, so that leg rests on
// its knee.
Pose kneeling()
{
    return Body()
        .lean(25.0f)
        .head(25.0f)
        .arm(Side::Left, 20.0f, 10.0f, 20.0f)
        .arm(Side::Right, 20.0f, 10.0f, 20.0f)
        .leg(Side::Left, 90.0f, 10.0f, 90.0f)
        .leg(Side::Right, -5.0f, 10.0f, 100.0f)
        .drop(0.45f);
}

Pose pushUp()
{
    return Body()
        .tilt(45.0f)
        .lean(10.0f)
        .arm(Side::Left, 80.0f, 10.0f, 10.0f)
        .arm(Side::Right, 80.0f, 10.0f, 10.0f)
        .leg(Side::Left, 60.0f, 10.0f, 100.0f)
        .leg(Side::Right, 10.0f, 10.0f, 60.0f)
        .drop(0.55f);
}

Pose flex()
{
    return Body()
        .lean(-5.0f)
        .head(-10.0f)
        .arm(Side::Left, 0.0f, 90.0f, 110.0f)
        .arm(Side::Right, 0.0f, 90.0f, 110.0f)
        .leg(Side::Left, 0.0f, 15.0f, 5.0f)
        .leg(Side::Right, 0.0f, 15.0f, 5.0f);
}

Pose pointAtCrowd()
{
    return Body()
        .lean(0.0f, 30.0f)
        .head(-15.0f, 30.0f)
        .arm(Side::Right, 150.0f, 20.0f, 0.0f)
        .arm(Side::Left, 0.0f, 20.0f, 90.0f)
        .leg(Side::Left, 10.0f, 10.0f, 10.0f)
        .leg(Side::Right, -5.0f, 10.0f, 5.0f);
}

Pose beatChest()
{
    return Body()
        .lean(-10.0f)
        .head(-25.0f)
        .arm(Side::Left, 60.0f, 20.0f, 150.0f)
        .arm(Side::Right, 60.0f, 20.0f, 150.0f)
        .leg(Side::Left, 5.0f, 20.0f, 15.0f)
        .leg(Side::Right, 5.0f, 20.0f, 15.0f)
        .drop(0.05f);
}

Pose armsRaised()
{
    return Body()
        .lean(-10.0f)
        .head(-25.0f)
        .arm(Side::Left, 170.0f, 20.0f, 10.0f)
        .arm(Side::Right, 170.0f, 20.0f, 10.0f)
        .leg(Side::Left, 0.0f, 12.0f, 0.0f)
        .leg(Side::Right, 0.0f, 12.0f, 0.0f);
}

Pose danceLeft()
{
    return Body()
        .lean(5.0f, -20.0f, -15.0f)
        .head(-10.0f, -20.0f)
        .arm(Side::Left, 120.0f, 40.0f, 30.0f)
        .arm(Side::Right, 30.0f, 30.0f, 120.0f)
        .leg(Side::Left, 20.0f, 20.0f, 30.0f)
        .leg(Side::Right, 0.0f, 10.0f, 10.0f)
        .drop(0.08f);
}

// The mirror image of danceLeft(): twist, side lean and head turn change sign, and the limb angles
// swap sides. Change both together to keep the dance even.
Pose danceRight()
{
    return Body()
        .lean(5.0f, 20.0f, 15.0f)
        .head(-10.0f, 20.0f)
        .arm(Side::Right, 120.0f, 40.0f, 30.0f)
        .arm(Side::Left, 30.0f, 30.0f, 120.0f)
        .leg(Side::Right, 20.0f, 20.0f, 30.0f)
        .leg(Side::Left, 0.0f, 10.0f, 10.0f)
        .drop(0.08f);
}

Pose clap(bool together)
{
    // Zero brings the arms parallel in front of the chest; 35 opens each one outward by that much,
    // 70 degrees between them.
    const float spread = together ? 0.0f : 35.0f;
    return Body()
        .lean(5.0f)
        .arm(Side::Left, 70.0f, spread, 60.0f)
        .arm(Side::Right, 70.0f, spread, 60.0f)
        .leg(Side::Left, 0.0f, 8.0f, 0.0f)
        .leg(Side::Right, 0.0f, 8.0f, 0.0f);
}

Pose seated()
{
    return Body()
        .lean(10.0f)
        .arm(Side::Left, 30.0f, 10.0f, 60.0f)
        .arm(Side::Right, 30.0f, 10.0f, 60.0f)
        .leg(Side::Left, 90.0f, 8.0f, 90.0f)
        .leg(Side::Right, 90.0f, 8.0f, 90.0f)
        .drop(0.45f);
}

Pose grapple()
{
    return Body()
        .lean(25.0f)
        .head(10.0f)
        .arm(Side::Left, 95.0f, 25.0f, 30.0f)
        .arm(Side::Right, 95.0f, 25.0f, 30.0f)
        .leg(Side::Left, 25.0f, 12.0f, 30.0f)
        .leg(Side::Right, -15.0f, 12.0f, 20.0f)
        .drop(0.1f);
}

Pose lift()
{
    return Body()
        .lean(-15.0f)
        .head(-30.0f)
        .arm(Side::Left, 170.0f, 25.0f, 20.0f)
        .arm(Side::Right, 170.0f, 25.0f, 20.0f)
        .leg(Side::Left, 10.0f, 18.0f, 15.0f)
        .leg(Side::Right, 10.0f, 18.0f, 15.0f)
        .drop(0.05f);
}

Pose slam()
{
    return Body()
        .lean(55.0f)
        .head(30.0f)
        .arm(Side::Left, 110.0f, 20.0f, 20.0f)
        .arm(Side::Right, 110.0f, 20.0f, 20.0f)
        .leg(Side::Left, 70.0f, 15.0f, 80.0f)
        .leg(Side::Right, 20.0f, 15.0f, 70.0f)
        .drop(0.4f);
}

// The upper arms at 165 degrees and elbows at 30 bring the forearms to about 195, just past
// upright, which keeps the hands above the head.
Pose carryOverhead()
{
    return Body()
        .lean(-8.0f)
        .head(-20.0f)
        .arm(Side::Left, 165.0f, 30.0f, 30.0f)
        .arm(Side::Right, 165.0f, 30.0f, 30.0f)
        .leg(Side::Left, 10.0f, 12.0f, 15.0f)
        .leg(Side::Right, -5.0f, 12.0f, 10.0f);
}

Pose bendToPick()
{
    return Body()
        .lean(70.0f)
        .head(20.0f)
        .arm(Side::Left, 80.0f, 15.0f, 10.0f)
        .arm(Side::Right, 80.0f, 15.0f, 10.0f)
        .leg(Side::Left, 50.0f, 12.0f, 70.0f)
        .leg(Side::Right, 30.0f, 12.0f, 60.0f)
        .drop(0.3f);
}

// Leads into swingThrough(): the arms come down almost together, the right by 90 degrees and the
// left by 85, while the twist goes from -40 to 25. Changing one arm alone would pull the hands
// apart during the swing.
Pose swingBack()
{
    return Body()
        .lean(-15.0f, -40.0f)
        .head(-10.0f)
        .arm(Side::Right, 160.0f, 30.0f, 60.0f)
        .arm(Side::Left, 150.0f, 10.0f, 60.0f)
        .leg(Side::Left, 20.0f, 10.0f, 20.0f)
        .leg(Side::Right, -15.0f, 10.0f, 15.0f);
}

Pose swingThrough()
{
    return Body()
        .lean(40.0f, 25.0f)
        .head(15.0f)
        .arm(Side::Right, 70.0f, 5.0f, 5.0f)
        .arm(Side::Left, 65.0f, 5.0f, 10.0f)
        .leg(Side::Left, 35.0f, 10.0f, 40.0f)
        .leg(Side::Right, -20.0f, 10.0f, 15.0f)
        .drop(0.15f);
}

Pose throwRelease()
{
    return Body()
        .lean(30.0f)
        .head(5.0f)
        .arm(Side::Left, 110.0f, 15.0f, 5.0f)
        .arm(Side::Right, 110.0f, 15.0f, 5.0f)
        .leg(Side::Left, 35.0f, 10.0f, 30.0f)
        .leg(Side::Right, -20.0f, 10.0f, 10.0f)
        .drop(0.08f);
}

Pose tagReach()
{
    return Body()
        .lean(20.0f, -20.0f)
        .head(0.0f, -30.0f)
        .arm(Side::Right, 100.0f, 30.0f, 0.0f)
        .arm(Side::Left, 30.0f, 20.0f, 60.0f)
        .leg(Side::Left, 10.0f, 10.0f, 20.0f)
        .leg(Side::Right, 0.0f, 10.0f, 10.0f);
}

// Swapping the leading side exchanges the legs and leaves the arms as they are. The pelvis height
// is not set, so the pose itself does not raise the figure from one step to the next.
Pose climb(Side leading)
{
    return Body()
        .lean(20.0f)
        .arm(Side::Left, 60.0f, 20.0f, 50.0f)
        .arm(Side::Right, 60.0f, 20.0f, 50.0f)
        .leg(leading, 70.0f, 8.0f, 80.0f)
        .leg(other(leading), -5.0f, 8.0f, 10.0f);
}

} // namespace tb::gameplay::poses
