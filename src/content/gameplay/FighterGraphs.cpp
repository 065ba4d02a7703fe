#include "content/gameplay/FighterGraphs.hpp"

#include "content/gameplay/Poses.hpp"
#include "platform/anim/AnimGraphBuilder.hpp"

#include <map>
#include <string>
#include <utility>

namespace tb::gameplay {
namespace {

using namespace poses;

// One attack: its clip, when it connects, how hard, and the reaction and limb it names.
struct AttackMove {
    const char* state;
    bool kick;
    int style;         // "Style"
    float seconds;     // clip length
    float contact;     // seconds into the clip
    float damage;      // SetDamage
    int hitId;         // HitReact
    const char* limb;  // InitiationOfParticle
};

constexpr float kBlend = 0.1f;         // seconds of the stance's and walks' blends
constexpr float kHitBlend = 0.05f;     // reactions cut in fast
constexpr float kGuardBlend = 0.06f;   // the guard snaps up
constexpr float kStickDeadZone = 0.5f; // "X" and "Y" beyond this walk
constexpr float kWalkTurnRate = 90.0f; // degrees per second of a curving walk: a quarter circle of 0.64 m
constexpr float kStyleHalfWidth = 0.5f;
constexpr float kBusyTail = 0.8f;      // share of an attack after which the opponent may decide again
constexpr float kFloorHitId = 3.5f;    // "HitID" above this floors the fighter
constexpr float kProneHitId = 4.5f;    // and above this it lands face down

// Damage is the blow's strength before the attacker's health/stamina balance scales it.
constexpr AttackMove kAttacks[] = {
    {"Jab", false, 0, 0.5f, 0.2f, 4.0f, 1, "LeftHand"},
    {"Cross", false, 1, 0.6f, 0.25f, 5.0f, 1, "RightHand"},
    {"Hook", false, 2, 0.65f, 0.3f, 6.0f, 2, "LeftHand"},
    {"Uppercut", false, 3, 0.7f, 0.32f, 7.0f, 3, "RightHand"},
    {"Chop", false, 4, 0.8f, 0.4f, 7.0f, 4, "RightHand"},
    {"FrontKick", true, 0, 0.7f, 0.3f, 6.0f, 2, "RightLeg"},
    {"SideKick", true, 1, 0.75f, 0.35f, 6.5f, 3, "LeftLeg"},
    {"RoundKick", true, 2, 0.8f, 0.4f, 7.0f, 4, "RightLeg"},
    {"LowKick", true, 3, 0.6f, 0.28f, 5.0f, 1, "LeftLeg"},
    {"DropKick", true, 4, 1.0f, 0.5f, 8.0f, 5, "RightLeg"},
};

struct StrikeKeys {
    Pose chamber;
    Pose contact;
};

StrikeKeys keysOf(const AttackMove& a)
{
    const std::string s = a.state;
    if (s == "Jab") return {punchChamber(Side::Left), straightPunch(Side::Left)};
    if (s == "Cross") return {punchChamber(Side::Right), straightPunch(Side::Right)};
    if (s == "Hook") return {punchChamber(Side::Left), hook(Side::Left)};
    if (s == "Uppercut") return {punchChamber(Side::Right), uppercut(Side::Right)};
    if (s == "Chop") return {overheadChop(true), overheadChop(false)};
    if (s == "FrontKick") return {kickChamber(Side::Right), frontKick(Side::Right)};
    if (s == "SideKick") return {kickChamber(Side::Left), sideKick(Side::Left)};
    if (s == "RoundKick") return {kickChamber(Side::Right), roundKick(Side::Right)};
    if (s == "LowKick") return {kickChamber(Side::Left), lowKick(Side::Left)};
    return {kickChamber(Side::Right), dropKickAir()};
}

std::vector<AnimCurveKey> held(float seconds, float value = 1.0f) { return {{0.0f, value}, {seconds, value}}; }

ClipPtr attackClip(const AttackMove& a, float power)
{
    const StrikeKeys keys = keysOf(a);
    AnimClipBuilder clip(a.state, a.seconds);
    clip.frameRate(kClipFrameRate);
    clip.pose(0.0f, stance()).pose(a.contact * 0.6f, keys.chamber).pose(a.contact, keys.contact);
    clip.pose(a.contact + 0.1f, keys.contact).pose(a.seconds, stance());
    clip.event(0.05f, a.kick ? "SwashSFX" : "SwishSFX")
        .event(a.contact * 0.5f, "SetDamage", OpArg::ofFloat(a.damage * power))
        .event(a.contact, "HitReact", OpArg::ofInt(a.hitId))
        .event(a.contact + 1.0f / kClipFrameRate, "InitiationOfParticle", OpArg::ofString(a.limb))
        .curve("Attacking", held(a.seconds))
        .curve("Busy", {{0.0f, 1.0f}, {a.seconds * kBusyTail, 1.0f}, {a.seconds * (kBusyTail + 0.05f), 0.0f}});
    if (std::string(a.state) == "DropKick")
        clip.rootMotion(0.6f); // the leap carries the kicker in
    return clip.build();
}

// A clip of a reaction, a fall, a get-up, a taunt or an intro: busy throughout.
ClipPtr busyClip(const std::string& name, float seconds, const std::vector<Pose>& keys, float forward = 0.0f,
                 const char* sound = nullptr, float soundAt = 0.0f)
{
    AnimClipBuilder clip = posed(name, seconds, keys, false);
    clip.curve("Busy", held(seconds));
    if (forward != 0.0f)
        clip.rootMotion(forward);
    if (sound)
        clip.event(soundAt, sound);
    return clip.build();
}

ClipPtr turningWalk(const std::string& name, float yawDegreesPerSecond)
{
    const bool left = yawDegreesPerSecond < 0.0f;
    return posed(name, 0.8f, {walkStride(left ? Side::Left : Side::Right), walkStride(left ? Side::Right : Side::Left)}, true)
        .rootMotion(kWalkSpeed, 0.0f, yawDegreesPerSecond)
        .build();
}

struct Reaction {
    const char* state;
    float hitIdMin; // "HitID" in (min, max]
    float hitIdMax;
};
constexpr Reaction kReactions[] = {
    {"HitHead", 0.0f, 1.5f},
    {"HitBody", 1.5f, 2.5f},
    {"HitStagger", 2.5f, kFloorHitId},
};

// A clip that every build plays alike (all but the attacks, whose blows carry the build's
// power): made for the first fighter's graph and shared by the rest, so the first fight's
// load makes each once. One clip a call site: each `make` is a lambda of its own.
template <class Make>
ClipPtr shared(Make make)
{
    static const ClipPtr clip = make();
    return clip;
}

GraphPtr build(Prowess prowess)
{
    AnimGraphBuilder g("fighter");
    const float pace = prowess.pace;
    g.floatParam("X").floatParam("Y").floatParam("Style").floatParam("HitID");
    g.floatParam("Attacking").floatParam("Busy");
    g.boolParam("Punch").boolParam("Kick").boolParam("Dodge").boolParam("Block").boolParam("Dodging");
    g.trigger("Hit").trigger("Reset").trigger("Intro").trigger("Intro2");
    g.intParam("PlayerTaunt").intParam("EnemyTaunt");

    g.state("Locomotion", shared([] { return loopClip("Stance", 1.2f, {stance(), stanceBreath()}); }));
    g.state("WalkForward", shared([] { return loopClip("WalkForward", 0.8f, {walkStride(Side::Left), walkStride(Side::Right)}, kWalkSpeed); }));
    g.state("WalkBack", shared([] { return loopClip("WalkBack", 0.9f, {walkStride(Side::Right), walkStride(Side::Left)}, -kBackStepSpeed); }));
    g.state("StepLeft", shared([] { return loopClip("StepLeft", 0.6f, {sideStep(true), sideStep(false)}, 0.0f, -kSideStepSpeed); }));
    g.state("StepRight", shared([] { return loopClip("StepRight", 0.6f, {sideStep(true), sideStep(false)}, 0.0f, kSideStepSpeed); }));
    // Walking on with a side held curves the walk that way: how a fighter that the keys
    // drive turns to face the opponent.
    g.state("WalkTurnLeft", shared([] { return turningWalk("WalkTurnLeft", -kWalkTurnRate); }));
    g.state("WalkTurnRight", shared([] { return turningWalk("WalkTurnRight", kWalkTurnRate); }));
    g.state("Block", shared([] { return loopClip("Block", 1.0f, {guard(), guard()}); }));
    g.state("Slip", shared([] { return loopClip("Slip", 1.0f, {slip(), slip()}); }));
    const char* taunts[] = {"Taunt1", "Taunt2", "Taunt3"};
    g.state(taunts[0], shared([] { return posed("BeatChest", 1.0f, {beatChest(), stance()}, true).curve("Busy", held(1.0f)).build(); }));
    g.state(taunts[1], shared([] { return posed("PointAtCrowd", 1.2f, {pointAtCrowd(), flex()}, true).curve("Busy", held(1.2f)).build(); }));
    g.state(taunts[2], shared([] { return posed("ArmsRaised", 1.4f, {armsRaised(), beatChest()}, true).curve("Busy", held(1.4f)).build(); }));
    g.state("Intro", shared([] { return busyClip("IntroFlex", 2.0f, {stance(), flex(), flex(), stance()}); }));
    g.state("Intro2", shared([] { return busyClip("IntroPoint", 2.0f, {stance(), pointAtCrowd(), armsRaised(), stance()}); }));
    for (const AttackMove& a : kAttacks)
        g.state(a.state, attackClip(a, prowess.power), pace);
    g.state("HitHead", shared([] { return busyClip("HitHead", 0.5f, {headSnap(), stance()}, -0.6f, "PainSFX1", 0.02f); }), pace);
    g.state("HitBody", shared([] { return busyClip("HitBody", 0.6f, {bodyFold(), stance()}, -0.5f, "PainSFX2", 0.02f); }), pace);
    g.state("HitStagger", shared([] { return busyClip("HitStagger", 0.8f, {stagger(), slip(), stance()}, -0.7f, "PainSFX2", 0.02f); }), pace);
    // The fall includes the time on the mat: a fighter down cannot be hit until it is up.
    g.state("Fall", shared([] { return busyClip("Fall", 1.6f, {stagger(), lyingOnBack(), lyingOnBack()}, -0.6f, "PainSFX3", 0.05f); }), pace);
    g.state("GetUpSupine", shared([] { return busyClip("GetUpSupine", 1.2f, {lyingOnBack(), kneeling(), stance()}, 0.0f, "GetUpSFX", 0.3f); }), pace);
    g.state("GetUpProne", shared([] { return busyClip("GetUpProne", 1.3f, {lyingOnFront(), pushUp(), kneeling(), stance()}, 0.0f, "GetUpSFX", 0.3f); }), pace);

    // Reactions cut into anything; "Reset" calls the fighter back to the stance.
    g.fromAnyState("Fall").whenTrigger("Hit").whenGreater("HitID", kFloorHitId).blend(kHitBlend);
    for (const Reaction& r : kReactions)
        g.fromAnyState(r.state)
            .whenTrigger("Hit")
            .whenGreater("HitID", r.hitIdMin)
            .whenLess("HitID", r.hitIdMax)
            .canTransitionToSelf()
            .blend(kHitBlend);
    g.fromAnyState("Locomotion").whenTrigger("Reset").canTransitionToSelf().blend(kBlend);

    // From the stance, a walk or a taunt: attacks first, then the intros, the guard and the walks.
    const char* walks[] = {"WalkForward", "WalkBack", "StepLeft", "StepRight", "WalkTurnLeft", "WalkTurnRight"};
    const char* standing[] = {"Locomotion", walks[0], walks[1], walks[2], walks[3], walks[4], walks[5],
                              taunts[0], taunts[1], taunts[2]};
    for (const char* from : standing)
        for (const AttackMove& a : kAttacks)
            g.transition(from, a.state)
                .whenTrue(a.kick ? "Kick" : "Punch")
                .whenGreater("Style", static_cast<float>(a.style) - kStyleHalfWidth)
                .whenLess("Style", static_cast<float>(a.style) + kStyleHalfWidth)
                .blend(kBlend);
    g.transition("Locomotion", "Intro").whenTrigger("Intro").blend(kBlend);
    g.transition("Locomotion", "Intro2").whenTrigger("Intro2").blend(kBlend);
    // The guard goes up from the stance or on the move, and down to the stance.
    g.transition("Locomotion", "Block").whenTrue("Block").blend(kGuardBlend);
    for (const char* from : walks)
        g.transition(from, "Block").whenTrue("Block").blend(kGuardBlend);
    g.transition("Block", "Locomotion").whenFalse("Block").blend(kBlend);
    // The player's dodge shows as the guard does: a lean away from his blows while held.
    g.transition("Locomotion", "Slip").whenTrue("Dodging").blend(kGuardBlend);
    for (const char* from : walks)
        g.transition(from, "Slip").whenTrue("Dodging").blend(kGuardBlend);
    g.transition("Slip", "Locomotion").whenFalse("Dodging").blend(kBlend);
    g.transition("Locomotion", "WalkBack").whenLess("Y", -kStickDeadZone).blend(kBlend);
    g.transition("Locomotion", "WalkTurnLeft").whenGreater("Y", kStickDeadZone).whenLess("X", -kStickDeadZone).blend(kBlend);
    g.transition("Locomotion", "WalkTurnRight").whenGreater("Y", kStickDeadZone).whenGreater("X", kStickDeadZone).blend(kBlend);
    g.transition("Locomotion", "WalkForward").whenGreater("Y", kStickDeadZone).blend(kBlend);
    g.transition("Locomotion", "StepLeft").whenLess("X", -kStickDeadZone).blend(kBlend);
    g.transition("Locomotion", "StepRight").whenGreater("X", kStickDeadZone).blend(kBlend);
    g.transition("WalkForward", "Locomotion").whenLess("Y", kStickDeadZone).blend(kBlend);
    g.transition("WalkForward", "WalkTurnLeft").whenLess("X", -kStickDeadZone).blend(kBlend);
    g.transition("WalkForward", "WalkTurnRight").whenGreater("X", kStickDeadZone).blend(kBlend);
    g.transition("StepLeft", "WalkTurnLeft").whenGreater("Y", kStickDeadZone).blend(kBlend);
    g.transition("StepRight", "WalkTurnRight").whenGreater("Y", kStickDeadZone).blend(kBlend);
    g.transition("WalkTurnLeft", "Locomotion").whenLess("Y", kStickDeadZone).blend(kBlend);
    g.transition("WalkTurnRight", "Locomotion").whenLess("Y", kStickDeadZone).blend(kBlend);
    g.transition("WalkTurnLeft", "WalkForward").whenGreater("X", -kStickDeadZone).blend(kBlend);
    g.transition("WalkTurnRight", "WalkForward").whenLess("X", kStickDeadZone).blend(kBlend);
    g.transition("WalkBack", "Locomotion").whenGreater("Y", -kStickDeadZone).blend(kBlend);
    g.transition("StepLeft", "Locomotion").whenGreater("X", -kStickDeadZone).blend(kBlend);
    g.transition("StepRight", "Locomotion").whenLess("X", kStickDeadZone).blend(kBlend);
    for (int k = 0; k < 3; ++k) {
        g.transition("Locomotion", taunts[k]).whenEquals("PlayerTaunt", k + 1).blend(kBlend);
        g.transition("Locomotion", taunts[k]).whenEquals("EnemyTaunt", k + 1).blend(kBlend);
        g.transition(taunts[k], "Locomotion").whenLess("PlayerTaunt", 0.5f).whenLess("EnemyTaunt", 0.5f).blend(kBlend);
    }

    for (const AttackMove& a : kAttacks)
        g.transition(a.state, "Locomotion").exitTime(1.0f).blend(kBlend);
    for (const Reaction& r : kReactions)
        g.transition(r.state, "Locomotion").exitTime(1.0f).blend(kBlend);
    g.transition("Intro", "Locomotion").exitTime(1.0f).blend(kBlend);
    g.transition("Intro2", "Locomotion").exitTime(1.0f).blend(kBlend);
    g.transition("Fall", "GetUpSupine").exitTime(1.0f).whenLess("HitID", kProneHitId).blend(kBlend);
    g.transition("Fall", "GetUpProne").exitTime(1.0f).whenGreater("HitID", kProneHitId).blend(kBlend);
    g.transition("GetUpSupine", "Locomotion").exitTime(1.0f).blend(kBlend);
    g.transition("GetUpProne", "Locomotion").exitTime(1.0f).blend(kBlend);
    return g.build();
}

} // namespace

GraphPtr fighterGraph(Prowess prowess)
{
    // One graph per build, shared by every scene that asks again.
    static std::map<std::pair<float, float>, GraphPtr> graphs;
    GraphPtr& graph = graphs[{prowess.power, prowess.pace}];
    if (!graph)
        graph = build(prowess);
    return graph;
}

} // namespace tb::gameplay
