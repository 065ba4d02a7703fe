#pragma once

#include "content/gameplay/Kit.hpp"

namespace tb::gameplay {

// Tuning of the fighters' movement that the arena layout depends on.
inline constexpr float kWalkSpeed = 1.0f;      // metres per second forward
inline constexpr float kBackStepSpeed = 0.8f;  // metres per second backward
inline constexpr float kSideStepSpeed = 0.5f;  // metres per second to either side

// The graph every fighter plays (both sides, all wrestlers).
//
// Locomotion by "Y" (forward above 0.5, back below -0.5) and "X" (side steps), idle in
// "Locomotion"; forward with a side held curves the walk that way at 90 degrees a second
// ("WalkTurnLeft", "WalkTurnRight"): how a fighter on the keys turns. "Punch" or "Kick" with
// "Style" 0..4 choose one of five punches (Jab, Cross, Hook, Uppercut, Chop) or five kicks
// (FrontKick, SideKick, RoundKick, LowKick, DropKick); each raises SetDamage, HitReact at the
// frame of contact and InitiationOfParticle just after, with a swing sound, and holds
// "Attacking" at 1. "Hit" with "HitID" picks the reaction: 1 head, 2 body, 3 stagger, 4 "Fall"
// then "GetUpSupine", 5 "Fall" then "GetUpProne". Taunts on "PlayerTaunt" / "EnemyTaunt"
// 1..3; "Intro" and "Intro2" strut; "Block" raises the guard from the stance or any walk;
// "Reset" returns to the stance. "Busy" is 1 through everything but the stance, the walks,
// the guard and the tail of each attack, so the opponent decides only when it could act.
//
// An opponent fights to its build: `Prowess` scales the strength of its blows and the pace of
// its attacks, reactions and get-ups (1 and 1 is the player's wrestler).
struct Prowess {
    float power = 1.0f; // factor on every blow's SetDamage
    float pace = 1.0f;  // factor on the playback of the attacks, reactions and get-ups
};
GraphPtr fighterGraph(Prowess prowess = {});

} // namespace tb::gameplay
