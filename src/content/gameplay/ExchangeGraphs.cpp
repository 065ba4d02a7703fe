/*
 * Builds the animation graphs for the paired exchanges between two wrestlers: combos, hammer,
 * thrown objects, round end, tag calls and the entry walks. Where two bodies act together, each
 * gets its own graph, and nothing here links the pair: they keep step through matching clip
 * lengths and through parameters set from outside. Parameters open the waiting states, exit times
 * chain the rest, and named events on the clips mark the moments the fight code acts on. The
 * builders are private; the functions at the end build each graph on first use and hand out that
 * same one afterwards.
 */
#include "content/gameplay/ExchangeGraphs.hpp"

#include "content/gameplay/Poses.hpp"
#include "platform/anim/AnimGraphBuilder.hpp"

#include <string>

namespace tb::gameplay::exchange {
namespace {

using namespace poses;

constexpr float kBlend = 0.15f;
constexpr float kReactionBlend = 0.2f;

ClipPtr stand(const std::string& name) { return loopClip(name, 1.2f, {stance(), stanceBreath()}); }
ClipPtr walk(const std::string& name, float speed)
{
    // One loop holds a left and a right stride, so a full two-step cycle takes 0.8 s whatever the
    // speed; a faster walk covers more ground per step, not more steps.
    return loopClip(name, 0.8f, {walkStride(Side::Left), walkStride(Side::Right)}, speed);
}
// Both keys are the same pose, so the body lies still for as long as the state lasts.
ClipPtr lying(const std::string& name) { return loopClip(name, 1.5f, {lyingOnBack(), lyingOnBack()}); }

// --- combos ---------------------------------------------------------------------------

// How one combo plays: the attacker's keys, the victim's keys, and when the blows land
// (fractions of the reaction's length).
struct ComboScript {
    // Names the victim's reaction state and clip, and with a suffix the attacker's clip; it is
    // also handed out in the Combo, so renaming it reaches beyond the graphs.
    const char* state;
    // Shared by the attacker's strike and the victim's reaction, which keeps the two clips equally
    // long.
    float seconds; // at 30 frames a second: 90, 84 and 78 frames, past the hit thresholds
    std::vector<Pose> attackerKeys;
    std::vector<Pose> victimKeys;
    // Fractions, not seconds: 0.2 in a 3.0 s combo is a blow at 0.6 s.
    float blows[2];
    // Also a fraction. In all three scripts it falls after both blows and before the taunt event
    // at 0.85.
    float slam;
};

GraphPtr comboAttacker(const ComboScript& c)
{
    AnimClipBuilder strike = posed(std::string(c.state) + "_attack", c.seconds, c.attackerKeys, false);
    for (float at : c.blows)
        strike.event(at * c.seconds, "soundEffects");
    // For JPBOM_Y the slam lands at 0.65 * 3.0 = 1.95 s and the taunt event at 2.55 s, while the
    // strike is still playing. The "Taunt" parameter is tested only in ComboDone, so raising it at
    // that event does not cut the strike short.
    strike.event(c.slam * c.seconds, "OnComboAttack").event(c.seconds * 0.85f, "Taunt");
    return AnimGraphBuilder(std::string("combo ") + c.state + " attacker")
        .boolParam("playerCombo")
        .intParam("Taunt")
        .state("CloseIn", walk("ComboCloseIn", kCloseInSpeed))
        .state("ComboStrike", strike.build())
        .state("ComboDone", stand("ComboDone"))
        .state("ComboTaunt", loopClip("ComboTaunt", 1.2f, {beatChest(), armsRaised()}))
        .transition("CloseIn", "ComboStrike").whenTrue("playerCombo").blend(kBlend)
        .transition("ComboStrike", "ComboDone").exitTime(1.0f).blend(kBlend)
        .transition("ComboDone", "ComboTaunt").whenGreater("Taunt", 0.5f).blend(kBlend)
        .build();
}

// The victim's half: it walks in at the attacker's speed, reacts once "enemyCombo" is set, then
// stays down, since no transition leaves ComboDown.
GraphPtr comboVictim(const ComboScript& c)
{
    AnimClipBuilder reaction = posed(c.state, c.seconds, c.victimKeys, false);
    // These two times are in seconds, not fractions: completion is placed 0.05 s before the clip's
    // end, at 2.95 s for a 3.0 s combo, ahead of the exit to ComboDown.
    reaction.event(0.1f, "PlayerLocate").event(c.seconds - 0.05f, "OnComboComplete");
    return AnimGraphBuilder(std::string("combo ") + c.state + " victim")
        .boolParam("enemyCombo")
        .state("CloseIn", walk("ComboCloseIn", kCloseInSpeed))
        .state(c.state, reaction.build())
        .state("ComboDown", lying("ComboDown"))
        .transition("CloseIn", c.state).whenTrue("enemyCombo").blend(kReactionBlend)
        .transition(c.state, "ComboDown").exitTime(1.0f).blend(kBlend)
        .build();
}

std::vector<Combo> buildCombos()
{
    const ComboScript scripts[] = {
        // A jumping body slam: grab, hoist, drop.
        {"JPBOM_Y", 3.0f, {grapple(), lift(), lift(), slam(), stance()},
         {stagger(), lift(), lift(), lyingOnBack(), lyingOnBack()}, {0.2f, 0.45f}, 0.65f},
        // A flank attack: body blows from the side, then a sweep.
        {"FLANK_Y", 2.8f, {hook(Side::Left), hook(Side::Right), lowKick(Side::Right), stance()},
         {bodyFold(), stagger(), lyingOnFront(), lyingOnFront()}, {0.15f, 0.4f}, 0.6f},
        // A hold and a lariat: clinch, release, clothesline.
        {"HOLD_LALI_Y", 2.6f, {grapple(), grapple(), straightPunch(Side::Right), stance()},
         {grapple(), headSnap(), lyingOnBack(), lyingOnBack()}, {0.3f, 0.55f}, 0.7f},
    };
    std::vector<Combo> all;
    // The combos keep the order of the scripts. The scripts themselves end with this call, but
    // their state names are string literals and outlive it.
    for (const ComboScript& c : scripts)
        all.push_back(Combo{c.state, c.seconds, comboAttacker(c), comboVictim(c)});
    return all;
}

// --- hammer ---------------------------------------------------------------------------

constexpr float kPickSeconds = 1.4f;
// Both pick-up events must stay inside the 1.4 s clip, with the picking before the picked.
constexpr float kHammerPickingAt = 0.6f;
constexpr float kHammerPickedAt = 1.2f;
constexpr float kStalkSpeed = 0.8f;   // metres per second while no swing is chosen
constexpr float kStepBackSeconds = 0.8f;
constexpr float kStepBackSpeed = 1.0f;
constexpr float kCloseSwingSeconds = 1.2f;
constexpr float kHeavySwingSeconds = 1.4f;
constexpr float kHeavyLunge = 0.6f;   // metres per second of the heavy swing

// Runs from the pick-up through an optional stalk or step back to one swing, then holds the
// hammer. "hammerAttack" chooses the swing: 1 is the close one, 2 the heavy one.
GraphPtr buildHammerAttacker()
{
    AnimGraphBuilder g("hammerAttack");
    g.boolParam("hammerPick").intParam("hammerAttack").boolParam("MoveBack");
    g.state("Ready", stand("HammerReady"));
    g.state("PickHammer", posed("PickHammer", kPickSeconds, {stance(), bendToPick(), carryOverhead()}, false)
                              .event(kHammerPickingAt, "HammerPicking")
                              .event(kHammerPickedAt, "HammerPicked")
                              .build());
    g.state("HammerStalk", loopClip("HammerStalk", 0.8f, {carryOverhead(), swingBack()}, kStalkSpeed));
    // The reaction and its effect share one moment, half of 1.2 s, so the blow and its flash come
    // at 0.6 s together.
    g.state("CloseSwing", posed("CloseSwing", kCloseSwingSeconds, {carryOverhead(), swingBack(), swingThrough(), stance()}, false)
                              .event(kCloseSwingSeconds * 0.5f, "ReactionOnHammerHit")
                              .event(kCloseSwingSeconds * 0.5f, "SmallHitVFX")
                              .build());
    // The negative speed moves the attacker backwards, about 0.8 m in 0.8 s; the heavy swing that
    // follows lunges about 0.84 m and makes up that ground.
    g.state("StepBack", onceClip("HammerStepBack", kStepBackSeconds, {carryOverhead(), swingBack()}, -kStepBackSpeed));
    // The repeated first key draws out the wind-up, and the hit comes later than in the close
    // swing: 0.6 * 1.4 = 0.84 s.
    g.state("HeavySwing", posed("HeavySwing", kHeavySwingSeconds, {swingBack(), swingBack(), swingThrough(), stance()}, false)
                              .rootMotion(kHeavyLunge)
                              .event(kHeavySwingSeconds * 0.6f, "ReactionOnHammerHit")
                              .event(kHeavySwingSeconds * 0.6f, "LargeHitVFX")
                              .build());
    g.state("HoldHammer", loopClip("HoldHammer", 1.2f, {carryOverhead(), stance()}));

    g.transition("Ready", "PickHammer").whenTrue("hammerPick").blend(kBlend);
    // A swing or step back can start from the pick-up as well as from the stalk, so a choice made
    // early need not wait for the stalk to begin.
    for (const char* from : {"PickHammer", "HammerStalk"}) {
        g.transition(from, "CloseSwing").whenEquals("hammerAttack", 1).blend(kBlend);
        g.transition(from, "HeavySwing").whenEquals("hammerAttack", 2).blend(kBlend);
        g.transition(from, "StepBack").whenTrue("MoveBack").blend(kBlend);
    }
    g.transition("PickHammer", "HammerStalk").exitTime(1.0f).blend(kBlend);
    // Stepping back commits to the heavy swing: this exit does not look at "hammerAttack".
    g.transition("StepBack", "HeavySwing").exitTime(1.0f).blend(kBlend);
    g.transition("CloseSwing", "HoldHammer").exitTime(1.0f).blend(kBlend);
    g.transition("HeavySwing", "HoldHammer").exitTime(1.0f).blend(kBlend);
    // Waiting here for "hammerPick" to clear keeps Ready from seeing it still set and playing the
    // pick-up again.
    g.transition("HoldHammer", "Ready").whenFalse("hammerPick").blend(kBlend);
    return g.build();
}

// Reaction 1 leaves the victim dazed on its feet or knees until "LowReactionDown" floors it;
// reaction 2 floors it directly. "HammerReaction" is read only in Brace, so a new value changes
// nothing once the victim is dazed.
GraphPtr buildHammerVictim()
{
    AnimGraphBuilder g("hammerAttackRev");
    g.intParam("HammerReaction").boolParam("LowReactionDown");
    g.state("Brace", loopClip("HammerBrace", 1.0f, {guard(), stance()}));
    g.state("HammerHitLight", onceClip("HammerHitLight", 1.0f, {headSnap(), stagger()}, -0.3f));
    g.state("Dazed", loopClip("HammerDazed", 1.2f, {stagger(), kneeling()}));
    // Drives the victim back about 0.8 * 1.4 = 1.1 m, against 0.3 m for the light hit.
    g.state("HammerHitHeavy", onceClip("HammerHitHeavy", 1.4f, {stagger(), lyingOnBack()}, -0.8f));
    g.state("Floored", lying("HammerFloored"));
    g.transition("Brace", "HammerHitLight").whenEquals("HammerReaction", 1).blend(kBlend);
    g.transition("Brace", "HammerHitHeavy").whenEquals("HammerReaction", 2).blend(kBlend);
    g.transition("HammerHitLight", "Dazed").exitTime(1.0f).blend(kBlend);
    g.transition("Dazed", "Floored").whenTrue("LowReactionDown").blend(kBlend);
    g.transition("HammerHitHeavy", "Floored").exitTime(1.0f).blend(kBlend);
    return g.build();
}

// --- chair, table, stair ----------------------------------------------------------------

constexpr float kLiftSeconds = 1.6f;
constexpr float kPickUpAt = 0.4f;
constexpr float kPickedAt = 1.2f;
constexpr float kThrowSeconds = 1.0f;
constexpr float kReleaseAt = 0.45f;
constexpr float kWatchSeconds = 2.5f; // the copy flies and strikes meanwhile
// Has to stay below the 2.5 s of the watching clip, or the completion event would lie past its
// end.
constexpr float kCompleteAt = 2.4f;

GraphPtr buildObjectAttacker()
{
    AnimGraphBuilder g("chairTableAttack");
    g.boolParam("PickUp");
    g.state("Ready", stand("ObjectReady"));
    g.state("Lift", posed("LiftObject", kLiftSeconds, {stance(), bendToPick(), carryOverhead()}, false)
                        .event(kPickUpAt, "OnChairPickUp")
                        .event(kPickedAt, "ChairPicked")
                        .build());
    g.state("Throw", posed("ThrowObject", kThrowSeconds, {carryOverhead(), throwRelease(), stance()}, false)
                         .event(kReleaseAt, "InitializingObject")
                         .build());
    g.state("Watch", posed("WatchThrow", kWatchSeconds, {stance(), pointAtCrowd(), stance()}, false)
                         .event(kCompleteAt, "AnimationComplete")
                         .build());
    g.state("Done", stand("ObjectDone"));
    g.transition("Ready", "Lift").whenTrue("PickUp").blend(kBlend);
    g.transition("Lift", "Throw").exitTime(1.0f).blend(kBlend);
    g.transition("Throw", "Watch").exitTime(1.0f).blend(kBlend);
    g.transition("Watch", "Done").exitTime(1.0f).blend(kBlend);
    return g.build();
}

GraphPtr buildObjectVictim()
{
    // The blend into the hit is a third of the usual one, so the victim snaps out of its brace on
    // impact.
    return AnimGraphBuilder("chairTableAttackRev")
        .boolParam("IsChairHit")
        .state("Brace", loopClip("ObjectBrace", 1.0f, {stance(), guard()}))
        .state("ChairHit", onceClip("ChairHit", 1.2f, {headSnap(), stagger(), lyingOnBack()}, -0.6f))
        .state("Floored", lying("ObjectFloored"))
        .transition("Brace", "ChairHit").whenTrue("IsChairHit").blend(0.05f)
        .transition("ChairHit", "Floored").exitTime(1.0f).blend(kBlend)
        .build();
}

// --- round end, tag calls, entry walk ------------------------------------------------------

GraphPtr buildWinner()
{
    // Win is reached only through Idle, so "Win" set during the approach has no effect until
    // "Idle" has stopped the walk.
    return AnimGraphBuilder("winner")
        .boolParam("Idle")
        .boolParam("Win")
        .state("Approach", walk("WinnerApproach", kApproachSpeed))
        .state("Idle", stand("WinnerIdle"))
        .state("Win", loopClip("WinnerCelebrate", 1.6f, {armsRaised(), beatChest(), armsRaised(), flex()}))
        .transition("Approach", "Idle").whenTrue("Idle").blend(kBlend)
        .transition("Idle", "Win").whenTrue("Win").blend(kBlend)
        .build();
}

// Beaten, the loser falls back from where it knelt and lies on its back, its whole body behind
// its place, so the winner who walked up to it stands clear of it.
constexpr float kFallenBack = 1.0f; // metres the pelvis lands behind the kneeling place

Pose fallenBack()
{
    Pose p = lyingOnBack();
    // Only the depth offset is replaced; the rest of the lying pose stays as it is.
    p.pelvisOffset.z = -kFallenBack;
    return p;
}

GraphPtr buildLoser()
{
    // The Lose clip is already lying down at both keys, so the fall itself is the 0.4 blend, which
    // carries the pelvis a metre back. Shortening it makes the fall abrupt.
    return AnimGraphBuilder("loser")
        .boolParam("Lose")
        .state("Slumped", loopClip("LoserSlumped", 1.5f, {kneeling(), bodyFold()}))
        .state("Lose", loopClip("LoserBeaten", 2.0f, {fallenBack(), fallenBack()}))
        .transition("Slumped", "Lose").whenTrue("Lose").blend(0.4f)
        .build();
}

GraphPtr buildHandTouch()
{
    // The reach is keyed twice, so the hand stays out for the tag before the wrestler settles on
    // the apron.
    return AnimGraphBuilder("HandTouch")
        .boolParam("IsReachNear")
        .state("WalkToCorner", walk("WalkToCorner", kTagWalkSpeed))
        .state("TagHand", onceClip("TagHand", 1.0f, {stance(), tagReach(), tagReach()}))
        .state("Apron", stand("TagApron"))
        .transition("WalkToCorner", "TagHand").whenTrue("IsReachNear").blend(kBlend)
        .transition("TagHand", "Apron").exitTime(1.0f).blend(kBlend)
        .build();
}

GraphPtr buildEntryAfterHandTouch()
{
    // A single looping walk with no way out: whoever plays it decides when the walk ends.
    return AnimGraphBuilder("EntryAfterHandTouch")
        .state("EnterRing", walk("EnterRing", kTagWalkSpeed))
        .build();
}

GraphPtr buildIdleState() { return AnimGraphBuilder("idleState").state("Wait", stand("TagWait")).build(); }

constexpr float kEntryWalkSpeed = 1.0f;
constexpr float kEntryStepInSpeed = 0.5f;

GraphPtr buildEntry()
{
    return AnimGraphBuilder("entry")
        .boolParam("IsEnter")
        .state("StepIn", walk("EntryStepIn", kEntryStepInSpeed))
        .build();
}

GraphPtr buildEntryRev()
{
    // "IsEnter" works both ways, so clearing it stops the walk and setting it again resumes it.
    return AnimGraphBuilder("entryRev")
        .boolParam("IsEnter")
        .state("Hold", stand("EntryHold"))
        .state("WalkIn", walk("EntryWalkIn", kEntryWalkSpeed))
        .transition("Hold", "WalkIn").whenTrue("IsEnter").blend(kBlend)
        .transition("WalkIn", "Hold").whenFalse("IsEnter").blend(kBlend)
        .build();
}

} // namespace

const std::vector<Combo>& combos()
{
    // Built once, on the first call, and never changed after, so references to its elements stay
    // valid while the program runs.
    static const std::vector<Combo> all = buildCombos();
    return all;
}

// Each use defines one public function with its own static graph, so repeated calls return the
// same graph instead of building another.
#define TB_SHARED_GRAPH(name, builder)            \
    GraphPtr name()                               \
    {                                             \
        static const GraphPtr graph = builder();  \
        return graph;                             \
    }

TB_SHARED_GRAPH(hammerAttacker, buildHammerAttacker)
TB_SHARED_GRAPH(hammerVictim, buildHammerVictim)
TB_SHARED_GRAPH(objectAttacker, buildObjectAttacker)
TB_SHARED_GRAPH(objectVictim, buildObjectVictim)
TB_SHARED_GRAPH(winner, buildWinner)
TB_SHARED_GRAPH(loser, buildLoser)
TB_SHARED_GRAPH(handTouch, buildHandTouch)
TB_SHARED_GRAPH(entryAfterHandTouch, buildEntryAfterHandTouch)
TB_SHARED_GRAPH(idleState, buildIdleState)
TB_SHARED_GRAPH(entry, buildEntry)
TB_SHARED_GRAPH(entryRev, buildEntryRev)

#undef TB_SHARED_GRAPH

} // namespace tb::gameplay::exchange
