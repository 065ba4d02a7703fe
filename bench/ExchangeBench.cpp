/*
 * Times one world tick in two situations: while a combo is being played and while a thrown chair
 * is in the air. Both benchmarks build a fresh Arena, tick it once and click the same combo
 * button; whether the chair on the ground is active decides between combo and throw. They then
 * tick untimed until the wanted situation holds, and only after that enter the timed loop. The
 * animation graphs are cut down so that the situation lasts. After the loop each run checks that
 * it still holds and that the log has no content errors, and otherwise reports itself as failed.
 */
#include "combo/ComboManager.hpp"
#include "combo/OnComboEnemy.hpp"
#include "fight/ChairTarget.hpp"
#include "fight/User_Stats.hpp"
#include "platform/World.hpp"
#include "platform/anim/AnimClipBuilder.hpp"
#include "platform/anim/AnimGraphBuilder.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/ui/Button.hpp"
#include "state/LevelManager.hpp"
#include "weapons/ChairTableAttackManager.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kApart = 3.0f;        // metres between the fighters at the start
constexpr int kFlightFrames = 60;     // a thrown copy is launched anew after this many frames
const glm::vec3 kFarAim{0.0f, 1.0f, 200.0f}; // out of a copy's reach within one flight

// The clip loops and has no root motion, so a state that uses it can last indefinitely without
// moving its object.
std::shared_ptr<const tb::AnimClip> still(const std::string& name)
{
    return tb::AnimClipBuilder(name, 1.0f).loop().build();
}

std::shared_ptr<const tb::AnimClip> walk(const std::string& name)
{
    return tb::AnimClipBuilder(name, 1.0f).loop().rootMotion(1.0f).build();
}

// A combo whose strike goes on for as long as the benchmark runs.
tb::GraphRef comboGraph(const char* name, const char* meet)
{
    // Only the bool named by meet leads out of CloseIn, and no transition leaves Strike. Attacker
    // and victim differ in that name, playerCombo or enemyCombo.
    return tb::AnimGraphBuilder(name)
        .boolParam(meet).intParam("Taunt")
        .state("CloseIn", walk("CloseIn"))
        .state("Strike", still("Strike"))
        .transition("CloseIn", "Strike").whenTrue(meet)
        .build();
}

// The attacker lifts and throws at once, then holds its pose.
tb::GraphRef throwGraph()
{
    // The three events fall inside the 0.6 second clip, at about frames 6, 18 and 30 of the state
    // at 60 ticks a second. Their order is the order of the throw: pick up, picked, launch. Hold
    // has neither events nor a way out, so the graph launches only one chair, and later launches
    // have to be made by hand.
    return tb::AnimGraphBuilder("chairTableAttack")
        .boolParam("PickUp")
        .state("Stand", still("Stand"))
        .state("Throw", tb::AnimClipBuilder("Throw", 0.6f)
                            .event(0.1f, "OnChairPickUp")
                            .event(0.3f, "ChairPicked")
                            .event(0.5f, "InitializingObject")
                            .build())
        .state("Hold", still("Hold"))
        .transition("Stand", "Throw").whenTrue("PickUp")
        .transition("Throw", "Hold").exitTime(1.0f)
        .build();
}

// One looping state and no transitions: the parameters are declared, but changing them cannot move
// a fighter out of Locomotion.
tb::GraphRef fighterGraph()
{
    return tb::AnimGraphBuilder("fighter")
        .floatParam("X").floatParam("Y").floatParam("Style")
        .boolParam("Dodge").boolParam("Punch").boolParam("Kick").boolParam("Block").boolParam("Dodging")
        .intParam("PlayerTaunt").intParam("EnemyTaunt")
        .state("Locomotion", still("Idle"))
        .build();
}

// The fight scene's cast for one exchange: a roster of one wrestler a side as fighter and
// double (the doubles carry their combo, object and target behaviours), the combo manager
// with its controls, camera pivot and the chair.
struct Arena {
    // The world owns the objects that the pointers below refer to, so they are good only as long
    // as this arena and those objects live.
    tb::World world;
    tb::ComboManager* combo = nullptr;
    tb::Object* playerDouble = nullptr;
    tb::ChairTableAttackManager* thrower = nullptr;
    tb::Object* chair = nullptr;

    Arena()
    {
        // Both are static and outlast a single arena, while every benchmark run builds a new one.
        // They are cleared before the new manager and roster are added, so nothing from the
        // previous world is carried over.
        tb::ComboManager::cm_Instance.reset();
        tb::LevelManager::level_Manager.reset();
        tb::Scene& s = world.scene();
        tb::LevelManager& roster = s.create("Roster").add<tb::LevelManager>();

        tb::Object& comboObject = s.create("ComboManager");
        combo = &comboObject.add<tb::ComboManager>();
        combo->comboPlayersAnimator = {comboGraph("combo_attacker", "playerCombo")};
        combo->comboEnemiesAnimator = {comboGraph("combo_victim", "enemyCombo")};
        combo->chairTableAttack = throwGraph();
        combo->chairTableAttackRev = tb::AnimGraphBuilder("chairTableAttackRev").state("Stand", still("Stand")).build();

        tb::Object& pivot = s.create("CameraPivot");
        pivot.add<tb::Animator>().setGraph(
            tb::AnimGraphBuilder("pivot").intParam("Zoom", 1).state("Hold", still("Hold")).build());
        combo->cameraPivot = pivot;
        tb::Object& button = s.create("ComboButton");
        button.add<tb::Button>();
        combo->playerComboButton = button;
        combo->fillButton = s.create("FillButton");
        combo->playerAttackButton = s.create("ObjectAttackButton");
        tb::Object& hammerButton = s.create("HammerButton");
        hammerButton.setActive(false);
        combo->hammerAttackButton = hammerButton;
        chair = &s.create("Chair");
        // The chair lies 0.6 from the player, who stands at the origin, while the stair, table and
        // hammer lie about 28 away (20 along x and 20 along z). That leaves the chair as the only
        // object at hand.
        chair->transform().setPosition({0.6f, 0.0f, 0.0f});
        combo->chairOnGround = *chair;
        combo->stairOnGround = farAway(s, "Stair");
        combo->tableOnGround = farAway(s, "Table");
        combo->hammerOnGround = farAway(s, "Hammer");

        // Both sides' throwing behaviours share this one object as their chair to throw. It stays
        // inactive itself, and without gravity on its body.
        tb::Object& flying = s.create("ThrownChair");
        flying.setTag("Chair");
        flying.add<tb::Collider>().asBox(glm::vec3(0.3f));
        tb::Rigidbody& body = flying.add<tb::Rigidbody>();
        body.useGravity = false;
        flying.setActive(false);
        tb::Object& aim = s.create("FarAim");
        aim.transform().setPosition(kFarAim);

        // The first pass builds the player at z = 0, the second the enemy at z = 3, turned by 180
        // degrees. Each pass adds one fighter, one double and one companion to its side's lists,
        // so the same index fits all three.
        for (bool playerSide : {true, false}) {
            const char* tag = playerSide ? "Player" : "Enemy";
            tb::Object& fighter = s.create(std::string(tag) + " Fighter");
            fighter.setTag(tag);
            fighter.transform().setPosition({0.0f, 0.0f, playerSide ? 0.0f : kApart});
            fighter.transform().setEulerAngles({0.0f, playerSide ? 0.0f : 180.0f, 0.0f});
            fighter.add<tb::Animator>().setGraph(fighterGraph());
            fighter.add<tb::User_Stats>().DistanceToStay = 0.0f;

            tb::Object& twin = s.create(std::string(tag) + " Double");
            twin.setTag(tag);
            twin.add<tb::Animator>();
            twin.add<tb::OnComboEnemy>();
            tb::ChairTableAttackManager& objects = twin.add<tb::ChairTableAttackManager>();
            tb::Object& held = s.create(std::string(tag) + " Chair2", &twin);
            objects.Chair1 = s.create(std::string(tag) + " Chair1", &twin);
            objects.Chair2 = held;
            objects.throwingObjChair = flying;
            twin.add<tb::ChairTarget>().chairTarget = aim;
            tb::Object& companion = s.create(playerSide ? "PlayerSelector" : "E1");

            (playerSide ? roster.players : roster.enemy).emplace_back(fighter);
            (playerSide ? roster.comboPlayers : roster.comboEnemy).emplace_back(twin);
            (playerSide ? roster.playerSelector : roster.enemySelector).emplace_back(companion);
            if (playerSide) {
                playerDouble = &twin;
                thrower = &objects;
            }
        }
    }

    void tick() { world.tick(kFrame); }

    // Why a run is not measuring what it should: the first content error the scene reported.
    std::string problem(const char* what)
    {
        // The first content error is usually the cause of later ones, so it is the one added to
        // the message; with none logged, the message is what alone.
        for (const tb::Log::Line& line : world.log().lines())
            if (line.level == tb::Log::Level::ContentError)
                return std::string(what) + ": " + line.text;
        return what;
    }

    static tb::Object& farAway(tb::Scene& s, const char* name)
    {
        tb::Object& o = s.create(name);
        o.transform().setPosition({20.0f, 0.0f, 20.0f});
        return o;
    }
};

void BM_TickDuringACombo(benchmark::State& state)
{
    Arena arena;
    arena.chair->setActive(false); // the combo button starts a combo, not a throw
    arena.tick();
    arena.combo->OnComboClick("Player");
    // Two conditions must hold together before timing may begin: the combo is no longer flagged
    // active, and the player's double has been switched on.
    while (arena.combo->isComboActive || !arena.playerDouble->activeSelf())
        arena.tick();
    // 90 ticks at 1/60 second are 1.5 seconds of game time.
    for (int i = 0; i < 90; ++i) // past the slow window
        arena.tick();
    for (auto _ : state)
        arena.tick();
    if (arena.combo->comboPerson != "Player" || arena.world.log().contentErrors() != 0)
        state.SkipWithError(arena.problem("the combo did not hold").c_str());
}
BENCHMARK(BM_TickDuringACombo);

void BM_TickDuringAChairFlight(benchmark::State& state)
{
    Arena arena;
    arena.tick();
    arena.combo->OnComboClick("Player"); // at the chair: the throw
    while (!arena.thrower->isChairMoving)
        arena.tick();
    int frames = 0;
    for (auto _ : state) {
        arena.tick();
        // A flight is renewed after 60 timed ticks, one second of game time. A run of 150
        // iterations therefore relaunches after the 60th and the 120th. The clock is paused
        // meanwhile, so neither removing the old chair nor the extra tick counts.
        if (++frames == kFlightFrames) {
            state.PauseTiming();
            // The pointer can be empty here, so it is tested before the old chair is destroyed.
            if (arena.thrower->gm)
                arena.thrower->gm->destroy();
            arena.tick();
            // Called directly because the thrower's graph raises this event only once, in Throw.
            arena.thrower->InitializingObject();
            frames = 0;
            state.ResumeTiming();
        }
    }
    if (!arena.thrower->isChairMoving || arena.world.log().contentErrors() != 0)
        state.SkipWithError(arena.problem("the chair did not stay in flight").c_str());
}
BENCHMARK(BM_TickDuringAChairFlight);

} // namespace
