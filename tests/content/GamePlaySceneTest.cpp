#include "content/RingFixture.hpp"

#include "combo/ComboManager.hpp"
#include "fight/AIControlInput.hpp"
#include "fight/ControlSetUp.hpp"
#include "fight/FKManage.hpp"
#include "fight/HealthManagerAccordingLevel.hpp"
#include "fight/HitReaction.hpp"
#include "fight/LeftAndroidController.hpp"
#include "fight/User_Stats.hpp"
#include "fight/UI.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "content/Roster.hpp"
#include "platform/anim/AnimGraph.hpp"
#include "state/KeyBindings.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"
#include "state/SceneNames.hpp"
#include "weapons/Entery.hpp"

#include <cctype>
#include <tuple>
#include <cmath>
#include <functional>
#include <string>

namespace tb::test {
namespace {

constexpr double kLongestEntry = 60.0;  // seconds of game time an entry may take to hand over
constexpr double kLongestFight = 300.0; // seconds of game time to a knock-out
constexpr double kToResultPanel = 25.0; // after the knock-out (the panel opens at 20 s)
constexpr float kAimSlack = 20.0f;      // degrees off its facing at which the player turns toward the opponent

const char* entryTile(int entry)
{
    return entry == keys::EntryCar ? "CarTile" : entry == keys::EntryRun ? "RunTile" : "DanceTile";
}

class GamePlaySceneTest : public RingFixture {
protected:
    ComboManager& combo() { return *ComboManager::cm_Instance; }
    User_Stats& stats(Object& fighter) { return *fighter.get<User_Stats>(); }
    float apart() { return glm::distance(player().transform().position(), opponent().transform().position()); }

    // The line-up: pick the entry, confirm, and let the entry hand over to the fight by itself.
    void enterByTheEntry(const Match& m)
    {
        store(m);
        open(scenes::GamePlay);
        ASSERT_FALSE(shown("GamePlay")) << "the fight waits behind the line-up";
        ASSERT_TRUE(tap(entryTile(m.entry)));
        ASSERT_EQ(prefs().getInt(keys::Entry), m.entry);
        ASSERT_TRUE(tap("DoneButton"));
        ASSERT_TRUE(tap("LetsFightButton"));
        ASSERT_TRUE(runUntil([&] { return shown("GamePlay"); }, kLongestEntry)) << "the entry never handed over";
        frames(1);
    }

    Object& playerDouble() { return *LevelManager::at(roster().comboPlayers, roster().playerRand); }
    Object& opponentDouble() { return *LevelManager::at(roster().comboEnemy, roster().enemyRand_1); }
    Object& doubleOf(const std::string& side) { return side == "Player" ? playerDouble() : opponentDouble(); }
    Object& fighterOf(const std::string& side) { return side == "Player" ? player() : opponent(); }
    static std::string otherSide(const std::string& side) { return side == "Player" ? "Enemy" : "Player"; }

    // Both fighters fight again and neither double stands in for them.
    bool backInTheFight()
    {
        return player().activeSelf() && opponent().activeSelf() && !playerDouble().activeSelf() &&
               !opponentDouble().activeSelf();
    }

    // Puts the fighters `apart` metres from each other on a line along x through `at`, facing.
    void standAt(glm::vec3 at, float apart)
    {
        const float y = player().transform().position().y;
        player().transform().setPositionAndRotation({at.x, y, at.z}, rotation::look({1.0f, 0.0f, 0.0f}));
        opponent().transform().setPositionAndRotation({at.x + apart, y, at.z}, rotation::look({-1.0f, 0.0f, 0.0f}));
    }

    void waitForTheBell()
    {
        FKManage& match = *world.scene().findWithTag(FKManage::kTag)->get<FKManage>();
        ASSERT_TRUE(runUntil([&] { return match.RoundStarted; }, 10.0)) << "the round never started";
    }

    // Degrees from the player's facing to the opponent, positive to its right.
    float bearing()
    {
        const glm::vec3 to = opponent().transform().position() - player().transform().position();
        const Transform& me = player().transform();
        return glm::degrees(std::atan2(glm::dot(to, me.right()), glm::dot(to, me.forward())));
    }

    // The player at the keyboard: walks in with the arrow key, holding the side toward the
    // opponent while it is off to one side, throws two punches and a kick, catches breath, and
    // again, until somebody is knocked out.
    void press(Key key)
    {
        world.input().pressKey(key);
        frames(1);
        world.input().releaseKey(key);
    }
    void holdSideTowardTheOpponent()
    {
        const float off = player().activeSelf() ? bearing() : 0.0f;
        const bool left = off < -kAimSlack;
        const bool right = off > kAimSlack;
        left ? world.input().pressKey(Key::Up) : world.input().releaseKey(Key::Up);
        right ? world.input().pressKey(Key::Down) : world.input().releaseKey(Key::Down);
    }
    void fightUntilKnockOut()
    {
        const auto knockedOut = [&] { return combo().isRoundEned || !combo().winnerPerson.empty(); };
        const double until = world.time().time() + kLongestFight;
        while (!knockedOut() && world.time().time() < until) {
            world.input().pressKey(Key::Right);
            runUntil(
                [&] {
                    holdSideTowardTheOpponent();
                    return knockedOut() || !player().activeSelf() || (apart() < 1.0f && std::abs(bearing()) < kAimSlack);
                },
                4.0);
            world.input().releaseKey(Key::Up);
            world.input().releaseKey(Key::Down);
            world.input().releaseKey(Key::Right);
            for (Key blow : {Key::J, Key::J, Key::K}) {
                press(blow);
                runUntil(knockedOut, 0.8);
            }
            runUntil(knockedOut, 2.0);
        }
    }
};

const Match kMatches[] = {
    {"one against one, dance entry", keys::OneAgainstOne, 3, "E5", "No_Enemy", keys::EntryDance},
    {"one against one, car entry", keys::OneAgainstOne, 0, "E2", "No_Enemy", keys::EntryCar},
    {"tag match, run entry", keys::TagMatch, 10, "E1", "E11", keys::EntryRun},
};

class EveryMatch : public GamePlaySceneTest, public ::testing::WithParamInterface<Match> {};

// Each entry reaches the fight on its own; then exactly the chosen wrestlers stand in the
// ring, every graph, state, parameter, event and button name resolves (any content error
// fails the test), and the round starts by itself.
TEST_P(EveryMatch, TheEntryHandsOverToTheChosenWrestlers)
{
    const Match& m = GetParam();
    enterByTheEntry(m);
    if (HasFatalFailure())
        return;
    LevelManager& r = roster();
    const int opponentIndex = std::stoi(std::string(m.enemy1 + 1)) - 1;
    EXPECT_EQ(r.playerRand, m.playerId);
    EXPECT_EQ(r.enemyRand_1, opponentIndex);
    const bool tag = m.players == keys::TagMatch;
    for (int i = 0; i < static_cast<int>(r.players.size()); ++i) {
        SCOPED_TRACE("wrestler " + std::to_string(i));
        EXPECT_EQ(r.players[static_cast<std::size_t>(i)]->activeSelf(), i == m.playerId);
        EXPECT_EQ(r.playerSelector[static_cast<std::size_t>(i)]->activeSelf(), i == m.playerId);
        EXPECT_EQ(r.enemy[static_cast<std::size_t>(i)]->activeSelf(), i == opponentIndex);
        EXPECT_EQ(r.enemySelector[static_cast<std::size_t>(i)]->activeSelf(), i == opponentIndex);
        EXPECT_FALSE(r.comboPlayers[static_cast<std::size_t>(i)]->activeSelf());
        EXPECT_FALSE(r.comboEnemy[static_cast<std::size_t>(i)]->activeSelf());
        EXPECT_EQ(r.s_Player[static_cast<std::size_t>(i)]->activeSelf(), tag && i == r.s_playerRand);
        EXPECT_EQ(r.s_Enemy[static_cast<std::size_t>(i)]->activeSelf(), tag && i == r.s_enemyRand);
    }
    if (tag) {
        EXPECT_EQ(r.s_Enemy[static_cast<std::size_t>(r.s_enemyRand)]->name(), m.enemy2);
    }

    waitForTheBell();
    FKManage& match = *world.scene().findWithTag(FKManage::kTag)->get<FKManage>();
    EXPECT_TRUE(stats(player()).SetInput) << "the keyboard drives the player's fighter";
    EXPECT_FALSE(match.MobileControlOBJ->activeSelf()) << "the touch controls are hidden in the keyboard scheme";
    advance(3.0);
}

// The game played headless from the bell to the result: a simple player at the keyboard
// against the opponent's logic (which tags its partner in when hurt in a tag match), to a
// knock-out, the staged round end and the result panel.
TEST_P(EveryMatch, AScriptedPlayerFightsToTheResultPanel)
{
    enterByTheEntry(GetParam());
    if (HasFatalFailure())
        return;
    fightUntilKnockOut();
    ASSERT_NE(combo().winnerPerson, "") << "nobody was knocked out in " << kLongestFight << " s";
    UI& ui = *UI::ui_Intance;
    const bool playerWon = combo().winnerPerson == "Player";
    EXPECT_TRUE(runUntil([&] { return ui.winPanel->activeSelf() || ui.failPanel->activeSelf(); }, kToResultPanel));
    EXPECT_EQ(ui.winPanel->activeSelf(), playerWon);
    EXPECT_EQ(ui.failPanel->activeSelf(), !playerWon);
    // The round-end graphs brought the doubles together: the winner celebrates, the loser lies beaten.
    const std::string winner = combo().winnerPerson;
    EXPECT_TRUE(doubleOf(winner).get<Animator>()->currentState().isName("Win"));
    EXPECT_TRUE(doubleOf(otherSide(winner)).get<Animator>()->currentState().isName("Lose"));
}

INSTANTIATE_TEST_SUITE_P(GamePlay, EveryMatch, ::testing::ValuesIn(kMatches),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

// Every button of the scene calls something, and only operations its target declares.
TEST_F(GamePlaySceneTest, EveryButtonIsBound)
{
    store(kMatches[0]);
    open(scenes::GamePlay);
    for (const auto& o : world.scene().objects()) {
        const Button* b = o->get<Button>();
        if (!b)
            continue;
        SCOPED_TRACE(o->name());
        EXPECT_FALSE(b->clickCalls().empty() && b->pressCalls().empty());
        for (const auto* calls : {&b->pressCalls(), &b->releaseCalls(), &b->clickCalls()})
            for (const ButtonCall& call : *calls) {
                EXPECT_TRUE(call.target);
                EXPECT_NE(call.operation, nullptr);
            }
    }
}

// Each combo pair, started by either side, closes the doubles in, deals its hit from the
// victim's reaction state and hands the fight back.
struct ComboCase {
    int pair;
    const char* attacker;
};
class EveryCombo : public GamePlaySceneTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(EveryCombo, RunsToItsEndAndHurtsTheVictim)
{
    const ComboCase& c = GetParam();
    enterByTheEntry(kMatches[0]);
    waitForTheBell();
    if (HasFatalFailure())
        return;
    combo().randAnimator = c.pair;
    const std::string victimSide = otherSide(c.attacker);
    const float before = stats(fighterOf(victimSide)).Health;
    if (std::string(c.attacker) == "Player")
        ASSERT_TRUE(tap("ComboButton"));
    else
        combo().OnComboClick(c.attacker);
    ASSERT_TRUE(runUntil([&] { return doubleOf(c.attacker).activeSelf(); }, 1.0)) << "the doubles never came on";
    ASSERT_TRUE(runUntil([&] { return backInTheFight(); }, 10.0)) << "the combo never ended";
    EXPECT_TRUE(combo().isComboOver);
    EXPECT_EQ(combo().comboPerson, "");
    // On Easy the player's side takes 3 less from a combo.
    const float hit = HealthManagerAccordingLevel::h_Instance->comboPowerLess - (victimSide == "Player" ? 3.0f : 0.0f);
    EXPECT_LE(stats(fighterOf(victimSide)).Health, before - hit + 0.01f);
}

INSTANTIATE_TEST_SUITE_P(GamePlay, EveryCombo,
                         ::testing::Values(ComboCase{0, "Player"}, ComboCase{1, "Player"}, ComboCase{2, "Player"},
                                           ComboCase{0, "Enemy"}, ComboCase{1, "Enemy"}, ComboCase{2, "Enemy"}),
                         [](const auto& info) { return std::string(info.param.attacker) + "Attacks" + std::to_string(info.param.pair); });

// The hammer, once a combo has ended and its lock has opened: the swing follows the distance
// between the fighters, lands, and the fighters return.
struct HammerCase {
    float apart;
    int swing;    // hammerAttackCount
    bool heavy;   // the table's heavy hit, else the light 2
};
class EveryHammerSwing : public GamePlaySceneTest, public ::testing::WithParamInterface<HammerCase> {};

TEST_P(EveryHammerSwing, LandsAndHandsBack)
{
    const HammerCase& h = GetParam();
    enterByTheEntry(kMatches[0]);
    waitForTheBell();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(tap("ComboButton"));
    ASSERT_TRUE(runUntil([&] { return combo().isComboOver && backInTheFight(); }, 10.0));
    ASSERT_TRUE(runUntil([&] { return !combo().hammerAttackHappening; }, 10.0)) << "the hammer lock never opened";

    const glm::vec3 hammer = combo().hammerOnGround->transform().position();
    standAt(hammer - glm::vec3(0.5f, 0.0f, 0.0f), h.apart);
    ASSERT_TRUE(runUntil([&] { return combo().hammerAttackButton->activeSelf(); }, 0.2)) << "no hammer button at the hammer";
    const float before = stats(opponent()).Health;
    ASSERT_TRUE(tap("HammerButton"));
    ASSERT_TRUE(runUntil([&] { return combo().hammerAttackCount != 0; }, 6.0)) << "no swing was chosen";
    EXPECT_EQ(combo().hammerAttackCount, h.swing);
    ASSERT_TRUE(runUntil([&] { return combo().hammerPerson.empty() && backInTheFight(); }, 15.0)) << "the hammer attack never ended";
    const float hit = h.heavy ? HealthManagerAccordingLevel::h_Instance->hammerPowerLess : 2.0f;
    EXPECT_FLOAT_EQ(stats(opponent()).Health, before - hit);
    EXPECT_FALSE(combo().hammerOnGround->activeSelf()) << "the hammer is used once";
}

INSTANTIATE_TEST_SUITE_P(GamePlay, EveryHammerSwing,
                         ::testing::Values(HammerCase{1.2f, 1, false}, HammerCase{2.0f, 2, true}, HammerCase{2.9f, 2, true},
                                           HammerCase{3.8f, 2, true}),
                         [](const auto& info) { return "Apart" + std::to_string(static_cast<int>(info.param.apart * 10.0f)) + "dm"; });

// Each object by the ring, thrown by the player: lifted, thrown, struck, and back on the ground.
class EveryObject : public GamePlaySceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryObject, IsThrownAndStrikes)
{
    enterByTheEntry(kMatches[0]);
    waitForTheBell();
    if (HasFatalFailure())
        return;
    const std::string which = GetParam();
    const Ref<Object>& prop = which == "Chair" ? combo().chairOnGround : which == "Table" ? combo().tableOnGround : combo().stairOnGround;
    const glm::vec3 at = prop->transform().position();
    // Step up to it from the ring's side, with the opponent in the ring behind.
    const glm::vec3 inward = glm::normalize(glm::vec3(-at.x, 0.0f, -at.z));
    const glm::vec3 spot = at + inward * 0.6f;
    player().transform().setPosition({spot.x, player().transform().position().y, spot.z});
    opponent().transform().setPosition(player().transform().position() + inward * 1.5f);
    ASSERT_TRUE(runUntil([&] { return combo().playerAttackButton->activeSelf(); }, 0.2)) << "no throw button at the " << which;
    const float before = stats(opponent()).Health;
    ASSERT_TRUE(tap("ObjectButton"));
    ASSERT_TRUE(runUntil([&] { return combo().chairAttackPressed; }, 0.5));
    ASSERT_TRUE(runUntil([&] { return !combo().chairAttackPressed && backInTheFight(); }, 10.0)) << "the throw never ended";
    EXPECT_FLOAT_EQ(stats(opponent()).Health, before - HealthManagerAccordingLevel::h_Instance->chairPowerLess);
    EXPECT_TRUE(prop->activeSelf()) << "the " << which << " is back on the ground";
}

INSTANTIATE_TEST_SUITE_P(GamePlay, EveryObject, ::testing::Values("Chair", "Table", "Stair"),
                         [](const auto& info) { return std::string(info.param); });

// In a tag match either side tags its partner in: the player by touching the partner's
// portrait, the opponent as the panels call it when hurt. The tagged-out wrestler walks to
// its corner and waits there; the partner walks in and fights on.
class EveryTagCall : public GamePlaySceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryTagCall, BringsThePartnerIn)
{
    enterByTheEntry(kMatches[2]);
    waitForTheBell();
    if (HasFatalFailure())
        return;
    const bool playerCalls = std::string(GetParam()) == "Player";
    LevelManager& r = roster();
    int& active = playerCalls ? r.playerRand : r.enemyRand_1;
    const int partner = playerCalls ? r.s_playerRand : r.s_enemyRand;
    const int first = active;
    ASSERT_NE(partner, first);
    if (playerCalls)
        ASSERT_TRUE(tap("PartnerPortrait"));
    else
        combo().SecondEnemyCall();
    ASSERT_TRUE(runUntil([&] { return active == partner && backInTheFight(); }, 20.0)) << "the partner never came in";
    const auto& fighters = playerCalls ? r.players : r.enemy;
    const auto& waiting = playerCalls ? r.s_Player : r.s_Enemy;
    EXPECT_TRUE(fighters[static_cast<std::size_t>(partner)]->activeSelf());
    EXPECT_FALSE(fighters[static_cast<std::size_t>(first)]->activeSelf());
    EXPECT_TRUE(waiting[static_cast<std::size_t>(first)]->activeSelf()) << "the tagged-out wrestler waits in the corner";
    EXPECT_FALSE(waiting[static_cast<std::size_t>(partner)]->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(GamePlay, EveryTagCall, ::testing::Values("Player", "Enemy"),
                         [](const auto& info) { return std::string(info.param) + "Calls"; });

// Each switch silences what it names for a whole match, from the line-up's first frame to the
// end-of-fight counter: "Sound" Off every effect (blows, blocks, booms, bells, swishes, pain,
// the combo impacts and the counter), "Music" Off every tune, even for a frame.
TEST_F(GamePlaySceneTest, TheSwitchesSilenceAWholeMatch)
{
    struct Case {
        const char* music;
        const char* sound;
    };
    for (const Case c : {Case{"On", "Off"}, Case{"Off", "On"}}) {
        SCOPED_TRACE(std::string("Music ") + c.music + ", Sound " + c.sound);
        musicSwitch = c.music;
        soundSwitch = c.sound;
        world.audio().setHistoryCapacity(std::size_t{1} << 20);
        world.audio().clearHistory();
        enterByTheEntry(kMatches[0]);
        if (HasFatalFailure())
            return;
        fightUntilKnockOut();
        ASSERT_NE(combo().winnerPerson, "");
        UI& ui = *UI::ui_Intance;
        ASSERT_TRUE(runUntil([&] { return ui.winPanel->activeSelf() || ui.failPanel->activeSelf(); }, kToResultPanel));
        std::size_t tunes = 0;
        std::size_t effects = 0;
        for (const Mixer::Played& p : world.audio().history())
            ++(p.clip.rfind("music_", 0) == 0 ? tunes : effects);
        EXPECT_EQ(tunes > 0, std::string_view(c.music) == keys::On);
        EXPECT_EQ(effects > 0, std::string_view(c.sound) == keys::On);
    }
}

// The fight's buttons and the corner portraits show only while they can be used: hidden
// through the intro shots and on the K.O. screen, shown for the fight between.
TEST_F(GamePlaySceneTest, ControlsAndPortraitsShowOnlyForTheFight)
{
    enterByTheEntry(kMatches[0]);
    if (HasFatalFailure())
        return;
    const auto portraitShown = [&](const Ref<Object>& companion) {
        for (std::size_t i = 0; i < companion->transform().childCount(); ++i) {
            const Object& child = companion->transform().child(i);
            if (child.name() == "PortraitCanvas")
                return child.activeInHierarchy();
        }
        ADD_FAILURE() << "no portrait on " << companion->name();
        return false;
    };
    const auto onScreen = [&] {
        const bool controls = must("FightControls").activeInHierarchy();
        const bool own = portraitShown(roster().playerSelector[static_cast<std::size_t>(roster().playerRand)]);
        const bool theirs = portraitShown(roster().enemySelector[static_cast<std::size_t>(roster().enemyRand_1)]);
        EXPECT_EQ(own, controls);
        EXPECT_EQ(theirs, controls);
        return controls;
    };
    FKManage& match = *world.scene().findWithTag(FKManage::kTag)->get<FKManage>();
    ASSERT_TRUE(match.ShowCam1 && !match.ShowCam3) << "the intro shots are on";
    EXPECT_FALSE(onScreen()) << "during the intro shots";
    waitForTheBell();
    EXPECT_TRUE(onScreen()) << "for the fight";
    fightUntilKnockOut();
    ASSERT_TRUE(runUntil([&] { return match.EndScreenUI->activeSelf(); }, kToResultPanel));
    frames(1);
    EXPECT_FALSE(onScreen()) << "on the K.O. screen";
}

// A pause taps in the middle of the fight: it takes effect 1.8 s later and stops game time
// until resume; the fight then goes on.
TEST_F(GamePlaySceneTest, PauseAndResumeInTheFight)
{
    enterByTheEntry(kMatches[0]);
    waitForTheBell();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(tap("PauseButton"));
    EXPECT_TRUE(shown("PausePanel"));
    frames(100); // 1.67 s: the fight still runs
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
    frames(10);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.0f) << "the pause took effect";
    const double frozen = world.time().time();
    frames(120);
    EXPECT_EQ(world.time().time(), frozen) << "no game time passes while paused";
    ASSERT_TRUE(tap("ResumeButton"));
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_FALSE(shown("PausePanel"));
    frames(60);
    EXPECT_GT(world.time().time(), frozen + 0.9);
}

// The skip button of an entry hands over to the fight at once.
TEST_F(GamePlaySceneTest, SkippingTheEntryGoesStraightToTheFight)
{
    store(kMatches[1]);
    open(scenes::GamePlay);
    ASSERT_TRUE(tap(entryTile(kMatches[1].entry)));
    ASSERT_TRUE(tap("DoneButton"));
    ASSERT_TRUE(tap("LetsFightButton"));
    frames(30);
    ASSERT_FALSE(shown("GamePlay")) << "the car entry is still playing";
    ASSERT_TRUE(tap("SkipButton"));
    ASSERT_TRUE(runUntil([&] { return shown("GamePlay"); }, 1.0)) << "the skip did not hand over";
    waitForTheBell();
}

// One tag match holding every exchange in turn, as a player meets them: a combo by each side,
// the hammer, a thrown chair, the player's and then the hurt opponent's tag call, and the
// fight on to the knock-out and the staged round end.
TEST_F(GamePlaySceneTest, OneTagMatchHoldsEveryExchange)
{
    enterByTheEntry(kMatches[2]);
    waitForTheBell();
    if (HasFatalFailure())
        return;

    ASSERT_TRUE(tap("ComboButton"));
    ASSERT_TRUE(runUntil([&] { return playerDouble().activeSelf(); }, 1.0)) << "the player's combo never started";
    ASSERT_TRUE(runUntil([&] { return backInTheFight(); }, 10.0)) << "the player's combo never ended";
    combo().OnComboClick("Enemy"); // what the opponent's roll does
    ASSERT_TRUE(runUntil([&] { return opponentDouble().activeSelf(); }, 1.0)) << "the opponent's combo never started";
    ASSERT_TRUE(runUntil([&] { return backInTheFight(); }, 10.0)) << "the opponent's combo never ended";

    // The opponent may roll combos of its own meanwhile: wait for the fight with the lock open.
    ASSERT_TRUE(runUntil([&] { return !combo().hammerAttackHappening && backInTheFight(); }, 40.0))
        << "the hammer lock never opened";
    // The opponent 1.5 from the hammer: near enough to swing at, too far to go for it first.
    standAt(combo().hammerOnGround->transform().position() - glm::vec3(0.5f, 0.0f, 0.0f), 2.0f);
    ASSERT_TRUE(runUntil([&] { return combo().hammerAttackButton->activeSelf(); }, 0.2));
    ASSERT_TRUE(tap("HammerButton"));
    ASSERT_TRUE(runUntil([&] { return !combo().hammerPerson.empty(); }, 1.0));
    ASSERT_TRUE(runUntil([&] { return combo().hammerPerson.empty() && backInTheFight(); }, 15.0)) << "the hammer never came down";
    frames(1);
    EXPECT_FALSE(combo().hammerAttackButton->activeSelf()) << "no hammer offered once it is gone";

    const glm::vec3 chair = combo().chairOnGround->transform().position();
    const glm::vec3 inward = glm::normalize(glm::vec3(-chair.x, 0.0f, -chair.z));
    const glm::vec3 spot = chair + inward * 0.6f;
    player().transform().setPosition({spot.x, player().transform().position().y, spot.z});
    opponent().transform().setPosition(player().transform().position() + inward * 1.5f);
    ASSERT_TRUE(runUntil([&] { return combo().playerAttackButton->activeSelf(); }, 0.2)) << "no throw button at the chair";
    ASSERT_TRUE(tap("ObjectButton"));
    ASSERT_TRUE(runUntil([&] { return combo().chairAttackPressed; }, 0.5));
    ASSERT_TRUE(runUntil([&] { return !combo().chairAttackPressed && backInTheFight(); }, 10.0)) << "the throw never ended";

    const int playerPartner = roster().s_playerRand;
    ASSERT_TRUE(runUntil([&] { return backInTheFight() && combo().comboPerson.empty(); }, 20.0));
    frames(1); // the panels open the portraits to touches in the normal fight
    ASSERT_TRUE(tap("PartnerPortrait"));
    ASSERT_TRUE(runUntil([&] { return roster().playerRand == playerPartner && backInTheFight(); }, 20.0));
    const int opponentPartner = roster().s_enemyRand;
    stats(opponent()).Health = 50.0f; // hurt: the panels call the opponent's partner in
    ASSERT_TRUE(runUntil([&] { return roster().enemyRand_1 == opponentPartner && backInTheFight(); }, 20.0))
        << "the opponent's partner never came in";

    fightUntilKnockOut();
    ASSERT_FALSE(combo().winnerPerson.empty()) << "nobody was knocked out";
    EXPECT_TRUE(playerDouble().activeSelf() && opponentDouble().activeSelf()) << "the round end is staged on the doubles";
}

// The entry walk that no game code starts: the doubles walk in from the steps and meet.
TEST_F(GamePlaySceneTest, TheEntryWalkEnds)
{
    enterByTheEntry(kMatches[0]);
    waitForTheBell();
    if (HasFatalFailure())
        return;
    for (const char* point : {"EntryPointWest", "EntryPointEast"}) {
        SCOPED_TRACE(point);
        standAt(glm::vec3(-2.0f, 0.0f, -1.0f), 3.0f);
        Entery& entry = *must(point).get<Entery>();
        entry.EntryForPlayer();
        ASSERT_TRUE(runUntil([&] { return backInTheFight(); }, 15.0)) << "the walk never ended";
        entry.EntryForEnemy();
        ASSERT_TRUE(runUntil([&] { return backInTheFight(); }, 15.0)) << "the walk never ended";
    }
}

// A fighter knocked down against the ropes goes out under them and climbs back in at the
// nearer ring entry: the doubles walk until they meet, then the fighters fight on, inside the
// ropes. Too hurt for a scripted exchange, it stays against the ropes instead.
TEST_F(GamePlaySceneTest, AFighterFlooredAgainstTheRopesClimbsBackInAndTheFightGoesOn)
{
    enterByTheEntry(kMatches[0]);
    waitForTheBell();
    if (HasFatalFailure())
        return;
    struct Case {
        const char* name;
        const char* floored;
        float health;
        bool walksBackIn;
    };
    const Case cases[] = {
        {"the opponent floored", "Enemy", 60.0f, true},
        {"the player floored", "Player", 60.0f, true},
        {"the opponent floored, too hurt for a walk", "Enemy", 8.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(runUntil([&] { return backInTheFight() && !combo().isEntryCombo; }, 20.0));
        Object& down = fighterOf(c.floored);
        stats(down).Health = c.health;
        // Side by side along the east ropes, the floored one nearer them.
        const float y = player().transform().position().y;
        fighterOf(otherSide(c.floored)).transform().setPositionAndRotation({1.2f, y, 0.0f}, rotation::look({1.0f, 0.0f, 0.0f}));
        down.transform().setPositionAndRotation({2.4f, y, 0.0f}, rotation::look({-1.0f, 0.0f, 0.0f}));
        Animator& anim = *down.get<Animator>();
        anim.setFloat("HitID", 5.0f);
        anim.setTrigger("Hit");
        const bool walked = runUntil([&] { return combo().isEntryCombo && doubleOf(c.floored).activeSelf(); }, 2.0);
        EXPECT_EQ(walked, c.walksBackIn);
        if (!walked) {
            runUntil([&] { return !anim.currentState().isName("Fall"); }, 3.0);
            EXPECT_LE(down.transform().position().x, 2.7f + 1e-4f) << "the ropes held the fighter";
            stats(down).Health = 60.0f;
            continue;
        }
        EXPECT_GT(doubleOf(c.floored).transform().position().x, 3.0f) << "the walk begins outside the ropes";
        ASSERT_TRUE(runUntil([&] { return backInTheFight(); }, 10.0)) << "the walk never ended";
        EXPECT_FALSE(combo().isEntryCombo);
        EXPECT_LE(std::abs(down.transform().position().x), 2.7f + 1e-4f) << "back inside the ropes";
        EXPECT_LT(apart(), 1.2f + 0.2f) << "the fighters take up where the doubles met";
        EXPECT_LT(std::abs(bearing()), 10.0f) << "face to face (the ropes may have nudged one)";
        // The fight goes on: the opponent's logic still acts and the clock still runs.
        FKManage& match = *world.scene().findWithTag(FKManage::kTag)->get<FKManage>();
        EXPECT_TRUE(match.RoundStarted);
        EXPECT_FALSE(match.RoundEnded);
        EXPECT_TRUE(opponent().get<AIControlInput>()->enabled());
    }
}

// Each opponent fights to its wrestler-screen bars: more power, harder blows; more speed,
// quicker attacks; more strength, a longer reach that its logic engages from. The player's
// wrestlers all fight with the plain moves.
TEST_F(GamePlaySceneTest, OpponentsFightToTheirBars)
{
    store(kMatches[0]);
    open(scenes::GamePlay);
    // The fight waits behind the line-up: its roster is read as built.
    const LevelManager& cast = *world.scene().findComponent<LevelManager>(true);
    struct Moves {
        float jabDamage; // the jab's SetDamage
        float jabPace;   // the jab state's speed
        float reach;     // DistanceToReact
    };
    const auto movesOf = [](Object& fighter) {
        const AnimGraph& graph = *fighter.get<Animator>()->graph();
        const AnimState& jab = graph.states()[static_cast<std::size_t>(graph.findState("Jab"))];
        float damage = 0.0f;
        for (const AnimEvent& e : jab.clip->events())
            if (e.operation == "SetDamage")
                damage = e.argument.f;
        return Moves{damage, jab.speed, fighter.get<HitReaction>()->DistanceToReact};
    };
    const Moves plain = movesOf(*cast.players.front());
    for (const Ref<Object>& p : cast.players) {
        const Moves m = movesOf(*p);
        EXPECT_EQ(m.jabDamage, plain.jabDamage);
        EXPECT_EQ(m.jabPace, plain.jabPace);
        EXPECT_EQ(m.reach, plain.reach);
    }
    for (int a = 1; a <= roster::kWrestlers; ++a)
        for (int b = 1; b <= roster::kWrestlers; ++b) {
            const roster::Stats& sa = roster::wrestler(a).stats;
            const roster::Stats& sb = roster::wrestler(b).stats;
            const Moves ma = movesOf(*cast.enemy[static_cast<std::size_t>(a - 1)]);
            const Moves mb = movesOf(*cast.enemy[static_cast<std::size_t>(b - 1)]);
            SCOPED_TRACE(testing::Message() << "E" << a << " against E" << b);
            if (sa.power > sb.power) {
                EXPECT_GT(ma.jabDamage, mb.jabDamage);
            }
            if (sa.speed > sb.speed) {
                EXPECT_GT(ma.jabPace, mb.jabPace);
            }
            if (sa.strength > sb.strength) {
                EXPECT_GT(ma.reach, mb.reach);
            }
        }
    for (const Ref<Object>& e : cast.enemy)
        EXPECT_LT(e->get<AIControlInput>()->DistanceToKeep, e->get<HitReaction>()->DistanceToReact)
            << "the opponent closes in to within its reach";
    const roster::Stats& top = roster::wrestler(roster::kWrestlers).stats;
    EXPECT_GT(movesOf(*cast.enemy.back()).jabDamage, plain.jabDamage * (1.0f + top.power * 0.5f))
        << "the champion hits much harder than the player's plain moves";
}

// A combo asked for just before the fall holds the doubles through its short delay: the fall
// against the ropes starts no walk back in, and the combo plays out.
TEST_F(GamePlaySceneTest, AWalkBackInAskedForInAComboStartWaitGivesWay)
{
    enterByTheEntry(kMatches[0]);
    waitForTheBell();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(runUntil([&] { return backInTheFight(); }, 20.0));
    const float y = player().transform().position().y;
    player().transform().setPositionAndRotation({1.2f, y, 0.0f}, rotation::look({1.0f, 0.0f, 0.0f}));
    opponent().transform().setPositionAndRotation({2.65f, y, 0.0f}, rotation::look({-1.0f, 0.0f, 0.0f}));
    combo().OnComboClick("Player");
    Animator& anim = *opponent().get<Animator>();
    anim.setFloat("HitID", 5.0f);
    anim.setTrigger("Hit");
    // The combo holds the doubles from its request: the ropes hold the floored fighter.
    ASSERT_TRUE(runUntil([&] { return combo().isComboActive || combo().isEntryCombo; }, 1.0));
    EXPECT_TRUE(combo().isComboActive) << "the walk took the doubles from the waiting combo";
    EXPECT_FALSE(combo().isEntryCombo);
    ASSERT_TRUE(runUntil([&] { return backInTheFight(); }, 10.0)) << "the combo never ended";
    EXPECT_FALSE(combo().isComboActive);
}

// On the keys the fighter does not face the opponent by itself: walking on with a side key
// held curves the walk that way until the opponent is ahead, and the walk then reaches it.
TEST_F(GamePlaySceneTest, TheKeysTurnTheFighterToFaceAndReachTheOpponent)
{
    enterByTheEntry(kMatches[0]);
    waitForTheBell();
    if (HasFatalFailure())
        return;
    struct Case {
        const char* name;
        float facingDegrees; // the player's facing, the opponent straight along +x
        Key side;            // the side key toward the opponent
    };
    const Case cases[] = {
        {"opponent on the left", 180.0f, Key::Up},   // facing -z: +x is to its left
        {"opponent on the right", 0.0f, Key::Down},  // facing +z: +x is to its right
        {"opponent behind", -90.0f, Key::Down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standAt(glm::vec3(-1.5f, 0.0f, 0.0f), 3.0f);
        player().transform().setEulerAngles({0.0f, c.facingDegrees, 0.0f});
        world.input().pressKey(Key::Right);
        world.input().pressKey(c.side);
        const bool faced = runUntil([&] { return std::abs(bearing()) < 15.0f; }, 3.0);
        world.input().releaseKey(c.side);
        EXPECT_TRUE(faced) << "still " << bearing() << " degrees off";
        EXPECT_TRUE(runUntil([&] { return apart() < 1.2f || !backInTheFight(); }, 3.0)) << "the walk never reached the opponent";
        world.input().releaseKey(Key::Right);
        frames(5);
    }

    // With no key held the fighter turns to face the opponent by itself.
    standAt(glm::vec3(-1.5f, 0.0f, 0.0f), 3.0f);
    player().transform().setEulerAngles({0.0f, -90.0f, 0.0f}); // its back to the opponent
    EXPECT_TRUE(runUntil([&] { return std::abs(bearing()) < 15.0f; }, 3.0)) << "still " << bearing() << " degrees off";
}

// The guard shows: "Block" goes up from the stance and from a walk, and comes down.
TEST_F(GamePlaySceneTest, TheGuardIsRaisedWhileTheFighterBlocks)
{
    enterByTheEntry(kMatches[0]);
    waitForTheBell();
    if (HasFatalFailure())
        return;
    Animator& anim = *player().get<Animator>();
    const auto state = [&](const char* name) { return [&anim, name] { return anim.currentState().isName(name); }; };
    standAt(glm::vec3(-2.5f, 0.0f, 0.0f), 3.0f);
    world.input().pressKey(Key::L);
    EXPECT_TRUE(runUntil(state("Block"), 0.5)) << "no guard from the stance";
    world.input().releaseKey(Key::L);
    EXPECT_TRUE(runUntil(state("Locomotion"), 0.5)) << "the guard stays up";

    standAt(glm::vec3(-2.5f, 0.0f, 0.0f), 3.0f);
    world.input().pressKey(Key::Left);
    ASSERT_TRUE(runUntil(state("WalkBack"), 0.5));
    world.input().pressKey(Key::L);
    EXPECT_TRUE(runUntil(state("Block"), 0.5)) << "no guard on the move";
    world.input().releaseKey(Key::Left);
    world.input().releaseKey(Key::L);
    EXPECT_TRUE(runUntil(state("Locomotion"), 0.5));
}

// The keyboard reaches every fight button: the guard keys hold block and dodge, U starts a
// combo where the COMBO button is offered, P and Escape pause and then resume.
TEST_F(GamePlaySceneTest, EveryFightButtonHasItsKey)
{
    enterByTheEntry(kMatches[0]);
    waitForTheBell();
    if (HasFatalFailure())
        return;
    ASSERT_FALSE(world.input().hasTouchScreen());
    EXPECT_TRUE(shown("KeyboardHints")) << "the keys are shown in the keyboard scheme";
    for (auto [key, field, name] : {std::tuple{Key::L, &User_Stats::Block, "block"}, {Key::Space, &User_Stats::Dodge, "dodge"}}) {
        SCOPED_TRACE(name);
        world.input().pressKey(key);
        frames(2);
        EXPECT_TRUE(stats(player()).*field);
        world.input().releaseKey(key);
        frames(2);
        EXPECT_FALSE(stats(player()).*field);
    }

    for (Key pause : {Key::P, Key::Escape}) {
        SCOPED_TRACE(pause == Key::P ? "P" : "Escape");
        world.input().pressKey(pause);
        frames(1);
        world.input().releaseKey(pause);
        frames(1);
        EXPECT_TRUE(shown("PausePanel")) << "the key pauses";
        frames(120); // the pause takes effect
        EXPECT_FLOAT_EQ(world.time().timeScale(), 0.0f);
        world.input().pressKey(pause);
        frames(1);
        world.input().releaseKey(pause);
        frames(1);
        EXPECT_FALSE(shown("PausePanel")) << "and on the pause panel resumes";
        EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
    }

    ComboManager& cm = *ComboManager::cm_Instance;
    ASSERT_TRUE(shown("ComboButton"));
    ASSERT_FALSE(covered("ComboButton"));
    world.input().pressKey(Key::U);
    frames(1);
    world.input().releaseKey(Key::U);
    EXPECT_TRUE(runUntil([&] { return cm.isComboActive || cm.comboPerson == "Player"; }, 3.0)) << "U starts the combo";
}

// The player's own keys, stored before the fight: each reaches its action through the input,
// the key it replaced no longer does (a swapped key works the other action), Escape still
// pauses, and the hints say the keys as bound.
TEST_F(GamePlaySceneTest, TheStoredKeysWorkTheFightInPlaceOfTheOldOnes)
{
    using Action = KeyBindings::Action;
    KeyBindings mine = KeyBindings::defaults();
    ASSERT_TRUE(mine.bind(Action::Punch, 0, Key::K)); // kick takes J
    ASSERT_TRUE(mine.bind(Action::Block, 0, Key::Digit1));
    ASSERT_TRUE(mine.bind(Action::Pause, 0, Key::Q));
    ASSERT_TRUE(mine.bind(Action::Combo, 0, Key::G));
    ASSERT_TRUE(mine.bind(Action::Right, 0, Key::Semicolon));
    mine.save(prefs());
    enterByTheEntry(kMatches[0]);
    waitForTheBell();
    if (HasFatalFailure())
        return;

    const auto textOf = [&](std::string_view name) {
        const Text* t = must(name).get<Text>();
        return t ? t->text : std::string();
    };
    const std::string hints = textOf("KeyboardHintsLine");
    for (const char* said : {"UP LEFT DOWN ; / WASD walk", "K punch", "J kick", "1 block", "G combo", "Q / ESC pause"})
        EXPECT_NE(hints.find(said), std::string::npos) << "'" << said << "' is not in: " << hints;
    EXPECT_EQ(textOf("ComboKey"), "G");

    User_Stats& me = stats(player());
    const auto settled = [&] {
        return !me.Punch && !me.Kick && me.anim && me.anim->getFloat("Attacking") == 0.0f && me.Stamina > 20.0f;
    };
    struct Strike {
        Key key;
        bool punch; // else a kick
    };
    for (const Strike& s : {Strike{Key::K, true}, Strike{Key::J, false}}) {
        SCOPED_TRACE(keyName(s.key));
        ASSERT_TRUE(runUntil(settled, 5.0)) << "the fighter never settled";
        world.input().pressKey(s.key);
        const bool struck = runUntil([&] { return s.punch ? me.Punch || me.anim->getBool("Punch") : me.Kick || me.anim->getBool("Kick"); }, 0.5);
        const bool wrong = s.punch ? me.Kick : me.Punch;
        world.input().releaseKey(s.key);
        EXPECT_TRUE(struck);
        EXPECT_FALSE(wrong);
    }

    ASSERT_TRUE(runUntil(settled, 5.0));
    for (auto [key, blocks] : {std::pair{Key::L, false}, {Key::Digit1, true}}) {
        SCOPED_TRACE(keyName(key));
        world.input().pressKey(key);
        frames(2);
        EXPECT_EQ(me.Block, blocks);
        world.input().releaseKey(key);
        frames(2);
    }
    world.input().pressKey(Key::Semicolon);
    frames(2);
    EXPECT_GT(me.Dir, 0.0f) << "the new key walks";
    world.input().releaseKey(Key::Semicolon);
    world.input().pressKey(Key::Right);
    frames(2);
    EXPECT_EQ(me.Dir, 0.0f) << "the old one no more";
    world.input().releaseKey(Key::Right);

    for (auto [key, pauses] : {std::pair{Key::P, false}, {Key::Q, true}, {Key::Escape, true}}) {
        SCOPED_TRACE(keyName(key));
        press(key);
        frames(1);
        // Asserted: a fight left paused stops the game clock the rest of the test runs on.
        ASSERT_EQ(shown("PausePanel"), pauses);
        if (!pauses)
            continue;
        frames(120);
        press(key);
        frames(1);
        ASSERT_FALSE(shown("PausePanel")) << "and the same key resumes";
    }

    ComboManager& cm = combo();
    const Button& comboButton = *must("ComboButton").get<Button>();
    ASSERT_TRUE(runUntil([&] { return shown("ComboButton") && comboButton.interactable && !covered("ComboButton"); }, 10.0))
        << "the combo is never offered";
    press(Key::U);
    frames(30);
    EXPECT_FALSE(cm.isComboActive || cm.comboPerson == "Player") << "U starts no combo";
    press(Key::G);
    EXPECT_TRUE(runUntil([&] { return cm.isComboActive || cm.comboPerson == "Player"; }, 3.0)) << "G starts the combo";
}

// On a phone the match runs in the mobile scheme: the touch controls show, the joystick walks
// the fighter in and the punch button throws.
TEST_F(GamePlaySceneTest, TheTouchControlsDriveTheFighterOnAPhone)
{
    store(kMatches[0]);
    world.input().setTouchScreen(true); // the device's fact; the game picks the touch controls from it
    open(scenes::GamePlay);
    ASSERT_EQ(must("GameSettings").get<FKManage>()->ControlScheme, ControlSetUp::Mobile);
    ASSERT_TRUE(tap("DoneButton"));
    ASSERT_TRUE(tap("LetsFightButton"));
    ASSERT_TRUE(runUntil([&] { return shown("GamePlay"); }, kLongestEntry));
    waitForTheBell();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(shown("TouchControls"));
    EXPECT_FALSE(stats(player()).SetInput);

    constexpr int kThumb = 3;
    const glm::vec2 rest = centreOf(must("JoyStickBackground"));
    const float before = apart();
    world.input().touchDown(kThumb, pixels(rest));
    frames(1);
    world.input().touchMove(kThumb, pixels(rest + glm::vec2(100.0f, 0.0f)));
    runUntil([&] { return apart() < 1.2f; }, 1.5);
    EXPECT_GT(LeftAndroidController::LeftController->FinalDirection.x, 0.5f);
    EXPECT_LT(apart(), before - 0.5f) << "the stick pushed toward the opponent walks the fighter in";
    world.input().touchUp(kThumb, pixels(rest + glm::vec2(100.0f, 0.0f)));
    frames(1);
    EXPECT_EQ(LeftAndroidController::LeftController->FinalDirection, glm::vec3(0.0f));

    Object& punch = must("PunchButton");
    const glm::vec2 at = pixels(centreOf(punch));
    world.input().touchDown(kThumb, at);
    frames(2);
    EXPECT_TRUE(stats(player()).Punch) << "pressing punch sets the intention";
    world.input().touchUp(kThumb, at);
    frames(1);
    EXPECT_FALSE(stats(player()).Punch) << "releasing it clears it";
}

} // namespace
} // namespace tb::test
