#pragma once

#include "ambience/RotateArounds.hpp"
#include "combo/ComboManager.hpp"
#include "combo/InsideManager.hpp"
#include "fight/User_Stats.hpp"
#include "fight/UI.hpp"
#include "platform/anim/AnimClipBuilder.hpp"
#include "platform/anim/AnimGraphBuilder.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/services/Preferences.hpp"
#include "platform/tween/PositionTweener.hpp"
#include "platform/tween/RotationTweener.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"
#include "support/WorldFixture.hpp"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

namespace tb::test {

// The behaviours on the game's combo doubles raise these events; here they only pass them on
// to the combo manager, so that an exchange runs to its end without the weapon behaviours.
class DoubleEvents : public Behaviour {
public:
    static void declare(Operations& ops)
    {
        ops.on("OnComboComplete", &DoubleEvents::OnComboComplete);
        ops.on("Taunt", &DoubleEvents::Taunt);
        ops.on("AnimationComplete", &DoubleEvents::AnimationComplete);
    }
    void OnComboComplete()
    {
        if (ComboManager* cm = ComboManager::cm_Instance.get())
            cm->onAnimationComplete();
    }
    void Taunt()
    {
        if (ComboManager* cm = ComboManager::cm_Instance.get())
            cm->OnTauntCall();
    }
    void AnimationComplete()
    {
        if (ComboManager* cm = ComboManager::cm_Instance.get())
            cm->OnAttackComplete();
    }
};

// The exchange graphs of the rig. Every walking state moves its double forward at kWalk.
struct ExchangeGraphs {
    static constexpr float kWalk = 1.0f;             // metres per second
    static constexpr float kStrikeSeconds = 2.0f;    // the combo's strike clip
    static constexpr float kComboEndAt = 1.95f;      // clip seconds of its "OnComboComplete"
    static constexpr float kComboTauntAt = 0.3f;     // clip seconds of its "Taunt"
    static constexpr float kThrowSeconds = 1.0f;     // the object attack's throw clip
    static constexpr float kThrowEndAt = 0.95f;      // clip seconds of its "AnimationComplete"

    static std::shared_ptr<const AnimClip> walk(const std::string& name)
    {
        return AnimClipBuilder(name, 1.0f).loop().rootMotion(kWalk).build();
    }
    static std::shared_ptr<const AnimClip> still(const std::string& name, float seconds = 1.0f, bool loop = true)
    {
        return AnimClipBuilder(name, seconds).loop(loop).build();
    }

    // Pair k of the combo: the attacker closes in and strikes on "playerCombo"; the victim
    // closes in and reels on "enemyCombo". The attacker's strike ends the combo.
    static GraphRef comboAttacker(int k, bool walks = true)
    {
        const std::string name = "combo_" + std::to_string(k) + "_attacker";
        return AnimGraphBuilder(name)
            .boolParam("playerCombo")
            .intParam("Taunt")
            .state("CloseIn", walks ? walk("CloseIn") : still("CloseIn"))
            .state("Strike", AnimClipBuilder("Strike", kStrikeSeconds)
                                 .event(kComboTauntAt, "Taunt")
                                 .event(kComboEndAt, "OnComboComplete")
                                 .build())
            .state("Done", still("Done"))
            .transition("CloseIn", "Strike").whenTrue("playerCombo")
            .transition("Strike", "Done").exitTime(1.0f)
            .build();
    }
    static GraphRef comboVictim(int k, bool walks = true)
    {
        const std::string name = "combo_" + std::to_string(k) + "_victim";
        return AnimGraphBuilder(name)
            .boolParam("enemyCombo")
            .state("CloseIn", walks ? walk("CloseIn") : still("CloseIn"))
            .state("Reel", still("Reel", kStrikeSeconds, false))
            .transition("CloseIn", "Reel").whenTrue("enemyCombo")
            .build();
    }

    static GraphRef hammerAttacker()
    {
        return AnimGraphBuilder("hammerAttack")
            .boolParam("hammerPick").intParam("hammerAttack").boolParam("MoveBack")
            .state("Stand", still("Stand"))
            .build();
    }
    static GraphRef hammerVictim() { return AnimGraphBuilder("hammerAttackRev").state("Stand", still("Stand")).build(); }

    // The attacker lifts on "PickUp" and its throw ends the exchange.
    static GraphRef objectAttacker()
    {
        return AnimGraphBuilder("chairTableAttack")
            .boolParam("PickUp")
            .state("Stand", still("Stand"))
            .state("Throw", AnimClipBuilder("Throw", kThrowSeconds).event(kThrowEndAt, "AnimationComplete").build())
            .state("Done", still("Done"))
            .transition("Stand", "Throw").whenTrue("PickUp")
            .transition("Throw", "Done").exitTime(1.0f)
            .build();
    }
    static GraphRef objectVictim() { return AnimGraphBuilder("chairTableAttackRev").state("Stand", still("Stand")).build(); }

    // The winner walks to the loser and stops on "Idle"; both then celebrate or despair.
    static GraphRef winner(bool walks = true)
    {
        return AnimGraphBuilder(walks ? "winner" : "winnerStill")
            .boolParam("Idle").boolParam("Win")
            .state("Approach", walks ? walk("Approach") : still("Approach"))
            .state("Idle", still("Idle"))
            .state("Win", still("Win"))
            .transition("Approach", "Idle").whenTrue("Idle")
            .transition("Idle", "Win").whenTrue("Win")
            .build();
    }
    static GraphRef loser()
    {
        return AnimGraphBuilder("loser")
            .boolParam("Lose")
            .state("Dazed", still("Dazed"))
            .state("Lose", still("Lose"))
            .transition("Dazed", "Lose").whenTrue("Lose")
            .build();
    }

    // The tagging-out double walks to its spot and touches hands on "IsReachNear".
    static GraphRef handTouch(bool walks = true)
    {
        return AnimGraphBuilder(walks ? "HandTouch" : "HandTouchStill")
            .boolParam("IsReachNear")
            .state("Walk", walks ? walk("Walk") : still("Walk"))
            .state("Touch", still("Touch"))
            .transition("Walk", "Touch").whenTrue("IsReachNear")
            .build();
    }
    static GraphRef entryAfterHandTouch(bool walks = true)
    {
        return AnimGraphBuilder(walks ? "EntryAfterHandTouch" : "EntryStill")
            .state("Enter", walks ? walk("Enter") : still("Enter"))
            .build();
    }
    static GraphRef idleState() { return AnimGraphBuilder("idleState").state("Wait", still("Wait")).build(); }

    // What the fighter record writes every frame, and the two taunts; the fight itself
    // does not play here.
    static GraphRef fighter()
    {
        return AnimGraphBuilder("fighter")
            .floatParam("X").floatParam("Y").floatParam("Style")
            .boolParam("Dodge").boolParam("Punch").boolParam("Kick").boolParam("Block").boolParam("Dodging")
            .intParam("PlayerTaunt").intParam("EnemyTaunt")
            .state("Locomotion", still("Idle"))
            .build();
    }
};

// A small fight scene for the exchanges: a tag match of two wrestlers a side, each as fighter
// (kinematic body, so the presence volume hears it), combo double (tagged like its side,
// forwarding its events), companion and waiting figure; the combo manager with every editor
// reference it reads; the camera pivot, the exchange camera with its two tweeners (off), the
// main camera with its circling behaviour (off), the panels with their music, two round-end
// marks, the four arena objects and the presence volume, all out of the fighters' way.
//
//   player fighters  at the origin facing +z         tag spot tempPos    (-2, 0, 0)
//   enemy fighters   at (0, 0, kApart) facing -z      tag spot tempPos_E  ( 2, 0, kApart)
//   waiting figures  player side (-3, 0, -1), enemy side (3, 0, kApart + 1)
//   marks            (6, 0, 0) and (0, 0, -6); child 0 (loser) 1.5 ahead on +z, child 1 (winner) 1.5 behind
//   presence volume  a box of half size 1 at (0, 0, -20)
//
// Tests change what they need; the first tick runs every start step.
class ExchangeTest : public WorldFixture {
protected:
    static constexpr float kApart = 3.0f;
    static constexpr int kComboPairs = 3;
    // How far a walking double gets in one frame, with room for rounding.
    static constexpr float kOneFrameOfWalk = ExchangeGraphs::kWalk * static_cast<float>(kFrame) + 1e-4f;

    struct Wrestler {
        Object* fighter = nullptr;
        Animator* anim = nullptr;
        User_Stats* stats = nullptr;
        Object* double_ = nullptr;
        Animator* doubleAnim = nullptr;
        Object* companion = nullptr;
        Object* waiting = nullptr;
    };

    ExchangeTest()
    {
        ComboManager::cm_Instance.reset();
        LevelManager::level_Manager.reset();
        UI::ui_Intance.reset();

        world.prefs().setInt(keys::Players, keys::TagMatch);
        world.prefs().setInt(keys::PlayerID, 0);
        world.prefs().setInt(keys::S_Player, 1);
        world.prefs().setString(keys::Enemy1, "E1");
        world.prefs().setString(keys::Enemy2, "E2");
        world.prefs().setString(keys::Music, keys::On);
        world.prefs().setString(keys::Sound, keys::On);

        roster = &make("Roster").add<LevelManager>();
        for (int i = 0; i < 2; ++i) {
            players.push_back(wrestler("Player " + std::to_string(i + 1), "Player", {0.0f, 0.0f, 0.0f}, 0.0f,
                                       {-3.0f, 0.0f, -1.0f}));
            enemies.push_back(wrestler("E" + std::to_string(i + 1), "Enemy", {0.0f, 0.0f, kApart}, 180.0f,
                                       {3.0f, 0.0f, kApart + 1.0f}));
        }
        for (const Wrestler& w : players) {
            roster->playerSelector.emplace_back(w.companion);
            roster->players.emplace_back(w.fighter);
            roster->comboPlayers.emplace_back(w.double_);
            roster->s_Player.emplace_back(w.waiting);
        }
        for (const Wrestler& w : enemies) {
            roster->enemySelector.emplace_back(w.companion);
            roster->enemy.emplace_back(w.fighter);
            roster->comboEnemy.emplace_back(w.double_);
            roster->s_Enemy.emplace_back(w.waiting);
        }

        comboObject = &make("ComboManager");
        hammerPainSource = &comboObject->add<AudioSource>();
        combo = &comboObject->add<ComboManager>();
        for (int k = 0; k < kComboPairs; ++k) {
            combo->comboPlayersAnimator.push_back(ExchangeGraphs::comboAttacker(k));
            combo->comboEnemiesAnimator.push_back(ExchangeGraphs::comboVictim(k));
        }
        combo->hammerAttack = ExchangeGraphs::hammerAttacker();
        combo->hammerAttackRev = ExchangeGraphs::hammerVictim();
        combo->hammerPain = AudioClip::silence("hammerPain", 0.2f, 8000);
        combo->chairTableAttack = ExchangeGraphs::objectAttacker();
        combo->chairTableAttackRev = ExchangeGraphs::objectVictim();
        combo->winner = ExchangeGraphs::winner();
        combo->loser = ExchangeGraphs::loser();
        combo->HandTouch = ExchangeGraphs::handTouch();
        combo->EntryAfterHandTouch = ExchangeGraphs::entryAfterHandTouch();
        combo->idleState = ExchangeGraphs::idleState();

        pivot = &make("CameraPivot");
        pivotAnim = &pivot->add<Animator>();
        pivotAnim->setGraph(AnimGraphBuilder("pivot").intParam("Zoom", 1).state("Hold", ExchangeGraphs::still("Hold")).build());
        combo->cameraPivot = pivot;

        comboButton = &make("ComboButton");
        comboButton->add<Button>().onClick(Ref<Behaviour>(combo), "OnComboClick", "Player");
        fillButton = &make("FillButton");
        attackButton = &make("ObjectAttackButton");
        attackButton->add<Button>().onClick(Ref<Behaviour>(combo), "ChairTableAttack", "Player");
        hammerButton = &make("HammerButton");
        hammerButton->add<Button>().onClick(Ref<Behaviour>(combo), "HammerAttack", "Player");
        hammerButton->setActive(false);
        partnerButton = &make("PartnerButton");
        partnerButton->add<Button>().onClick(Ref<Behaviour>(combo), "SecondPlayerCall");
        combo->playerComboButton = comboButton;
        combo->fillButton = fillButton;
        combo->playerAttackButton = attackButton;
        combo->hammerAttackButton = hammerButton;

        chair = &thing("Chair", {20.0f, 0.0f, 20.0f});
        stair = &thing("Stair", {20.0f, 0.0f, 24.0f});
        table = &thing("Table", {20.0f, 0.0f, 28.0f});
        hammer = &thing("Hammer", {20.0f, 0.0f, 32.0f});
        combo->chairOnGround = chair;
        combo->stairOnGround = stair;
        combo->tableOnGround = table;
        combo->hammerOnGround = hammer;

        Object& cameraHolder = make("CameraHolder");
        exchangeCamera = &make("ExchangeCamera", &cameraHolder);
        cameraMove = &exchangeCamera->add<PositionTweener>();
        cameraMove->duration = 1.0f;
        cameraMove->setEnabled(false);
        cameraTurn = &exchangeCamera->add<RotationTweener>();
        cameraTurn->duration = 1.0f;
        cameraTurn->setEnabled(false);
        combo->_Camera = exchangeCamera;

        mainCamera = &make("Main Camera");
        mainCamera->setTag(std::string(Camera::kMainCameraTag));
        mainCamera->add<Camera>();
        mainCamera->transform().setPosition({0.0f, 2.0f, -4.0f});
        circling = &mainCamera->add<RotateArounds>();
        circling->setEnabled(false);

        Object& panels = make("Panels");
        ui = &panels.add<UI>();
        music = &make("Music");
        musicSource = &music->add<AudioSource>();
        musicSource->clip = AudioClip::silence("theme", 2.0f, 8000);
        musicSource->loop = true;
        ui->music = music;
        counter = &make("Counter");
        ui->Counter = &counter->add<Text>();

        combo->roundEndPoints = {mark("MarkEast", {6.0f, 0.0f, 0.0f}), mark("MarkSouth", {0.0f, 0.0f, -6.0f})};
        tagSpot = &make("TagSpot");
        tagSpot->transform().setPosition({-2.0f, 0.0f, 0.0f});
        enemyTagSpot = &make("EnemyTagSpot");
        enemyTagSpot->transform().setPosition({2.0f, 0.0f, kApart});
        combo->tempPos = tagSpot;
        combo->tempPos_E = enemyTagSpot;

        presence = &make("PresenceVolume");
        presence->transform().setPosition(kPresenceAt);
        Collider& volume = presence->add<Collider>();
        volume.asBox(glm::vec3(1.0f));
        volume.isTrigger = true;
        presence->add<InsideManager>();
    }

    static inline const glm::vec3 kPresenceAt{0.0f, 0.0f, -20.0f};

    // The wrestlers in play, as the roster names them now.
    const Wrestler& player() const { return players[static_cast<std::size_t>(roster->playerRand)]; }
    const Wrestler& enemy() const { return enemies[static_cast<std::size_t>(roster->enemyRand_1)]; }

    // Ticks until `seconds` of game time have passed since the world began.
    void until(double seconds)
    {
        while (world.time().time() < seconds - 1e-9)
            world.tick(kFrame);
    }
    double now() const { return world.time().time(); }
    // Ticks until `done` holds, for at most `limit` seconds of game time; false if it never did.
    bool runUntil(const std::function<bool()>& done, double limit = 30.0)
    {
        const double end = now() + limit;
        while (!done()) {
            if (now() > end)
                return false;
            world.tick(kFrame);
        }
        return true;
    }

    // A press on a button as the scene binds it; only an interactable button takes it.
    void click(Object& buttonObject)
    {
        Button* button = buttonObject.get<Button>();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(buttonObject.activeSelf() && button->interactable) << buttonObject.name() << " takes no presses";
        for (const ButtonCall& call : button->clickCalls())
            if (call.target)
                call.operation->call(*call.target, call.arg);
    }

    // Makes the next draw of the world's generator over [low, high) come out as `value`.
    void nextDrawIs(int value, int low, int high)
    {
        for (std::uint64_t seed = 1;; ++seed) {
            world.random().reseed(seed);
            Random probe = world.random();
            if (probe.range(low, high) == value)
                return;
        }
    }

    static float apart(const Object& a, const Object& b)
    {
        return glm::distance(a.transform().position(), b.transform().position());
    }
    // How squarely `a` faces `b` on the ground: 1 head on.
    static float facing(const Object& a, const Object& b)
    {
        glm::vec3 to = b.transform().position() - a.transform().position();
        to.y = 0.0f;
        return glm::dot(glm::normalize(to), a.transform().forward());
    }
    static void place(Object& o, const glm::vec3& at) { o.transform().setPosition(at); }
    static const std::string& graphOf(const Animator& anim)
    {
        static const std::string none = "(none)";
        return anim.graph() ? anim.graph()->name() : none;
    }
    int zoom() const { return pivotAnim->getInteger("Zoom"); }

    LevelManager* roster = nullptr;
    std::vector<Wrestler> players;
    std::vector<Wrestler> enemies;
    Object* comboObject = nullptr;
    ComboManager* combo = nullptr;
    AudioSource* hammerPainSource = nullptr;
    Object* pivot = nullptr;
    Animator* pivotAnim = nullptr;
    Object* comboButton = nullptr;
    Object* fillButton = nullptr;
    Object* attackButton = nullptr;
    Object* hammerButton = nullptr;
    Object* partnerButton = nullptr;
    Object* chair = nullptr;
    Object* stair = nullptr;
    Object* table = nullptr;
    Object* hammer = nullptr;
    Object* exchangeCamera = nullptr;
    PositionTweener* cameraMove = nullptr;
    RotationTweener* cameraTurn = nullptr;
    Object* mainCamera = nullptr;
    RotateArounds* circling = nullptr;
    UI* ui = nullptr;
    Object* music = nullptr;
    AudioSource* musicSource = nullptr;
    Object* counter = nullptr;
    Object* tagSpot = nullptr;
    Object* enemyTagSpot = nullptr;
    Object* presence = nullptr;

private:
    Wrestler wrestler(const std::string& name, const std::string& tag, glm::vec3 at, float yaw, glm::vec3 waitingAt)
    {
        Wrestler w;
        w.companion = &make(name);
        w.fighter = &make(name + " Fighter");
        w.fighter->setTag(tag);
        w.fighter->transform().setPosition(at);
        w.fighter->transform().setEulerAngles({0.0f, yaw, 0.0f});
        w.anim = &w.fighter->add<Animator>();
        w.anim->setGraph(ExchangeGraphs::fighter());
        w.stats = &w.fighter->add<User_Stats>();
        w.stats->DistanceToStay = 0.0f; // the fighters stand where a case puts them
        body(*w.fighter);

        w.double_ = &make(name + " Double");
        w.double_->setTag(tag);
        w.double_->transform().setPosition(at);
        w.doubleAnim = &w.double_->add<Animator>();
        w.double_->add<DoubleEvents>();
        body(*w.double_);

        // The roster names opponents by their waiting figures in a tag match.
        w.waiting = &make(tag == "Enemy" ? name : name + " Waiting");
        w.waiting->transform().setPosition(waitingAt);
        return w;
    }

    static void body(Object& o)
    {
        o.add<Collider>().asCapsule(0.3f, 1.8f, {0.0f, 0.9f, 0.0f});
        Rigidbody& rb = o.add<Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
    }

    Object& thing(const std::string& name, glm::vec3 at)
    {
        Object& o = make(name);
        o.transform().setPosition(at);
        return o;
    }

    Ref<Object> mark(const std::string& name, glm::vec3 at)
    {
        Object& m = make(name);
        m.transform().setPosition(at);
        Object& loserPlace = make(name + " Loser", &m);
        loserPlace.transform().setLocalPosition({0.0f, 0.0f, 1.5f});
        loserPlace.transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
        Object& winnerPlace = make(name + " Winner", &m);
        winnerPlace.transform().setLocalPosition({0.0f, 0.0f, -1.5f});
        return m;
    }
};

} // namespace tb::test
