#include "ContentFixture.hpp"

#include "combo/ComboManager.hpp"
#include "fight/AIControlInput.hpp"
#include "fight/TrainingRoom.hpp"
#include "fight/UI.hpp"
#include "fight/User_Stats.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/input/Key.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/ui/Text.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"
#include "state/SceneNames.hpp"

#include <functional>
#include <map>
#include <set>
#include <string>

namespace tb::test {
namespace {

// The training room as a player reaches it: the main menu's MODES, then TRAINING, at the keys.
class TrainingRoomTest : public ContentFixture {
protected:
    static constexpr double kBell = 1.0; // seconds from the room's opening to its bell

    void SetUp() override
    {
        world.input().setTouchScreen(false);
        open(scenes::MainMenu);
        frames(1);
    }

    void toTheModes()
    {
        ASSERT_TRUE(tap("Modes"));
        ASSERT_EQ(sceneName(), scenes::ModesSelection);
        frames(1);
    }
    void intoTheRoom()
    {
        if (sceneName() != scenes::ModesSelection)
            toTheModes();
        ASSERT_TRUE(tap("Training"));
        ASSERT_EQ(sceneName(), scenes::Training);
        advance(kBell);
    }

    TrainingRoom& room() { return *TrainingRoom::instance; }
    User_Stats& fighter(bool player)
    {
        LevelManager& roster = *LevelManager::level_Manager;
        const Ref<Object> who = player ? LevelManager::at(roster.players, roster.playerRand)
                                       : LevelManager::at(roster.enemy, roster.enemyRand_1);
        return *who->get<User_Stats>();
    }
    // The dummy stands within reach, in front of the player's fighter.
    void dummyInReach()
    {
        const Transform& me = fighter(true).transform();
        fighter(false).transform().setPosition(me.position() + me.forward() * 0.9f);
    }
    void tapKey(Key key, int heldFrames = 1)
    {
        world.input().pressKey(key);
        frames(heldFrames);
        world.input().releaseKey(key);
        frames(20);
    }
    bool runUntil(const std::function<bool()>& done, double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done())
                return true;
            frames(1);
        }
        return done();
    }
    std::string line(std::string_view name) { return must(name).get<Text>()->text; }

    static std::map<std::string, std::string> store(const Preferences& prefs)
    {
        std::map<std::string, std::string> all;
        for (const Preferences::Entry& e : prefs.entries())
            all[e.key] = e.type == Preferences::Entry::Type::Int ? std::to_string(e.intValue) : e.stringValue;
        return all;
    }
};

// In and out again, blows landed meanwhile, changes nothing the player owns: only the match
// set-up the menus write before any fight; and nothing reaches the analytics.
TEST_F(TrainingRoomTest, GoingInAndBackChangesNoProgress)
{
    prefs().setInt(keys::Coin, 1234);
    prefs().setInt(keys::E_UnlockLevel, 3);
    toTheModes();
    const auto before = store(prefs());
    const std::size_t eventsBefore = world.analytics().events().size();

    intoTheRoom();
    EXPECT_TRUE(shown("TrainingBoard"));
    EXPECT_FALSE(shown("CoachBoard")) << "the room is not a lesson";
    dummyInReach();
    for (int i = 0; i < 30; ++i)
        tapKey(i % 2 ? Key::J : Key::K);
    EXPECT_GT(room().lastDamage(), 0.0f);
    ASSERT_TRUE(tap("TrainingBack"));
    EXPECT_EQ(sceneName(), scenes::ModesSelection);
    frames(2);

    const std::set<std::string> setUp{std::string(keys::Players), std::string(keys::Enemy1),
                                      std::string(keys::Enemy2), std::string(keys::levelNumber)};
    auto after = store(prefs());
    for (const std::string& key : setUp)
        after.erase(key);
    auto expected = before;
    for (const std::string& key : setUp)
        expected.erase(key);
    EXPECT_EQ(after, expected);
    EXPECT_EQ(world.analytics().events().size(), eventsBefore);
}

// The room has no round clock: long past a fight's three minutes, with the dummy fighting
// back, no round ends and nothing is paid.
TEST_F(TrainingRoomTest, NoClockEndsTheRound)
{
    prefs().setInt(keys::Coin, 1234);
    intoTheRoom();
    EXPECT_FALSE(shown("healthImage")) << "no clock shows";
    ASSERT_TRUE(tap("DummySwitch"));
    ASSERT_TRUE(tap("DummySwitch"));
    ASSERT_EQ(room().drill(), AIControlInput::Drill::Fight);
    advance(200.0);
    EXPECT_EQ(sceneName(), scenes::Training);
    const UI& panels = *UI::ui_Intance;
    EXPECT_FALSE(panels.winPanel->activeInHierarchy() || panels.failPanel->activeInHierarchy());
    EXPECT_EQ(prefs().getInt(keys::Coin), 1234);
    EXPECT_FALSE(prefs().hasKey(keys::E_UnlockLevel));
}

// Each blow shows its name and damage, and both fighters stand full again at once.
TEST_F(TrainingRoomTest, ABlowShowsItsDamageAndTheFightersStandRefilled)
{
    intoTheRoom();
    const float full = fighter(false).Health;
    dummyInReach();
    bool shownDamage = false;
    for (int i = 0; i < 12 && !shownDamage; ++i) {
        tapKey(Key::J);
        shownDamage = line("TrainingDamage").rfind("PUNCH: ", 0) == 0;
    }
    EXPECT_TRUE(shownDamage) << line("TrainingDamage");
    EXPECT_EQ(room().lastBlow(), "PUNCH");
    EXPECT_NE(line("TrainingDamage").find(std::to_string(static_cast<int>(room().lastDamage() + 0.5f)) + " DAMAGE"),
              std::string::npos);
    EXPECT_EQ(fighter(false).Health, full);
    EXPECT_EQ(sceneName(), scenes::Training);
}

// The input display keeps the last eight presses, oldest first, one press per tap or hold.
TEST_F(TrainingRoomTest, TheInputDisplayKeepsTheLastEightPresses)
{
    intoTheRoom();
    tapKey(Key::L, 30); // a held guard is one press
    EXPECT_EQ(line("TrainingPresses"), "BLOCK");
    for (int i = 0; i < 4; ++i) {
        tapKey(Key::J);
        tapKey(Key::K);
    }
    ASSERT_EQ(room().lastPresses().size(), TrainingRoom::kShownPresses);
    EXPECT_EQ(line("TrainingPresses"), "PUNCH  KICK  PUNCH  KICK  PUNCH  KICK  PUNCH  KICK");
}

// The switch steps the dummy through stand, block and attack, and the dummy does as it says.
TEST_F(TrainingRoomTest, TheSwitchSetsWhatTheDummyDoes)
{
    intoTheRoom();
    struct Case {
        AIControlInput::Drill drill;
        const char* caption;
    };
    const Case cases[] = {
        {AIControlInput::Drill::Stand, "DUMMY: STAND"},
        {AIControlInput::Drill::Guard, "DUMMY: BLOCK"},
        {AIControlInput::Drill::Fight, "DUMMY: ATTACK"},
        {AIControlInput::Drill::Stand, "DUMMY: STAND"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        if (i > 0) {
            ASSERT_TRUE(tap("DummySwitch"));
        }
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(room().drill(), c.drill);
        EXPECT_EQ(line("DummySwitch Label"), c.caption);
        dummyInReach();
        const glm::vec3 at = fighter(false).transform().position();
        float playerLost = 0.0f;
        bool guarded = true;
        const float full = fighter(true).Health;
        int blows = room().blowsLanded();
        afterEachFrame = [&] {
            guarded = guarded && fighter(false).Block;
            if (room().blowsLanded() != blows && room().lastBlow() == "DUMMY")
                playerLost = room().lastDamage();
            blows = room().blowsLanded();
        };
        advance(8.0);
        afterEachFrame = nullptr;
        EXPECT_EQ(fighter(true).Health, full);
        if (c.drill == AIControlInput::Drill::Fight) {
            EXPECT_GT(playerLost, 0.0f) << "an attacking dummy lands blows";
        } else {
            EXPECT_EQ(playerLost, 0.0f) << "a dummy that stands or guards never strikes";
            EXPECT_EQ(guarded, c.drill == AIControlInput::Drill::Guard);
            EXPECT_LT(glm::distance(at, fighter(false).transform().position()), 0.5f) << "it stays where it stood";
        }
    }
}

// Each prop's button brings both fighters to it, its exchange's button shows, and its key
// plays the exchange on the dummy, whose damage shows; the prop is back for the next try. The
// hammer keeps the fight's rule: only once a combo has ended, and not within 8 s of one.
TEST_F(TrainingRoomTest, EachPropIsBroughtWithinReachOnDemand)
{
    intoTheRoom();
    struct Case {
        const char* button;
        const char* shows; // the exchange button that comes up
        Key key;
    };
    const Case cases[] = {
        {"TrainingGoToChair", "ObjectButton", Key::O},
        {"TrainingGoToTable", "ObjectButton", Key::O},
        {"TrainingGoToStair", "ObjectButton", Key::O},
        {"TrainingGoToChair", "ObjectButton", Key::O}, // again, after it was thrown
        {"TrainingGoToHammer", "HammerButton", Key::H},
        {"TrainingGoToHammer", "HammerButton", Key::H}, // again, after it was used
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        if (c.key == Key::H) {
            ComboManager& combo = *ComboManager::cm_Instance;
            combo.OnComboClick("Player");
            ASSERT_TRUE(runUntil([&] { return combo.isComboOver && combo.comboPerson.empty(); }, 20.0));
            advance(8.5);
        }
        ASSERT_TRUE(tap(c.button));
        frames(10);
        ASSERT_TRUE(shown(c.shows));
        const int blows = room().blowsLanded();
        tapKey(c.key);
        EXPECT_TRUE(runUntil([&] { return room().blowsLanded() > blows && room().lastBlow() != "DUMMY"; }, 15.0))
            << line("TrainingDamage") << " / presses: " << line("TrainingPresses");
        EXPECT_TRUE(runUntil([&] { return fighter(true).object().activeSelf() && fighter(false).object().activeSelf(); }, 15.0));
        advance(1.0);
    }
}

// TAUNT steps the dummy out of reach and the player's fighter taunts, as after a blow taken.
TEST_F(TrainingRoomTest, TauntPlaysThePlayersTaunt)
{
    intoTheRoom();
    dummyInReach();
    frames(5);
    Animator& anim = *fighter(true).object().get<Animator>();
    ASSERT_EQ(anim.getInteger("PlayerTaunt"), 0);
    ASSERT_TRUE(tap("TrainingTaunt"));
    EXPECT_TRUE(runUntil([&] { return anim.getInteger("PlayerTaunt") != 0; }, 1.0));
    EXPECT_GT(glm::distance(fighter(true).transform().position(), fighter(false).transform().position()), 1.4f);
}

// Every way out of the room leads where its caption says, and RESTART opens the room afresh,
// never a fight.
TEST_F(TrainingRoomTest, EachWayOutLeadsWhereItSays)
{
    struct Case {
        const char* pauseButton; // null: the room's own BACK
        std::string_view scene;
    };
    const Case cases[] = {
        {nullptr, scenes::ModesSelection},
        {"RestartButton", scenes::Training},
        {"ModesButton", scenes::ModesSelection},
        {"HomeButton", scenes::MainMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pauseButton ? c.pauseButton : "TrainingBack");
        open(scenes::ModesSelection);
        intoTheRoom();
        if (c.pauseButton) {
            ASSERT_TRUE(tap("PauseButton"));
            advance(1.0);
            ASSERT_TRUE(tap(c.pauseButton));
        } else {
            ASSERT_TRUE(tap("TrainingBack"));
        }
        frames(1);
        EXPECT_EQ(sceneName(), c.scene);
    }
}

} // namespace
} // namespace tb::test
