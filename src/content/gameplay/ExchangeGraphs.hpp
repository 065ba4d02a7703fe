#pragma once

#include "content/gameplay/Kit.hpp"

#include <vector>

// The graphs the combo manager and the entry points give the combo doubles. Every walking
// state moves its double forward by root motion, so the exchanges that wait for a distance
// reach it on their own.
namespace tb::gameplay::exchange {

inline constexpr float kCloseInSpeed = 1.0f;  // metres per second, each double of a combo
inline constexpr float kApproachSpeed = 1.0f; // the round-end winner and the hammer carrier
inline constexpr float kTagWalkSpeed = 1.2f;  // tag calls

// One combo: the attacker's graph (closes in, strikes on "playerCombo") and the victim's
// (closes in, takes the move in its reaction state on "enemyCombo"). The victim's reaction
// clip is long enough for the combo hit and raises OnComboComplete just before its end.
struct Combo {
    const char* reactionState; // "JPBOM_Y", "FLANK_Y" or "HOLD_LALI_Y"
    float reactionSeconds;
    GraphPtr attacker;
    GraphPtr victim;
};
const std::vector<Combo>& combos();

// Hammer: the attacker picks it up on "hammerPick" (HammerPicking, HammerPicked), advances
// with it raised until a swing is chosen, then swings close ("hammerAttack" 1) or steps back
// ("MoveBack") or swings heavy at once ("hammerAttack" 2); each swing raises
// ReactionOnHammerHit with SmallHitVFX or LargeHitVFX. The victim reacts on "HammerReaction"
// and stays down on "LowReactionDown".
GraphPtr hammerAttacker();
GraphPtr hammerVictim();

// Chair, table or stair: the attacker lifts on "PickUp" (OnChairPickUp, ChairPicked), throws
// (InitializingObject) and ends the exchange (AnimationComplete); the victim falls on
// "IsChairHit".
GraphPtr objectAttacker();
GraphPtr objectVictim();

// Round end: the winner walks up to the loser, stops on "Idle", celebrates on "Win"; the
// loser slumps, and lies beaten on "Lose".
GraphPtr winner();
GraphPtr loser();

// Tag calls: the tagging-out double walks to its tag spot and reaches out on "IsReachNear";
// the partner's double walks in; the other side's double waits.
GraphPtr handTouch();
GraphPtr entryAfterHandTouch();
GraphPtr idleState();

// Entry walk: `entryRev` walks while "IsEnter" is set; `entry` steps in slowly all along, so
// the two meet at the target (the ropes set it just in front of the double that steps in, so
// the two walk at each other).
GraphPtr entry();
GraphPtr entryRev();

} // namespace tb::gameplay::exchange
