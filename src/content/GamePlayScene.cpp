#include "content/GamePlayScene.hpp"

#include "ambience/SelfDestruct.hpp"
#include "combo/ComboManager.hpp"
#include "content/gameplay/Arena.hpp"
#include "content/gameplay/Cameras.hpp"
#include "content/gameplay/ExchangeGraphs.hpp"
#include "content/gameplay/Panels.hpp"
#include "content/gameplay/Presentation.hpp"
#include "content/gameplay/Sounds.hpp"
#include "content/gameplay/Stage.hpp"
#include "content/gameplay/Wrestlers.hpp"
#include "fight/ControlSetUp.hpp"
#include "fight/FKManage.hpp"
#include "fight/HealthManagerAccordingLevel.hpp"
#include "fight/VFXManager.hpp"
#include "platform/Scene.hpp"
#include "platform/World.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "state/LevelManager.hpp"

#include <string>

namespace tb {
namespace {

using namespace gameplay;

// The match manager's editor values.
constexpr int kNumberOfRounds = 1;
constexpr int kPerRoundMinutes = 3;
constexpr bool kIntroAct = true;      // the fighters strut as the fight is shown
constexpr bool kCinematicStart = true; // three intro shots before the bell
// The first bell waits for the intro's three shots (6 s) to end, so the round opens on the
// fight's own framing with the bars shown.
constexpr float kFirstBellSeconds = 7.0f;
constexpr bool kOfflineReward = true;  // the bell rings again for the player's win
// Where the fighters' left hands reach for the fist-bump, either side of the ring's middle.
constexpr glm::vec3 kFistTarget1{-0.25f, 1.3f, 0.0f};
constexpr glm::vec3 kFistTarget2{0.25f, 1.3f, 0.0f};

// Difficulty values that stand where the level tables have none.
constexpr float kDelayTime = 2.0f;
constexpr float kComboPower = 6.0f;
constexpr float kHammerPower = 8.0f;
constexpr int kCoins = 100;

// Hit effects: a short burst for each blow, a longer one for combo impacts.
constexpr int kBurstParticles = 14;
constexpr float kBurstLifetime = 0.4f;
constexpr float kImpactSeconds = 2.0f; // copied ground impacts remove themselves after this

void buildMatch(Stage& stage)
{
    Scene& scene = stage.scene;
    Object& settings = scene.create("GameSettings", stage.gameplay);
    settings.setTag(std::string(FKManage::kTag));
    FKManage& match = settings.add<FKManage>();
    match.ControlScheme = controlSchemeFor(scene.world().input());
    match.IntroAct = kIntroAct;
    match.CinemeticStart = kCinematicStart;
    match.WaitTimer = kFirstBellSeconds;
    match.OfflineReward = kOfflineReward;
    match.NumberOfRounds = kNumberOfRounds;
    match.PerRoundTime = kPerRoundMinutes;
    match.MatchStarted = true;
    match.StartingBell = fightSounds().bell;
    for (int i = 0; i < wrestlerCount(); ++i)
        match.RingNames.push_back(ringName(i));
    Object& fists = scene.create("FistBump", stage.gameplay);
    fists.transform().setPosition({0.0f, layout::kMatHeight, 0.0f});
    Object& fist1 = scene.create("fistTarget1", &fists);
    fist1.transform().setLocalPosition(kFistTarget1);
    Object& fist2 = scene.create("fistTarget2", &fists);
    fist2.transform().setLocalPosition(kFistTarget2);
    match.fistTarget1 = fist1;
    match.fistTarget2 = fist2;
    stage.match = &match;

    HealthManagerAccordingLevel& difficulty = scene.create("HealthManager", stage.gameplay).add<HealthManagerAccordingLevel>();
    difficulty.delayTime = kDelayTime;
    difficulty.comboPowerLess = kComboPower;
    difficulty.hammerPowerLess = kHammerPower;
    difficulty.coins = kCoins;
    stage.difficulty = &difficulty;
}

void buildExchanges(Stage& stage)
{
    Object& holder = stage.scene.create("ComboManager", stage.gameplay);
    holder.add<AudioSource>(); // plays the hammer's pain cry
    ComboManager& combo = holder.add<ComboManager>();
    for (const exchange::Combo& c : exchange::combos()) {
        combo.comboPlayersAnimator.push_back(c.attacker);
        combo.comboEnemiesAnimator.push_back(c.victim);
    }
    combo.hammerAttack = exchange::hammerAttacker();
    combo.hammerAttackRev = exchange::hammerVictim();
    combo.hammerPain = fightSounds().hammerPain;
    combo.chairTableAttack = exchange::objectAttacker();
    combo.chairTableAttackRev = exchange::objectVictim();
    combo.winner = exchange::winner();
    combo.loser = exchange::loser();
    combo.HandTouch = exchange::handTouch();
    combo.EntryAfterHandTouch = exchange::entryAfterHandTouch();
    combo.idleState = exchange::idleState();
    combo.entry = exchange::entry();
    combo.entryRev = exchange::entryRev();
    stage.combo = &combo;
}

Object& effect(Scene& scene, Object& parent, const char* name)
{
    Object& e = scene.create(name, &parent);
    ParticleSystem& burst = e.add<ParticleSystem>();
    burst.burst = kBurstParticles;
    burst.lifetime = kBurstLifetime;
    e.setActive(false);
    return e;
}

// A template copied where it strikes: it plays as it is shown and removes itself.
Object& impact(Scene& scene, Object& parent, const char* name)
{
    Object& e = effect(scene, parent, name);
    e.get<ParticleSystem>()->playOnEnable = true;
    e.add<SelfDestruct>().selfdestruct_in = kImpactSeconds;
    return e;
}

void buildEffects(Stage& stage)
{
    Scene& scene = stage.scene;
    Object& holder = scene.create("VFXManager", stage.gameplay);
    holder.add<AudioSource>();
    VFXManager& vfx = holder.add<VFXManager>();
    vfx.punch_VFX = effect(scene, holder, "punch_VFX");
    vfx.kick_VFX = effect(scene, holder, "kick_VFX");
    vfx.combo1_VFX = effect(scene, holder, "combo1_VFX");
    vfx.combo2_VFX = effect(scene, holder, "combo2_VFX");
    vfx.combo3_VFX = effect(scene, holder, "combo3_VFX");
    vfx.comboEffects = {impact(scene, holder, "GroundDust"), impact(scene, holder, "GroundSparks")};
    vfx.groundHitSound = fightSounds().groundHit;
    vfx.hitSound = fightSounds().comboHit;
    vfx.c_Attack = impact(scene, holder, "c_Attack");
    stage.vfx = &vfx;
}

} // namespace

void buildGamePlay(Scene& scene)
{
    Stage stage(scene);
    // The fight's root stays hidden through the line-up and the entry; showing it wakes the
    // roster first (it resolves the indices before any other start step reads them).
    Object& gameplay = scene.create("GamePlay");
    gameplay.setActive(false);
    stage.gameplay = &gameplay;
    stage.roster = &scene.create("LevelManager", &gameplay).add<LevelManager>();

    buildMatch(stage);
    buildExchanges(stage);
    buildEffects(stage);
    buildArena(stage);
    buildCameras(stage);
    buildWrestlers(stage);
    buildPanels(stage);
    buildPresentation(stage);
}

} // namespace tb
