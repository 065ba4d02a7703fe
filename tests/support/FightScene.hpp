#pragma once

#include "fight/ControlSetUp.hpp"
#include "platform/Object.hpp"
#include "platform/Ref.hpp"
#include "platform/anim/AnimGraph.hpp"
#include "state/Keys.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

class AIControlInput;
class Animator;
class CameraRig;
class ComboManager;
class FKManage;
class HealthManagerAccordingLevel;
class HitReaction;
class LevelManager;
class LevelSelection;
class UI;
class User_Stats;
class VFXManager;
class World;

namespace test {

// What the menus store before a fight, and the few editor values a case varies.
struct FightSetup {
    int wrestlersPerSide = 2;
    int playerId = 0;   // "PlayerID"
    int opponent = 1;   // zero-based; stored as "Enemy1" = "E<opponent + 1>"
    int mode = modes::Medium;
    int level = 0;      // the mode's level number
    ControlSetUp scheme = ControlSetUp::Keyboard;
    int rounds = 1;       // NumberOfRounds
    int roundMinutes = 3; // PerRoundTime
    bool slowMotionKO = false;
};

// The fight scene "GamePlay" in small, loaded through the world's scene loading so that every
// object carries its editor values before anything wakes: the roster with every wrestler as
// fighter, combo double, companion and waiting figure; the combo manager with three combos and
// the round end (no weapon or object lies in this ring); the difficulty and effects managers;
// the match manager on "GameSettings" with its bars, texts and screens; the camera rig and the
// main camera; the panels and the on-screen controls.
//
// Fighters face each other 3 m apart on the x axis, the player's side at -1.5. Their graph
// (fighterGraph) walks by "Y" (forward, back) and "X" (side steps), punches and kicks by
// "Punch"/"Kick" with "Style" 0-1 or 2-4 choosing the variant, taunts while "PlayerTaunt" or
// "EnemyTaunt" is set, and reacts by "Hit" with "HitID" (4 floors the fighter: "Fall", then
// "GetUpSupine"). The attack clips raise SetDamage, HitReact and InitiationOfParticle and hold
// "Attacking" at 1; "Busy" covers the reactions and all but the tail of each attack. Impact
// clips: "hitLow1", "hitLow2", "hardHitBoom".
//
// The scene builder keeps the handles alive on its own: the world may outlive this object.
// One fight scene at a time in the process: its singletons are static.
class FightScene {
public:
    static constexpr std::string_view kSceneName = "GamePlay";
    // Editor values of every fighter.
    static constexpr float kReach = 1.2f;          // DistanceToReact, metres between centres
    static constexpr float kEngageDistance = 1.1f; // the opponent's DistanceToKeep
    static constexpr float kStartApart = 3.0f;   // metres between the two sides at the start
    static constexpr float kWalkSpeed = 1.0f;    // metres per second of the walk states
    static constexpr float kSideStepSpeed = 0.5f;

    // Writes the stored choices, adds the scene to the world's build and loads it at once.
    FightScene(World& world, FightSetup setup = {});

    struct Side {
        std::vector<Ref<Object>> fighters;
        std::vector<Ref<Object>> doubles;
        std::vector<Ref<Object>> companions;
        std::vector<Ref<Object>> waiting;
    };

    struct Handles {
        Side players;
        Side enemies;
        Ref<LevelManager> roster;
        Ref<ComboManager> combo;
        Ref<HealthManagerAccordingLevel> difficulty;
        Ref<VFXManager> vfx;
        Ref<FKManage> match;
        Ref<CameraRig> rig;
        Ref<Object> mainCamera;
        Ref<UI> ui;
        Ref<LevelSelection> levelSelection;
        Ref<Object> winPanel;
        Ref<Object> failPanel;
        Ref<Object> endScreen;
        Ref<Object> gameScreen;
        Ref<Object> mobileController;
        Ref<Object> fistTarget1;
        Ref<Object> fistTarget2;
    };

    const FightSetup& setup() const { return setup_; }
    const Handles& handles() const { return *handles_; }
    World& world() const { return *world_; }

    // The two wrestlers in play now, as the roster names them.
    Object& player() const;
    Object& opponent() const;
    Object& playerDouble() const;
    Object& opponentDouble() const;
    User_Stats& playerStats() const;
    User_Stats& opponentStats() const;
    HitReaction& playerHits() const;
    HitReaction& opponentHits() const;
    AIControlInput& opponentAi() const;
    Animator& playerAnim() const;
    Animator& opponentAnim() const;

    FKManage& match() const;
    ComboManager& combo() const;
    VFXManager& vfx() const;
    UI& ui() const;
    CameraRig& rig() const;
    Object& mainCamera() const;

    // Metres between the two fighters in play.
    float apart() const;

    // The fighters' graph and the main camera's, shared by every scene the kit builds.
    static std::shared_ptr<const AnimGraph> fighterGraph();
    static std::shared_ptr<const AnimGraph> cameraGraph();

    // The round bell's clip name, for tests that listen for it.
    static constexpr std::string_view kBell = "bell";

private:
    World* world_;
    FightSetup setup_;
    std::shared_ptr<Handles> handles_;
};

} // namespace test
} // namespace tb
