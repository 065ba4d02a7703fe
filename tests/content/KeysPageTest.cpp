// The CONTROLS screen's KEYS page in the built scenes, worked by taps and key presses as a
// player would: what is chosen there is stored at once and works the fight, the paused one too.

#include "FightControlsFixture.hpp"

#include "menus/KeysEditor.hpp"
#include "platform/ui/Text.hpp"
#include "state/KeyBindings.hpp"

#include <string>

namespace tb::test {
namespace {

using Action = KeyBindings::Action;

class KeysPageTest : public FightControlsFixture {
protected:
    void press(Key key)
    {
        world.input().pressKey(key);
        frames(1);
        world.input().releaseKey(key);
        frames(1);
    }
    std::string caption(std::string_view cell) { return must(cell).transform().children().front()->get<Text>()->text; }
    std::string said() { return must("KeysMessage").get<Text>()->text; }
    KeyBindings stored() { return KeyBindings::load(prefs()); }
};

// Every place on the page is in a finger's reach, on a wide phone and a squarer screen.
TEST_F(KeysPageTest, EveryKeyOnThePageCanBeTapped)
{
    for (const glm::ivec2 screen : {glm::ivec2(2340, 1080), glm::ivec2(1600, 1200)}) {
        SCOPED_TRACE(screen.x);
        world.input().setScreenSize(screen);
        open(scenes::MainMenu);
        ASSERT_TRUE(tap("Settings"));
        ASSERT_TRUE(tap("Settings Controls"));
        ASSERT_TRUE(tap("ControlsKeys"));
        const Rect whole{glm::vec2(0.0f), canvas()};
        for (const KeyBindings::Named& a : KeyBindings::kActions)
            for (const char* slot : {"1", "2", "Pad"}) {
                const std::string cell = "Key" + std::string(a.name) + slot;
                EXPECT_FALSE(covered(cell)) << cell;
                const Rect r = rectOf(cell);
                EXPECT_TRUE(r.min.x >= whole.min.x && r.min.y >= whole.min.y && r.max.x <= whole.max.x &&
                            r.max.y <= whole.max.y)
                    << cell << " leaves the screen";
            }
        for (const char* button : {"KeysBack", "KeysReset"})
            EXPECT_FALSE(covered(button)) << button;
    }
}

TEST_F(KeysPageTest, AKeyOrPadButtonPressedTakesTheTappedPlaceAndAKeyInUseIsSwapped)
{
    open(scenes::MainMenu);
    ASSERT_TRUE(tap("Settings"));
    ASSERT_TRUE(tap("Settings Controls"));
    ASSERT_TRUE(tap("ControlsKeys"));
    ASSERT_TRUE(shown("KeysPage"));
    EXPECT_EQ(caption("KeyPunch1"), "J");
    EXPECT_EQ(caption("KeyPunch2"), KeysEditor::kNoKey);
    EXPECT_EQ(caption("KeyPunchPad"), "PAD A");
    EXPECT_EQ(caption("KeyLeft2"), "A");

    ASSERT_TRUE(tap("KeyPunch1"));
    EXPECT_EQ(caption("KeyPunch1"), "PRESS...");
    press(Key::F);
    EXPECT_EQ(caption("KeyPunch1"), "F");
    EXPECT_EQ(stored().key(Action::Punch, 0), Key::F) << "stored at once";

    // F again, for kick: punch takes kick's K.
    ASSERT_TRUE(tap("KeyKick1"));
    press(Key::F);
    EXPECT_EQ(caption("KeyKick1"), "F");
    EXPECT_EQ(caption("KeyPunch1"), "K");
    EXPECT_NE(said().find("PUNCH"), std::string::npos) << said();
    // A pad button goes to the pad's place, whichever of the action's places was tapped.
    ASSERT_TRUE(tap("KeyBlock2"));
    press(Key::PadA);
    EXPECT_EQ(caption("KeyBlockPad"), "PAD A");
    EXPECT_EQ(caption("KeyPunchPad"), "PAD X");
    EXPECT_EQ(caption("KeyBlock2"), KeysEditor::kNoKey);

    // The back key while waiting keeps the key; then it leaves the page, then the screen.
    ASSERT_TRUE(tap("KeyDodge1"));
    press(Key::Escape);
    EXPECT_EQ(caption("KeyDodge1"), "SPACE");
    EXPECT_TRUE(shown("KeysPage"));
    press(Key::Escape);
    EXPECT_FALSE(shown("KeysPage"));
    EXPECT_TRUE(shown("ControlsScreen")) << "one back key, one step back";

    KeyBindings expected = KeyBindings::defaults();
    ASSERT_TRUE(expected.bind(Action::Punch, 0, Key::F));
    ASSERT_TRUE(expected.bind(Action::Kick, 0, Key::F));
    ASSERT_TRUE(expected.bind(Action::Block, 1, Key::PadA));
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(stored().key(Action::Kick, 0), Key::F);

    ASSERT_TRUE(tap("ControlsKeys"));
    EXPECT_EQ(caption("KeyKick1"), "F") << "the page opens on what is stored";
    ASSERT_TRUE(tap("KeysReset"));
    EXPECT_EQ(caption("KeyKick1"), "K");
    EXPECT_EQ(stored(), KeyBindings::defaults());
    ASSERT_TRUE(tap("KeysBack"));
    EXPECT_TRUE(shown("ControlsScreen"));
}

// What the page says after each press is what happened, and no press leaves an action without
// a key: one that is another action's only key is refused, and the page waits for another.
TEST_F(KeysPageTest, NoPressLeavesAnActionWithoutAKeyAndThePageSaysWhatHappened)
{
    open(scenes::MainMenu);
    ASSERT_TRUE(tap("Settings"));
    ASSERT_TRUE(tap("Settings Controls"));
    ASSERT_TRUE(tap("ControlsKeys"));
    struct Step {
        const char* cell; // tapped first, when set
        Key key;
        const char* says;
        const char* shows; // the tapped cell afterwards
    };
    const Step steps[] = {
        {"KeyKick2", Key::J, "J is PUNCH's only key: press another for KICK  (ESC keeps it)", "PRESS..."},
        {nullptr, Key::Y, "Y is KICK", "Y"},
        {"KeyKick1", Key::Space, "SPACE is KICK; DODGE takes K", "SPACE"},
        {"KeyPunch2", Key::Left, "LEFT is PUNCH, no longer WALK LEFT", "LEFT"},
        {"KeyDodge2", Key::A, "A is WALK LEFT's only key: press another for DODGE  (ESC keeps it)", "PRESS..."},
    };
    std::string lastCell;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.says);
        if (step.cell) {
            ASSERT_TRUE(tap(step.cell));
            lastCell = step.cell;
        }
        press(step.key);
        EXPECT_EQ(said(), step.says);
        EXPECT_EQ(caption(lastCell), step.shows);
    }
    for (const KeyBindings::Named& a : KeyBindings::kActions)
        EXPECT_TRUE(stored().hasKeyboardKey(a.action)) << a.label << " has no key";
    EXPECT_EQ(caption("KeyPunch1"), "J");
    EXPECT_EQ(caption("KeyLeft2"), "A");
    EXPECT_EQ(caption("KeyDodge1"), "K");
}

// A stored choice from a damaged or older store that left punch with no key: the page shows
// the key it was given, and that key is the one in force.
TEST_F(KeysPageTest, AStoreThatLeftAnActionWithoutAKeyReadsWithOne)
{
    prefs().setString(keys::ControlsKeys, "Punch - - PadA;Kick J");
    open(scenes::MainMenu);
    ASSERT_TRUE(tap("Settings"));
    ASSERT_TRUE(tap("Settings Controls"));
    ASSERT_TRUE(tap("ControlsKeys"));
    EXPECT_EQ(caption("KeyKick1"), "J") << "the stored choice stands";
    EXPECT_EQ(caption("KeyPunch1"), "K") << "punch takes the key kick gave up";
    for (const KeyBindings::Named& a : KeyBindings::kActions)
        EXPECT_TRUE(stored().hasKeyboardKey(a.action)) << a.label << " has no key";
}

// From the pause panel: the new key works the paused fight as soon as the screen is left, the
// old one no longer does, and the fight's hints say it.
TEST_F(KeysPageTest, TheKeysChosenOverThePausedFightWorkItAtOnce)
{
    controlsOverThePausedFight();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(tap("ControlsKeys"));
    ASSERT_TRUE(tap("KeyPause1"));
    press(Key::Q);
    EXPECT_EQ(caption("KeyPause1"), "Q");
    press(Key::Escape);
    press(Key::Escape);
    ASSERT_FALSE(shown("ControlsScreen"));
    ASSERT_TRUE(shown("PausePanel"));

    const std::string hints = must("KeyboardHintsLine").get<Text>()->text;
    EXPECT_NE(hints.find("Q / ESC pause"), std::string::npos) << hints;
    press(Key::P);
    frames(5);
    EXPECT_TRUE(shown("PausePanel")) << "P resumes no more";
    press(Key::Q);
    frames(5);
    EXPECT_FALSE(shown("PausePanel")) << "Q resumes";
    EXPECT_EQ(world.time().timeScale(), 1.0f);
}

} // namespace
} // namespace tb::test
