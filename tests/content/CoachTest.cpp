#include "FightControlsFixture.hpp"

#include "combo/ComboManager.hpp"
#include "fight/Coach.hpp"
#include "fight/FightCue.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/ui/Text.hpp"
#include "state/KeyBindings.hpp"

#include <functional>
#include <initializer_list>
#include <string>

namespace tb::test {
namespace {

using Lesson = Coach::Lesson;

// The fight of a new player's first match, on the touch screen or at the keys, with the
// coach's board and the cue line read as the screen shows them.
class CoachTest : public FightControlsFixture {
protected:
    static constexpr double kPromptWait = 6.0; // seconds a cause may take to bring its prompt (his swing the longest)

    // Every lesson done but these.
    void learnedAllBut(std::initializer_list<Lesson> left)
    {
        for (std::size_t i = 0; i < Coach::kLessons; ++i)
            Coach::learn(prefs(), static_cast<Lesson>(i));
        int bits = prefs().getInt(keys::CoachLearned);
        for (Lesson l : left)
            bits &= ~(1 << static_cast<int>(l));
        prefs().setInt(keys::CoachLearned, bits);
    }

    std::string prompt() { return shown("CoachBoard") ? must("CoachPrompt").get<Text>()->text : std::string(); }
    std::string cue() { return shown("CueBoard") ? must("CueLine").get<Text>()->text : std::string(); }

    User_Stats& opponent()
    {
        LevelManager& roster = *LevelManager::level_Manager;
        return *LevelManager::at(roster.enemy, roster.enemyRand_1)->get<User_Stats>();
    }
    ComboManager& combo() { return *ComboManager::cm_Instance; }
    // The opponent stands `metres` in front of the player's fighter.
    void opponentAt(float metres)
    {
        const Transform& me = player().transform();
        opponent().transform().setPosition(me.position() + me.forward() * metres);
    }
    void tapKey(Key key)
    {
        world.input().pressKey(key);
        frames(1);
        world.input().releaseKey(key);
        frames(1);
    }
    bool promptIs(const std::string& words, double seconds) { return runUntil([&] { return prompt() == words; }, seconds); }
};

// The first steps are taught in turn, in the words of the touch controls: walk to him at the
// bell, and once the stick has walked him, the next lesson; what was done is kept.
TEST_F(CoachTest, TheBellAsksForAWalkUntilTheStickWalks)
{
    intoTheFight();
    ASSERT_FALSE(HasFatalFailure());
    frames(2);
    EXPECT_EQ(prompt(), "Walk to him: drag the stick");

    const glm::vec2 at = pixels(centreOf(must("JoystickArea")));
    world.input().touchDown(1, at);
    frames(1);
    world.input().touchMove(1, at + glm::vec2(0.0f, -80.0f));
    frames(10);
    world.input().touchUp(1, at + glm::vec2(0.0f, -80.0f));
    frames(2);
    EXPECT_TRUE(Coach::learned(prefs(), Lesson::Walk));
    EXPECT_NE(prompt(), "Walk to him: drag the stick");
    EXPECT_TRUE(Coach::on(prefs())) << "a new store has the coach on";
}

// Each prompt comes at the moment it helps, worded with the player's own keys, and goes for
// good once the player has done it. The cue line says why a press did nothing, coach or not.
TEST_F(CoachTest, EachPromptComesWhenItHelpsAndGoesOnceDone)
{
    struct Case {
        const char* name;
        Lesson lesson;
        std::function<void()> cause;
        const char* prompt;
        const char* cue;
        std::function<void()> answer; // the player does it
        bool keys = true;             // at the keys, else by touch
    };
    const Case cases[] = {
        {"a blow into the air", Lesson::TooFar,
         [this] { opponentAt(3.0f), tapKey(Key::J); },
         "Too far: step in", "OUT OF REACH: STEP IN", nullptr},
        {"a press too tired to strike", Lesson::TooTired,
         [this] { player().Stamina = 5.0f, tapKey(Key::J); },
         "Too tired: block and breathe", "TOO TIRED TO STRIKE: BREATHE",
         [this] { player().Stamina = 60.0f, frames(2); }},
        {"a tap too tired to strike", Lesson::TooTired,
         [this] {
             player().Stamina = 5.0f;
             EXPECT_TRUE(tap("PunchButton"));
         },
         "Too tired: block and breathe", "TOO TIRED TO STRIKE: BREATHE", nullptr, false},
        {"near him, the punch rebound to X", Lesson::Strike,
         [this] { opponentAt(1.0f), frames(2); },
         "Press X to punch, K to kick", "",
         [this] { tapKey(Key::X), frames(2); }},
        {"the hammer free to take, away from it", Lesson::Hammer,
         [this] { combo().isComboOver = true, combo().hammerAttackHappening = false; },
         "The hammer: walk to it", "",
         [this] {
             player().transform().setPosition(combo().hammerOnGround->transform().position());
             opponentAt(1.0f);
             frames(2);
             tapKey(Key::H);
         }},
        {"his swing", Lesson::Block, [this] { opponentAt(1.0f); },
         "He swings: hold L to block", "",
         [this] { world.input().pressKey(Key::L), frames(3), world.input().releaseKey(Key::L); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        KeyBindings keys = KeyBindings::defaults();
        if (k.lesson == Lesson::Strike)
            keys.bind(KeyBindings::Action::Punch, 0, Key::X);
        keys.save(prefs());
        learnedAllBut({k.lesson});
        world.input().setTouchScreen(!k.keys);
        intoTheFight();
        ASSERT_FALSE(HasFatalFailure());
        k.cause();
        EXPECT_TRUE(promptIs(k.prompt, kPromptWait)) << "the board says '" << prompt() << "'";
        if (*k.cue) {
            EXPECT_EQ(cue(), k.cue);
        }
        if (!k.answer)
            continue;
        k.answer();
        EXPECT_TRUE(Coach::learned(prefs(), k.lesson));
        EXPECT_NE(prompt(), k.prompt);
    }
}

// In the first tag match, once the player is hurt, the coach asks for the partner; the tap on
// the portrait calls him in and retires the prompt, and a tap during the call says why it
// cannot act.
TEST_F(CoachTest, TheFirstTagMatchAsksForThePartnerOnceHurt)
{
    prefs().setInt(keys::Players, keys::TagMatch);
    prefs().setString(keys::Enemy2, "E3");
    learnedAllBut({Lesson::Tag});
    intoTheFight();
    ASSERT_FALSE(HasFatalFailure());
    frames(2);
    EXPECT_EQ(prompt(), "") << "fresh, the player needs no partner yet";
    player().Health = 60.0f;
    EXPECT_TRUE(promptIs("TAG your partner: tap his portrait", 1.0)) << "the board says '" << prompt() << "'";
    ASSERT_TRUE(tap("PartnerPortrait"));
    frames(2);
    EXPECT_TRUE(Coach::learned(prefs(), Lesson::Tag));
    EXPECT_TRUE(combo().isSecondCall) << "the tap did not call the partner";
    ASSERT_TRUE(tap("PartnerPortrait")) << "during the call the portrait still takes the tap";
    EXPECT_EQ(cue(), "Not now: an exchange is on");
}

// A key chosen over the paused fight is the key the prompt names when the fight goes on: the
// board never tells the player to press a key that no longer does it.
TEST_F(CoachTest, APromptNamesTheKeysChosenWhileItWasUp)
{
    struct Case {
        const char* name;
        const char* cell; // the KEYS page's place the new key goes in
        Key key;
        const char* prompt;
    };
    const Case cases[] = {
        {"punch rebound to X", "KeyPunch1", Key::X, "Press X to punch, K to kick"},
        {"kick rebound to X", "KeyKick1", Key::X, "Press J to punch, X to kick"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        KeyBindings::defaults().save(prefs());
        learnedAllBut({Lesson::Strike});
        world.input().setTouchScreen(false);
        intoTheFight();
        ASSERT_FALSE(HasFatalFailure());
        opponentAt(1.0f);
        ASSERT_TRUE(promptIs("Press J to punch, K to kick", kPromptWait)) << "the board says '" << prompt() << "'";
        tapKey(Key::Escape);
        advance(2.0);
        ASSERT_TRUE(tap("ControlsButton"));
        ASSERT_TRUE(tap("ControlsKeys"));
        ASSERT_TRUE(tap(k.cell));
        tapKey(k.key);
        tapKey(Key::Escape);
        tapKey(Key::Escape);
        ASSERT_TRUE(shown("PausePanel"));
        tapKey(Key::Escape);
        frames(2);
        ASSERT_EQ(world.time().timeScale(), 1.0f) << "the fight did not go on";
        EXPECT_EQ(prompt(), k.prompt);
    }
}

// The switch off, or every lesson done: the board never shows.
TEST_F(CoachTest, AQuietCoachShowsNothing)
{
    for (const bool switchedOff : {true, false}) {
        SCOPED_TRACE(switchedOff ? "the coach switched off" : "every lesson done");
        prefs().setString(keys::Coach, switchedOff ? keys::Off : keys::On);
        if (switchedOff)
            Coach::forgetAll(prefs());
        else
            learnedAllBut({});
        intoTheFight();
        ASSERT_FALSE(HasFatalFailure());
        const bool everShown = runUntil([&] { return shown("CoachBoard"); }, 3.0);
        EXPECT_FALSE(everShown) << prompt();
    }
}

// An exchange control that cannot act now, pressed by finger or key, says why;
// the press starts nothing.
TEST_F(CoachTest, AnExchangeControlThatCannotActSaysWhy)
{
    struct Case {
        const char* name;
        bool keys;
        std::function<void()> press;
        const char* reason;
    };
    const auto locked = [this] { combo().PlayerComboButtonNonIteractive(10.0f), frames(1); };
    const Case cases[] = {
        {"COMBO tapped while it charges", false,
         [&] {
             locked();
             EXPECT_TRUE(tap("ComboButton"));
         }, "COMBO is charging"},
        {"its key while it charges", true, [&] { locked(), tapKey(Key::U); }, "COMBO is charging"},
        {"the hammer's key away from it", true,
         [this] { combo().hammerOnGround->setActive(true), tapKey(Key::H); }, "The hammer: walk to it"},
        {"the hammer's key once it is gone", true,
         [this] { combo().hammerOnGround->setActive(false), tapKey(Key::H); }, "The hammer is gone"},
        {"the throw's key with nothing at hand", true, [this] { tapKey(Key::O); },
         "Nothing to throw: walk to a chair, table or stair"},
        {"the partner's key in a match without one", true, [this] { tapKey(Key::T); },
         "No partner in this match"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        world.input().setTouchScreen(!k.keys);
        intoTheFight();
        ASSERT_FALSE(HasFatalFailure());
        const std::string before = combo().comboPerson;
        k.press();
        EXPECT_EQ(cue(), k.reason);
        EXPECT_EQ(combo().comboPerson, before) << "the refused press started an exchange";
        advance(2.0);
        EXPECT_EQ(cue(), "") << "the reason goes after a moment";
    }
}

// The opponent's count towards its combo shows by its portrait, so the player sees it coming.
TEST_F(CoachTest, TheOpponentsComboCountShowsByItsPortrait)
{
    intoTheFight();
    ASSERT_FALSE(HasFatalFailure());
    const Text& count = *must("OpponentComboCount").get<Text>();
    for (auto [hits, words] : {std::pair{1, "HIS COMBO 1/2"}, {0, ""}}) {
        combo().enemyComboCounter = hits;
        frames(1);
        EXPECT_EQ(count.text, words);
    }
}

// A prop the player can take now glows; while the nearest such prop is off the screen an arrow
// at the side it lies beyond names it. The hammer waits for a combo to have been played.
TEST_F(CoachTest, PropsThatCanBeTakenGlowAndAnArrowPointsToTheNearest)
{
    intoTheFight();
    ASSERT_FALSE(HasFatalFailure());
    ComboManager& cm = combo();
    frames(1);
    EXPECT_FALSE(shown("HAMMER Glow")) << "no combo played yet";
    for (const char* glow : {"CHAIR Glow", "TABLE Glow", "STAIR Glow"})
        EXPECT_TRUE(shown(glow)) << glow;
    cm.isComboOver = true;
    cm.hammerAttackHappening = false;
    frames(1);
    EXPECT_TRUE(shown("HAMMER Glow")) << "after a combo the hammer is free to take";

    // Only the chair left by the ring, put where the camera sees it or off to either side.
    for (Ref<Object>* other : {&cm.hammerOnGround, &cm.tableOnGround, &cm.stairOnGround})
        (*other)->setActive(false);
    const Transform& eye = Camera::active(world.scene())->object().transform();
    struct Case {
        const char* name;
        glm::vec3 at; // from the camera: right, up, forward
        const char* left;
        const char* right;
    };
    const Case cases[] = {
        {"in view", {0.0f, -1.0f, 5.0f}, "", ""},
        {"off to the right", {30.0f, -1.0f, 2.0f}, "", "CHAIR >"},
        {"off to the left", {-30.0f, -1.0f, 2.0f}, "< CHAIR", ""},
        {"behind, to the left", {-3.0f, -1.0f, -6.0f}, "< CHAIR", ""},
    };
    const auto words = [&](const char* name) { return shown(name) ? must(name).get<Text>()->text : std::string(); };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        cm.chairOnGround->transform().setPosition(eye.position() + eye.right() * k.at.x + eye.up() * k.at.y +
                                                  eye.forward() * k.at.z);
        frames(1);
        EXPECT_EQ(words("PropArrowLeft"), k.left);
        EXPECT_EQ(words("PropArrowRight"), k.right);
    }
    cm.chairOnGround->setActive(false);
    frames(1);
    EXPECT_EQ(words("PropArrowLeft"), "") << "nothing left to take, nothing pointed at";
}

// DODGE answers as BLOCK does: held, by key or by finger, the fighter leans away from his
// blows (and the button shows pressed); let go, back to the stance.
TEST_F(CoachTest, DodgeShowsWhileHeldAsTheGuardDoes)
{
    for (const bool keys : {true, false}) {
        SCOPED_TRACE(keys ? "at the keys" : "by touch");
        world.input().setTouchScreen(!keys);
        intoTheFight();
        ASSERT_FALSE(HasFatalFailure());
        opponentAt(2.5f);
        const auto state = [&] { return player().anim->currentState().name; };
        const glm::vec2 at = pixels(centreOf(must("DodgeButton")));
        if (keys)
            world.input().pressKey(Key::Space);
        else
            world.input().touchDown(2, at);
        EXPECT_TRUE(runUntil([&] { return state() == "Slip"; }, 1.0)) << "held, the fighter is in " << state();
        EXPECT_EQ(must("DodgeButton").get<Button>()->isPressed(), !keys) << "the button shows the finger's press";
        if (keys)
            world.input().releaseKey(Key::Space);
        else
            world.input().touchUp(2, at);
        EXPECT_TRUE(runUntil([&] { return state() == "Locomotion"; }, 1.0)) << "let go, the fighter is in " << state();
    }
}

// The settings' switch: OFF quiets the coach; ON turns it back on with every lesson to learn
// again.
TEST_F(CoachTest, TheSettingsSwitchQuietsTheCoachAndBringsItBack)
{
    learnedAllBut({Lesson::Tag});
    open(scenes::MainMenu);
    ASSERT_TRUE(tap("Settings"));
    ASSERT_TRUE(tap("Coach Off"));
    EXPECT_FALSE(Coach::on(prefs()));
    EXPECT_TRUE(Coach::learned(prefs(), Lesson::Walk)) << "off keeps what was learned";
    ASSERT_TRUE(tap("Coach On"));
    EXPECT_TRUE(Coach::on(prefs()));
    for (std::size_t i = 0; i < Coach::kLessons; ++i)
        EXPECT_FALSE(Coach::learned(prefs(), static_cast<Lesson>(i))) << "lesson " << i;
}

} // namespace
} // namespace tb::test
