#pragma once

#include "platform/Object.hpp"
#include "platform/Scene.hpp"
#include "platform/anim/AnimGraph.hpp"
#include "platform/anim/AnimGraphBuilder.hpp"
#include "platform/anim/Animator.hpp"

#include <memory>
#include <string>

namespace tb {
class CameraRig;
class ComboManager;
class HitReaction;
class LevelManager;
class RagdollController;
class User_StateModifier;
class User_Stats;
} // namespace tb

namespace tb::test {

// The fight's cast in miniature: a roster with one wrestler a side, each as a fighter and a
// combo double, the combo manager, and the fight camera rig that both fighters shake.
//
//   player  "Player", tag "Player", at the origin facing +z
//   enemy   "Enemy", tag "Enemy", `spacing` ahead of it on +z, facing the player
//
// Each fighter carries Animator (with `fighterGraph`), User_Stats, HitReaction, a ragdoll
// with User_StateModifier, its tracker points and its four limb points. The doubles
// ("comboPlayer", "comboEnemy") carry an Animator without a graph and start inactive; the
// combo manager has `roundEndGraph` as its winner and loser graphs and nothing else of the
// scene's; the roster's companions are "PlayerSelector" and "E1". Editor values are the defaults; tests
// change what they need before the first tick, when every start step runs.
class FighterRig {
public:
    struct Fighter {
        Object* object = nullptr;
        Animator* anim = nullptr;
        User_Stats* stats = nullptr;
        HitReaction* hit = nullptr;
        RagdollController* ragdoll = nullptr;
        User_StateModifier* stateModifier = nullptr;
        Object* double_ = nullptr;
        Object* rightHand = nullptr;
        Object* leftHand = nullptr;
        Object* rightFoot = nullptr;
        Object* leftFoot = nullptr;
    };

    explicit FighterRig(Scene& scene, float spacing = 1.0f);

    // Puts the enemy `distance` ahead of the player, the two facing each other.
    void standApart(float distance);

    // The fighters' graph, or its builder to extend before building. States (clip seconds):
    //   "Locomotion"  looping idle, the entry state
    //   "Punch" 0.8   on "Punch": SetDamage(4) 0.2, HitReact(1) 0.3, InitiationOfParticle("RightHand") 0.35
    //   "Kick"  1.0   on "Kick":  SetDamage(6) 0.3, HitReact(2) 0.4, InitiationOfParticle("RightLeg") 0.45
    //   "Hit1" / "Hit2" 0.5  on the trigger "Hit" with "HitID" 1 / 2
    //   "Fall" 0.6    on "Hit" with "HitID" 3 or more, then "GetUpSupine" 1.0 (HitID below 3.5)
    //                 or "GetUpProne" 1.0 (HitID 3.5 or more), then back to "Locomotion"
    // "Attacking" is 1 through the first 0.7 s of "Punch" and 0.9 s of "Kick", falling to 0 at
    // the clip's end, and 0 elsewhere; "Busy" is 1 through every state but "Locomotion".
    // Also: "X", "Y", "Style" (float), "Dodge" (bool), "PlayerTaunt", "EnemyTaunt" (int),
    // "Reset", "Intro", "Intro2" (triggers), which select nothing.
    static AnimGraphBuilder fighterGraphBuilder();
    static std::shared_ptr<const AnimGraph> fighterGraph();
    // The combo manager's `winner` and `loser`: stands until "Idle", then "Win" or "Lose";
    // it does not move the doubles, which meet only if they were swapped in less than 1 apart.
    static std::shared_ptr<const AnimGraph> roundEndGraph();

    Scene& scene;
    Object* rosterObject = nullptr;
    LevelManager* roster = nullptr;
    Object* comboObject = nullptr;
    ComboManager* combo = nullptr;
    Object* cameraRigObject = nullptr; // both fighters' UserCam
    CameraRig* cameraRig = nullptr;
    Fighter player;
    Fighter enemy;

private:
    Fighter makeFighter(const std::string& name, const std::string& tag, const std::shared_ptr<const AnimGraph>& graph);
};

} // namespace tb::test
