/*
 * Plays the fight's panels and its set-up in a world with scripted services, and checks what
 * reaches the preferences, events, links, sounds, current scene and time scale. A test writes its
 * preferences, builds the objects and runs a frame, so that the start steps see both, then calls
 * the handlers directly. Much of the behaviour is delayed, so the clock is stepped to either side
 * of a moment. Preferences, events and links pile up within one test, so a test with several cases
 * rewrites them or compares with a count taken before.
 */
#include "support/WorldFixture.hpp"

#include "combo/ComboManager.hpp"
#include "fight/HealthManagerAccordingLevel.hpp"
#include "fight/User_Stats.hpp"
#include "fight/LevelSelection.hpp"
#include "fight/UI.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/services/Advertising.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/Links.hpp"
#include "platform/services/Network.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"
#include "state/SceneNames.hpp"

namespace tb::test {
namespace {

// The fight scene's panels with everything they touch: the difficulty's reward, a music and a
// sound source, texts, the counter, and scripted services.
class FightPanelsTest : public WorldFixture {
protected:
    // The three service pointers are borrowed: the world owns the services, and SetUp() takes each
    // pointer before it moves the owner away.
    ScriptedAdvertising* ads = nullptr;
    FixedNetwork* network = nullptr;
    RecordingLinks* links = nullptr;
    UI* ui = nullptr;

    void SetUp() override
    {
        // Static references outlive a test, so both are emptied here; one left from an earlier
        // test could stand in the way of what build() registers.
        UI::ui_Intance.reset();
        HealthManagerAccordingLevel::h_Instance.reset();
        auto a = std::make_unique<ScriptedAdvertising>();
        ads = a.get();
        world.setAdvertising(std::move(a));
        auto n = std::make_unique<FixedNetwork>(true);
        network = n.get();
        world.setNetwork(std::move(n));
        auto l = std::make_unique<RecordingLinks>(world.log());
        links = l.get();
        world.setLinks(std::move(l));
        for (std::string_view name : {scenes::Loading, scenes::MainMenu, scenes::ModesSelection, scenes::LevelSelection})
            world.addScene(std::string(name), [](Scene&) {});
        world.prefs().setString(keys::Music, keys::On);
        world.prefs().setString(keys::Sound, keys::On);
    }

    // The preferences come first, because the start steps that run in the frame at the end read
    // them. The defaults are mode 1, level 0, worth 100 coins, with that level the highest
    // unlocked one. Before a second call in one test, clear the scene, or the names shown() looks
    // up occur twice.
    void build(int mode = 1, int level = 0, int unlocked = 1)
    {
        Preferences& prefs = world.prefs();
        prefs.setInt(keys::Mode, mode);
        if (const auto* k = modes::keysOf(mode)) {
            prefs.setInt(k->levelNumber, level);
            prefs.setInt(k->unlockLevel, unlocked);
        }
        make("Difficulty").add<HealthManagerAccordingLevel>();
        ui = &make("UI").add<UI>();
        ui->pausePanel = Ref<Object>(make("Pause"));
        ui->winPanel = Ref<Object>(make("Win"));
        ui->failPanel = Ref<Object>(make("Fail"));
        ui->ratePanel = Ref<Object>(make("Rate"));
        Object& music = make("Music");
        music.add<AudioSource>();
        ui->music = Ref<Object>(music);
        Object& sound = make("Sound");
        sound.add<AudioSource>();
        ui->sound = Ref<Object>(sound);
        ui->totalRewardOfLevel = Ref<Text>(make("Reward").add<Text>());
        ui->totalCoins = Ref<Text>(make("Coins").add<Text>());
        ui->Counter = Ref<Text>(make("Counter").add<Text>());
        ui->counterSound = {AudioClip::silence("count", 0.2f, 8000)};
        ui->storePageAddress = "https://store.example/turnbuckle";
        frames(1);
    }

    // find() passes over inactive objects, so hidden and missing look the same: a misspelt name
    // reads as hidden, and an expectation of false would still hold.
    bool shown(const char* name) { return scene().find(name).get() != nullptr; }
    bool musicOn() { return ui->music->get<AudioSource>()->enabled(); }
    int coins() { return world.prefs().getInt(keys::Coin); }
};

TEST_F(FightPanelsTest, StartsWithEveryPanelHiddenAndTheSwitchesApplied)
{
    world.prefs().setString(keys::Sound, keys::Off);
    world.time().setTimeScale(0.0f);
    build();
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
    for (const char* panel : {"Pause", "Win", "Fail", "Rate", "Counter"})
        EXPECT_FALSE(shown(panel)) << panel;
    EXPECT_TRUE(musicOn());
    EXPECT_FALSE(ui->sound->get<AudioSource>()->enabled());
}

TEST_F(FightPanelsTest, PauseTakesEffectAfterItsDelayAndResumeCallsItOff)
{
    build();
    ui->onPause();
    EXPECT_TRUE(shown("Pause"));
    // The stop is due 1.8 s after the press: at 1.7 s the fight still runs, at 1.9 s it stands.
    advance(1.7);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f) << "the fight goes on for 1.8 s";
    advance(0.2);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.0f);
    EXPECT_EQ(ads->interstitials(), 1);
    EXPECT_FALSE(musicOn());
    ui->onResume();
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_FALSE(shown("Pause"));
    EXPECT_TRUE(musicOn());

    ui->onPause();
    advance(0.5);
    ui->onResume(); // within the delay
    // Carries the clock to 3.5 s after the press, well past the 1.8 s delay, so a stop that
    // onResume() had not cancelled would show as a time scale of 0.
    advance(3.0);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
}

TEST_F(FightPanelsTest, GoingOutOfSightPausesARunningFightOnly)
{
    build();
    world.input().reportOutOfSight();
    frames(1);
    EXPECT_TRUE(shown("Pause"));
    advance(2.0);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.0f);

    // Paused already, or a result showing: nothing more opens or restarts.
    world.input().reportOutOfSight();
    frames(1);
    ui->onResume();
    world.input().reportOutOfSight();
    // The loss comes before the next frame, so the UI meets the pending report with the fail panel
    // already showing.
    ui->onFail();
    frames(1);
    EXPECT_FALSE(shown("Pause")) << "no pause over the fail panel";
    frames(1);
    EXPECT_FALSE(shown("Pause")) << "the report lasts one frame";
}

TEST_F(FightPanelsTest, WinPaysTheRewardAndUnlocksOnlyTheHighestLevel)
{
    // level counts from 0 and unlocked from 1, so the highest unlocked level is being played when
    // unlocked is level + 1, as with 9 and 10. With level 0 and 3 unlocked, the win leaves the 3
    // alone.
    struct Case {
        int mode, level, unlocked;
        int unlockedAfter;
        const char* event;
    };
    const Case cases[] = {
        {1, 0, 1, 2, "E_LevelWin"},   // the highest unlocked level was won
        {1, 0, 3, 3, "E_LevelWin"},   // a lower one was won
        {2, 9, 10, 11, "M_LevelWin"}, // the tenth: 11 for the rest of the fight
        {3, 4, 5, 6, "H_LevelWin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
        // A fresh fight scene per case, keeping the services.
        for (const auto& o : scene().objects())
            o->destroy();
        frames(1);
        world.prefs().setInt(keys::Coin, 500);
        const std::size_t eventsBefore = world.analytics().events().size();
        build(c.mode, c.level, c.unlocked);
        // Read from the live component, so the test follows the difficulty table: mode 1 level 0
        // pays 100 and ends at 600 coins, mode 2 level 9 pays 160, mode 3 level 4 pays 200.
        const int reward = HealthManagerAccordingLevel::h_Instance->coins;
        ui->onLevelComplete();
        EXPECT_TRUE(shown("Win"));
        // Paid and unlocked together, before any panel button can be pressed.
        EXPECT_EQ(coins(), 500 + reward);
        EXPECT_EQ(world.prefs().getInt(modes::keysOf(c.mode)->unlockLevel), c.unlockedAfter);
        EXPECT_EQ(ui->totalRewardOfLevel->text, std::to_string(reward));
        EXPECT_EQ(ui->totalCoins->text, std::to_string(500 + reward));
        EXPECT_EQ(world.analytics().events().size(), eventsBefore) << "the result is reported with the interstitial";
        // Steps past the delayed part, which reports the result and stops the game. The unlock is
        // checked again afterwards, because a second unlock in there would carry the first row's 2
        // on to 3.
        advance(1.9);
        EXPECT_EQ(world.prefs().getInt(modes::keysOf(c.mode)->unlockLevel), c.unlockedAfter);
        ASSERT_EQ(world.analytics().events().size(), eventsBefore + 1);
        const auto& e = world.analytics().events().back();
        EXPECT_EQ(e.name, c.event);
        EXPECT_EQ(e.params, (std::vector<std::pair<std::string, int>>{{"GamePlay", c.level}}));
        EXPECT_FLOAT_EQ(world.time().timeScale(), 0.0f);
        world.time().setTimeScale(1.0f);
    }
}

// Next is pressed 0.5 s after the win, before the delayed part is due. The 500 + 100 coins and the
// unlock have to be stored by then, since the player is leaving the scene.
TEST_F(FightPanelsTest, NextRightAfterTheWinKeepsTheUnlock)
{
    build(1, 0, 1);
    world.prefs().setInt(keys::Coin, 500);
    ui->onLevelComplete();
    advance(0.5);
    ui->OnNext();
    frames(1);
    EXPECT_EQ(scene().name(), scenes::LevelSelection);
    EXPECT_EQ(coins(), 600);
    EXPECT_EQ(world.prefs().getInt(keys::E_UnlockLevel), 2);
}

// Level 3 with 4 unlocked is the highest one open, so a win would have raised the 4 to 5; that
// gives the unchanged 4 its meaning.
TEST_F(FightPanelsTest, FailShowsThePanelThenStopsTheGame)
{
    build(2, 3, 4);
    ui->onFail();
    EXPECT_TRUE(shown("Fail"));
    advance(1.9);
    EXPECT_EQ(ads->interstitials(), 1);
    ASSERT_EQ(world.analytics().events().size(), 1u);
    EXPECT_EQ(world.analytics().events()[0].name, "M_LevelFail");
    EXPECT_EQ(world.prefs().getInt(keys::M_UnlockLevel), 4) << "no unlock on a loss";
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.0f);
}

// Mode 0 has no preference keys, so there is no level to unlock or report. The panel and the
// delayed stop must not depend on those keys.
TEST_F(FightPanelsTest, ModeOutsideTheRangeSkipsUnlockAndEventsButNotThePanel)
{
    build(0);
    ui->onLevelComplete();
    advance(1.9);
    EXPECT_TRUE(shown("Win"));
    EXPECT_TRUE(world.analytics().events().empty());
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.0f);
}

// Calls WaitingForComplete() directly, once per win, without the delay that onLevelComplete()
// brings. The third counted win shows the prompt and the count begins again, hence prompts at wins
// 3 and 6.
TEST_F(FightPanelsTest, RatingPromptAfterEveryThirdCountedWin)
{
    build();
    std::vector<bool> prompts;
    for (int win = 0; win < 6; ++win) {
        ui->ratePanel->setActive(false);
        ui->WaitingForComplete();
        prompts.push_back(shown("Rate"));
    }
    EXPECT_EQ(prompts, (std::vector<bool>{false, false, true, false, false, true}));

    network->setReachable(false);
    ui->WaitingForComplete();
    EXPECT_EQ(world.prefs().getInt(keys::GAMEOVER_COUNT), 0) << "an offline win is not counted";

    network->setReachable(true);
    // One counted win first, so that the 0 expected after rating is the button's doing and not a
    // leftover.
    ui->WaitingForComplete();
    ui->onClickRate();
    EXPECT_EQ(world.prefs().getInt(keys::RateUs), 2);
    EXPECT_EQ(links->opened(), (std::vector<std::string>{"https://store.example/turnbuckle"}));
    EXPECT_EQ(world.prefs().getInt(keys::GAMEOVER_COUNT), 0);
    for (int win = 0; win < 3; ++win)
        ui->WaitingForComplete();
    EXPECT_EQ(world.prefs().getInt(keys::GAMEOVER_COUNT), 0) << "never counted again once rated";
    EXPECT_FALSE(shown("Rate"));
}

TEST_F(FightPanelsTest, RateWithoutNetworkOnlyHidesAndResets)
{
    build();
    world.prefs().setInt(keys::GAMEOVER_COUNT, 2);
    network->setReachable(false);
    ui->ratePanel->setActive(true);
    ui->onClickRate();
    EXPECT_FALSE(shown("Rate"));
    EXPECT_EQ(world.prefs().getInt(keys::GAMEOVER_COUNT), 0);
    EXPECT_EQ(world.prefs().getInt(keys::RateUs), 0);
    EXPECT_TRUE(links->opened().empty());
}

// The prompt comes up with game time stopped, and every one of its six buttons acts there.
TEST_F(FightPanelsTest, EveryRatingButtonActsWhileThePromptHasStoppedTheGame)
{
    struct Case {
        void (UI::*button)();
        bool rates;
    };
    const Case cases[] = {{&UI::onClickRate, true},     {&UI::onClickRate_4, true},    {&UI::onClickRate_5, true},
                          {&UI::onClickLater, false},   {&UI::onClickLater_2, false},  {&UI::onClickLater_3, false}};
    build();
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        // Needed in every round: a rating button leaves RateUs at 2, and then WaitingForComplete()
        // would not bring the prompt up for the next row.
        world.prefs().setInt(keys::RateUs, 0);
        world.prefs().setInt(keys::GAMEOVER_COUNT, 2);
        const std::size_t linksBefore = links->opened().size();
        ui->WaitingForComplete();
        ASSERT_TRUE(shown("Rate"));
        ASSERT_FLOAT_EQ(world.time().timeScale(), 0.0f);
        // A count other than 0, to show that the button itself resets it.
        world.prefs().setInt(keys::GAMEOVER_COUNT, 1);
        (ui->*c.button)();
        // The time scale is still 0 in this frame, so a button that waited for game time would not
        // have acted yet.
        frames(1);
        EXPECT_FALSE(shown("Rate"));
        EXPECT_EQ(world.prefs().getInt(keys::GAMEOVER_COUNT), 0);
        EXPECT_EQ(world.prefs().getInt(keys::RateUs), c.rates ? 2 : 0);
        EXPECT_EQ(links->opened().size(), linksBefore + (c.rates ? 1 : 0));
    }
}

// level counts from 0, so 9 is the tenth. Mode 1 then goes on to 2 and 2 to 3, while 3 is the last
// and stays.
TEST_F(FightPanelsTest, NextAdvancesTheModeOnlyAfterTheTenthLevel)
{
    struct Case {
        int mode, level, modeAfter;
    };
    const Case cases[] = {{1, 9, 2}, {2, 9, 3}, {3, 9, 3}, {1, 8, 1}, {2, 0, 2}};
    build();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
        world.prefs().setInt(keys::Mode, c.mode);
        world.prefs().setInt(modes::keysOf(c.mode)->levelNumber, c.level);
        // Pressed once per row with no frame between: the scene changes in the frame after the
        // loop, so ui stays valid until then.
        ui->OnNext();
        EXPECT_EQ(world.prefs().getInt(keys::Mode), c.modeAfter);
    }
    frames(1);
    EXPECT_EQ(scene().name(), scenes::LevelSelection);
}

TEST_F(FightPanelsTest, WaysOutOfTheFightScene)
{
    struct Case {
        std::function<void(UI&)> press;
        std::string_view scene;
    };
    const Case cases[] = {{[](UI& u) { u.onRestart(); }, scenes::Loading},
                          {[](UI& u) { u.onHome(); }, scenes::MainMenu},
                          {[](UI& u) { u.Modes(); }, scenes::ModesSelection}};
    world.addScene("GamePlay", [](Scene&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        world.loadSceneNow("GamePlay");
        UI::ui_Intance.reset();
        build();
        // Set after build(), whose start step puts the scale at 1: the buttons have to work from a
        // stopped fight.
        world.time().setTimeScale(0.0f);
        c.press(*ui);
        frames(1);
        EXPECT_EQ(scene().name(), c.scene);
    }
}

// The first number appears about 0.5 s after the call and the next ones a second apart. The
// readings fall at 0.55, 1.55, 2.55 and 3.55 s, shortly after each change: 1, 2, 3, then hidden.
TEST_F(FightPanelsTest, EndOfFightCounter)
{
    build();
    ui->LastCounter();
    advance(0.45);
    EXPECT_FALSE(shown("Counter"));
    std::vector<std::string> texts;
    for (int i = 0; i < 4; ++i) {
        advance(0.1);
        texts.push_back(shown("Counter") ? ui->Counter->text : "hidden");
        advance(0.9);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "2", "3", "hidden"}));
    ASSERT_FALSE(world.audio().history().empty());
    EXPECT_EQ(world.audio().history().back().clip, "count");
    EXPECT_EQ(world.audio().history().back().source, "Sound") << "on the sound effects' source";

    // With "Sound" Off the counter counts in silence.
    world.audio().clearHistory();
    world.prefs().setString(keys::Sound, keys::Off);
    for (const auto& o : scene().objects())
        o->destroy();
    frames(1);
    UI::ui_Intance.reset();
    build();
    ui->LastCounter();
    advance(4.0);
    EXPECT_EQ(world.audio().timesPlayed("count"), 0u);
}

// The argument is not a percentage to display: after a call with 100 the gauge stands at 0.9.
TEST_F(FightPanelsTest, PlayerHealthLowersTheGauge)
{
    build();
    Image& gauge = make("Gauge").add<Image>();
    ui->healthImage = Ref<Image>(gauge);
    ui->PlayerHealth(100.0f);
    EXPECT_FLOAT_EQ(gauge.fillAmount(), 0.9f);
}

class FightSetUpTest : public WorldFixture {
protected:
    LevelSelection* setUp = nullptr;
    LevelManager* roster = nullptr;

    void SetUp() override
    {
        LevelSelection::levelSelection_Instance.reset();
        LevelManager::level_Manager.reset();
    }

    // players is 1 for a one-against-one match and 2 for a tag match. Mode 3 and level 6 decide
    // the start event, H_LevelStart with 6.
    void build(int players)
    {
        world.prefs().setInt(keys::Players, players);
        world.prefs().setInt(keys::Mode, 3);
        world.prefs().setInt(keys::H_LevelNumber, 6);
        roster = &make("Roster").add<LevelManager>();
        roster->playerSelector = {Ref<Object>(make("p0sel"))};
        roster->players = {Ref<Object>(make("p0"))};
        roster->comboPlayers = {Ref<Object>(make("pc0"))};
        roster->enemySelector = {Ref<Object>(make("E1"))};
        roster->enemy = {Ref<Object>(make("e0"))};
        roster->comboEnemy = {Ref<Object>(make("ec0"))};
        setUp = &make("LevelSelection").add<LevelSelection>();
        setUp->levels = {Ref<Object>(make("Arena0")), Ref<Object>(make("Arena1"))};
        setUp->mobileController = Ref<Object>(make("Controls"));
        setUp->mobileControllerDummy = Ref<Object>(make("Dummy"));
        setUp->fade = Ref<Object>(make("Fade"));
        setUp->p1 = Ref<Image>(make("p1").add<Image>());
        setUp->p2 = Ref<Image>(make("p2").add<Image>());
        setUp->E1 = Ref<Image>(make("E1 portrait").add<Image>());
        setUp->E2 = Ref<Image>(make("E2 portrait").add<Image>());
        // add() on an active object has already run the enabling step, with the references still
        // empty; switching the component off and on runs it again with them filled in.
        setUp->setEnabled(false);
        setUp->setEnabled(true); // enabled once its references are set, as a scene build would
        frames(1);
    }
};

// Level 6 lies beyond the two arenas given here, and it is the first arena that shows.
TEST_F(FightSetUpTest, StartShowsTheFirstArenaTheControlsAndReportsTheLevel)
{
    world.time().setTimeScale(0.0f);
    build(1);
    EXPECT_TRUE(scene().find("Arena0"));
    EXPECT_FALSE(scene().find("Arena1"));
    EXPECT_TRUE(scene().find("Controls"));
    EXPECT_FALSE(scene().find("Dummy"));
    EXPECT_FALSE(scene().find("Fade"));
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
    ASSERT_EQ(world.analytics().events().size(), 1u);
    EXPECT_EQ(world.analytics().events()[0].name, "H_LevelStart");
    EXPECT_EQ(world.analytics().events()[0].params, (std::vector<std::pair<std::string, int>>{{"GamePlay", 6}}));
    EXPECT_FALSE(setUp->p2->enabled()) << "no partner portrait in a one-against-one match";
    EXPECT_FALSE(setUp->E2->enabled());
    EXPECT_FALSE(setUp->p1->raycastTarget) << "portraits take touches only in a tag match's normal fight";
}

TEST_F(FightSetUpTest, TheOpponentCallsItsPartnerOnceAtHalfHealth)
{
    build(2);
    ComboManager& combo = make("Combo").add<ComboManager>();
    frames(1);
    User_Stats& opponent = roster->enemy[0]->add<User_Stats>();
    // Switched off, it runs no per-frame rules of its own that could move Health off the values
    // written here.
    opponent.setEnabled(false); // a plain record here
    opponent.Health = 50.01f;
    frames(2);
    EXPECT_FALSE(setUp->enemyIsCalled);
    opponent.Health = 50.0f;
    frames(1);
    EXPECT_TRUE(setUp->enemyIsCalled);
    EXPECT_TRUE(combo.isSecondCallForEnemy) << "the call swapped the doubles in";

    // Clears the mark of the first call and puts the fighters back, so that a second call at 10
    // health would set the flag again.
    combo.isSecondCallForEnemy = false;
    combo.swapBack();
    opponent.Health = 10.0f;
    frames(2);
    EXPECT_FALSE(combo.isSecondCallForEnemy) << "once per fight";
}

TEST_F(FightSetUpTest, PortraitsTakeTouchesOnlyWhileTheTagFightIsNormal)
{
    build(2);
    EXPECT_TRUE(setUp->p2->enabled());
    EXPECT_TRUE(setUp->p1->raycastTarget);
    EXPECT_TRUE(setUp->E2->raycastTarget);
    // An active double stands for a running exchange; a frame later the portrait refuses touches,
    // although the match is still a tag match.
    roster->comboPlayers[0]->setActive(true); // an exchange is on stage
    frames(1);
    EXPECT_FALSE(setUp->p1->raycastTarget);
}

} // namespace
} // namespace tb::test
