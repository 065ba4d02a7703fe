/*
 * Exercises a table that binds game actions to keyboard keys and pad buttons. Most tests start
 * from the defaults, change them with bind and read single slots back with key. Some then hand the
 * table to an Input through apply and press keys to see which button or axis answers, others send
 * it through text or Preferences and compare the result. Two rules recur throughout: a key sits in
 * one slot only, and an action keeps at least one keyboard key. The last test checks the key names
 * by themselves.
 */
#include "state/KeyBindings.hpp"

#include "platform/Log.hpp"
#include "platform/input/Input.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace tb::test {
namespace {

using Action = KeyBindings::Action;
// Slots 0 and 1 hold keyboard keys in these tests, and this index holds the pad button.
constexpr std::size_t kPad = KeyBindings::kPadSlot;

// Presses `key` on a fresh input step of `input` and says whether `button` went down.
bool pressReaches(Input& input, Key key, std::string_view button)
{
    // The press comes before beginFrame so that the new step sees it as a fresh press, which is
    // what getButtonDown reports.
    input.pressKey(key);
    input.beginFrame();
    const bool reached = input.getButtonDown(button);
    // Releasing the key and stepping once more leaves it up, so the next call on the same Input
    // starts with a new press and not a held key.
    input.releaseKey(key);
    input.beginFrame();
    return reached;
}

TEST(KeyBindings, TheDefaultsAreTheGamesKeysAndPadButtons)
{
    struct Case {
        Action action;
        std::optional<Key> first, second, pad;
    };
    // The keys stand in slot order: first, second, pad. An empty pair of braces means the slot
    // holds nothing and reads as nullopt, as with punch's second slot.
    const Case cases[] = {
        {Action::Left, Key::Left, Key::A, Key::PadLeft},   {Action::Right, Key::Right, Key::D, Key::PadRight},
        {Action::Up, Key::Up, Key::W, Key::PadUp},         {Action::Down, Key::Down, Key::S, Key::PadDown},
        {Action::Punch, Key::J, {}, Key::PadA},            {Action::Kick, Key::K, {}, Key::PadB},
        {Action::Block, Key::L, {}, Key::PadX},            {Action::Dodge, Key::Space, {}, Key::PadY},
        {Action::Combo, Key::U, {}, Key::PadLeftShoulder}, {Action::Throw, Key::O, {}, Key::PadRightShoulder},
        {Action::Hammer, Key::H, {}, Key::PadRightStick},  {Action::Partner, Key::T, {}, Key::PadLeftStick},
        {Action::Pause, Key::P, {}, Key::PadStart},
    };
    const KeyBindings b = KeyBindings::defaults();
    for (const Case& c : cases) {
        // The name is looked up by the action's enum value, so the trace is right only while
        // kActions keeps the order of the enum.
        SCOPED_TRACE(KeyBindings::kActions[static_cast<std::size_t>(c.action)].name);
        EXPECT_EQ(b.key(c.action, 0), c.first);
        EXPECT_EQ(b.key(c.action, 1), c.second);
        EXPECT_EQ(b.key(c.action, kPad), c.pad);
    }
    EXPECT_EQ(b.walkLabel(), "ARROWS / WASD");
    // ESC is in the label although none of pause's slots holds Escape: they hold P, nothing and
    // PadStart.
    EXPECT_EQ(b.keysLabel(Action::Pause), "P / ESC");
    EXPECT_EQ(b.keysLabel(Action::Dodge), "SPACE");
}

// A key another action holds is swapped, never doubled: that action takes the key given up.
TEST(KeyBindings, AKeyInUseIsSwapped)
{
    struct Case {
        const char* name;
        Action action;
        std::size_t slot;
        Key key;
        Action other;           // the action that held the key
        std::size_t otherSlot;  // where it held it
        std::optional<Key> otherGets;
    };
    // In the first row punch gives up J for K, so kick, which held K, gets J. In the second,
    // punch's slot was empty, so there is nothing to hand over and up's second slot ends empty. In
    // the last, a keyboard key aimed at the pad slot lands in pause's first slot, which is why
    // punch receives P and not PadStart.
    const Case cases[] = {
        {"K on punch: kick takes J", Action::Punch, 0, Key::K, Action::Kick, 0, Key::J},
        {"W on punch's empty slot: up keeps only its arrow", Action::Punch, 1, Key::W, Action::Up, 1, std::nullopt},
        {"pad B on punch: kick takes pad A", Action::Punch, 0, Key::PadB, Action::Kick, kPad, Key::PadA},
        {"A on left's arrow slot: the slots swap", Action::Left, 0, Key::A, Action::Left, 1, Key::Left},
        {"J on pause's pad slot goes to a key slot", Action::Pause, kPad, Key::J, Action::Punch, 0, Key::P},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyBindings b = KeyBindings::defaults();
        ASSERT_TRUE(b.bind(c.action, c.slot, c.key));
        EXPECT_EQ(b.key(c.other, c.otherSlot), c.otherGets);
        // Counts over every action and slot, pad slots included, so a copy left behind anywhere
        // makes it 2. Empty slots never equal a key and add nothing.
        int holders = 0;
        for (const KeyBindings::Named& a : KeyBindings::kActions)
            for (std::size_t s = 0; s < KeyBindings::kSlots; ++s)
                holders += b.key(a.action, s) == c.key;
        EXPECT_EQ(holders, 1) << "the key is bound once";
    }

    // A pad button goes to the action's pad slot whichever slot was chosen.
    KeyBindings b = KeyBindings::defaults();
    // Slot 0 is asked for, yet the trigger lands in the pad slot and J stays where it was.
    ASSERT_TRUE(b.bind(Action::Punch, 0, Key::PadRightTrigger));
    EXPECT_EQ(b.key(Action::Punch, kPad), Key::PadRightTrigger);
    EXPECT_EQ(b.key(Action::Punch, 0), Key::J);
}

// A swap that would leave the other action with no keyboard key is refused: in the keyboard
// scheme nothing else would work it.
TEST(KeyBindings, NoSwapLeavesAnActionWithoutAKey)
{
    struct Bind {
        Action action;
        std::size_t slot;
        Key key;
    };
    struct Case {
        const char* name;
        std::vector<Bind> before; // taken first
        Bind tried;
        std::optional<Action> keyless; // the action it would leave with none; refused when set
    };
    // The fourth row needs its first bind: Left goes to kick's empty slot, so walking left has
    // only A, and moving A to punch's empty slot would then take its last key. In the fifth row J
    // only moves between punch's own slots, so punch still has a key and the bind is accepted.
    const Case cases[] = {
        {"J into kick's empty slot: punch's only key", {}, {Action::Kick, 1, Key::J}, Action::Punch},
        {"J over kick's K: punch takes K", {}, {Action::Kick, 0, Key::J}, std::nullopt},
        {"W into punch's empty slot: up keeps its arrow", {}, {Action::Punch, 1, Key::W}, std::nullopt},
        {"walk left's arrow, then its A", {{Action::Kick, 1, Key::Left}}, {Action::Punch, 1, Key::A}, Action::Left},
        {"J to punch's own second slot", {}, {Action::Punch, 1, Key::J}, std::nullopt},
        {"a pad button leaves the keys alone", {}, {Action::Kick, 1, Key::PadA}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyBindings b = KeyBindings::defaults();
        for (const Bind& first : c.before)
            ASSERT_TRUE(b.bind(first.action, first.slot, first.key));
        // Copied after the preparing binds and before the tried one, so a refusal is measured
        // against that state and not against the defaults.
        const KeyBindings before = b;
        // Asked before bind, because the answer depends on the table as it stands; bind must then
        // succeed exactly when no action was named.
        EXPECT_EQ(b.leftWithoutKey(c.tried.action, c.tried.slot, c.tried.key), c.keyless);
        EXPECT_EQ(b.bind(c.tried.action, c.tried.slot, c.tried.key), !c.keyless);
        if (c.keyless) {
            EXPECT_EQ(b, before) << "nothing changes";
        }
        for (const KeyBindings::Named& a : KeyBindings::kActions)
            EXPECT_TRUE(b.hasKeyboardKey(a.action)) << a.label;
    }
}

// Escape is the way out of every screen: it cannot be taken, and it pauses the fight whatever
// pause is bound to.
TEST(KeyBindings, EscapeStaysTheBackKey)
{
    KeyBindings b = KeyBindings::defaults();
    // Three refusals: the reserved key, the enum's end marker, and a slot index one past the last.
    // The table must still equal the defaults afterwards.
    EXPECT_FALSE(b.bind(Action::Punch, 0, Key::Escape));
    EXPECT_FALSE(b.bind(Action::Punch, 0, Key::Count));
    EXPECT_FALSE(b.bind(Action::Punch, KeyBindings::kSlots, Key::F));
    EXPECT_EQ(b, KeyBindings::defaults());

    ASSERT_TRUE(b.bind(Action::Pause, 0, Key::Q));
    // Punch gives up PadA for PadStart, so pause's pad slot gets PadA. PadStart must therefore
    // punch below and no longer pause.
    ASSERT_TRUE(b.bind(Action::Punch, kPad, Key::PadStart));
    EXPECT_EQ(b.keysLabel(Action::Pause), "Q / ESC");
    Input input;
    b.apply(input);
    EXPECT_TRUE(pressReaches(input, Key::Escape, "Pause"));
    EXPECT_TRUE(pressReaches(input, Key::Q, "Pause"));
    EXPECT_FALSE(pressReaches(input, Key::P, "Pause"));
    EXPECT_FALSE(pressReaches(input, Key::PadStart, "Pause"));
    EXPECT_TRUE(pressReaches(input, Key::PadStart, "Punch"));
}

// The input map takes what is bound: the new key reaches its action, the old one no longer
// does, and the walk axes follow their four actions.
TEST(KeyBindings, TheInputMapFollowsTheBindings)
{
    KeyBindings b = KeyBindings::defaults();
    ASSERT_TRUE(b.bind(Action::Punch, 0, Key::F));
    ASSERT_TRUE(b.bind(Action::Right, 1, Key::Digit6));
    ASSERT_TRUE(b.bind(Action::Up, kPad, Key::PadY)); // dodge takes pad up
    Input input;
    b.apply(input);
    EXPECT_TRUE(pressReaches(input, Key::F, "Punch"));
    EXPECT_FALSE(pressReaches(input, Key::J, "Punch"));
    EXPECT_TRUE(pressReaches(input, Key::PadUp, "Dodge"));

    // Digit6 took D's place as the second key for right, so holding it alone drives the axis fully
    // positive.
    input.pressKey(Key::Digit6);
    input.beginFrame();
    EXPECT_EQ(input.getAxis("Horizontal"), 1.0f);
    // Digit6 is let go before D is pressed, so the next axis reading can come from D alone.
    input.releaseKey(Key::Digit6);
    input.pressKey(Key::D);
    input.beginFrame();
    EXPECT_EQ(input.getAxis("Horizontal"), 0.0f) << "D walks no more";
    input.releaseKey(Key::D);
    input.pressKey(Key::PadY);
    input.beginFrame();
    // PadY now belongs to up and dodge has PadUp instead, so holding PadY moves the axis without
    // dodging.
    EXPECT_EQ(input.getAxis("Vertical"), 1.0f);
    EXPECT_FALSE(input.getButton("Dodge"));

    // The second keys are written in the order up, left, down, right, so D replaced by 6 gives
    // WAS6.
    EXPECT_EQ(b.walkLabel(), "ARROWS / WAS6");
    b.reset();
    EXPECT_EQ(b, KeyBindings::defaults());
    // The same Input takes the table a second time, and the earlier mapping must be gone: J
    // punches again and F does not.
    b.apply(input);
    EXPECT_TRUE(pressReaches(input, Key::J, "Punch"));
    EXPECT_FALSE(pressReaches(input, Key::F, "Punch"));
}

TEST(KeyBindings, TheStoreKeepsThemAcrossARestart)
{
    Log log;
    Preferences prefs(log);
    EXPECT_EQ(KeyBindings::load(prefs), KeyBindings::defaults()) << "nothing stored: the defaults";

    KeyBindings b = KeyBindings::defaults();
    // This swap also gives kick J, so the stored text has to bring back both sides of it. The next
    // two binds add a key in an empty slot and a changed pad button.
    ASSERT_TRUE(b.bind(Action::Punch, 0, Key::K));
    ASSERT_TRUE(b.bind(Action::Throw, 1, Key::Numpad5));
    ASSERT_TRUE(b.bind(Action::Hammer, kPad, Key::PadLeftTrigger));
    b.save(prefs);
    EXPECT_EQ(prefs.getString(keys::ControlsKeys), b.encode());
    EXPECT_EQ(KeyBindings::load(prefs), b);

    prefs.setInt(keys::ControlsKeys, 3); // the wrong type reads as nothing stored
    EXPECT_EQ(KeyBindings::load(prefs), KeyBindings::defaults());
}

// Damaged or foreign text: each entry and slot that reads is kept, the rest stay default, and
// no key ends up bound twice.
TEST(KeyBindings, DamagedStoredTextKeepsWhatReads)
{
    struct Case {
        const char* name;
        const char* text;
        Action action;
        std::size_t slot;
        std::optional<Key> reads;
    };
    // Entries are divided by semicolons and hold an action name, two keys and a pad button, with a
    // dash for an empty slot. "Kick J" takes punch's default, and punch moves to K, which kick has
    // freed. With "Kick J K" no such key is free, so punch takes J back and kick lives on K.
    const Case cases[] = {
        {"a good entry", "Punch F - PadA", Action::Punch, 0, Key::F},
        {"an unknown action beside it", "Taunt G - -;Punch F - PadA", Action::Punch, 0, Key::F},
        {"an unknown key keeps the default", "Punch Banana - PadA", Action::Punch, 0, Key::J},
        {"and the rest of its entry", "Punch Banana Y PadA", Action::Punch, 1, Key::Y},
        {"an empty slot stays empty", "Punch J - PadA", Action::Punch, 1, std::nullopt},
        // No action is left without a keyboard key: in the keyboard scheme nothing else works it.
        {"an action emptied takes its key back", "Punch - - PadA", Action::Punch, 0, Key::J},
        {"a stored key wins over a default, which takes a free one", "Kick J", Action::Punch, 0, Key::K},
        {"or its own, from an action that keeps another", "Kick J K", Action::Punch, 0, Key::J},
        {"that action keeps the other", "Kick J K", Action::Kick, 1, Key::K},
        {"the walk emptied on one side", "Left - -;Punch Left A", Action::Left, 0, Key::Left},
        {"escape cannot be bound", "Punch Escape - PadA", Action::Punch, 0, Key::J},
        {"a pad button in a key slot", "Punch PadB - PadA", Action::Punch, 0, Key::J},
        {"a key in the pad slot", "Punch J - F", Action::Punch, kPad, Key::PadA},
        {"a short entry", "Kick Q", Action::Kick, 0, Key::Q},
        {"extra fields", "Kick Q R PadB PadX", Action::Kick, 1, Key::R},
        {"the first of two stored wins, the other takes its own back", "Kick Q;Block Q", Action::Block, 0, Key::L},
        {"separators only", ";;; ;", Action::Dodge, 0, Key::Space},
        {"nonsense", "\x01\xff garbage;;Punch", Action::Punch, 0, Key::J},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyBindings b = KeyBindings::decode(c.text);
        EXPECT_EQ(b.key(c.action, c.slot), c.reads);
        // Each key is counted before it is added, so a second holder finds a count of 1 and fails.
        // Empty slots are skipped, as many may be empty at once.
        std::vector<Key> seen;
        for (const KeyBindings::Named& a : KeyBindings::kActions)
            for (std::size_t s = 0; s < KeyBindings::kSlots; ++s)
                if (const std::optional<Key> k = b.key(a.action, s)) {
                    EXPECT_EQ(std::count(seen.begin(), seen.end(), *k), 0) << keyName(*k) << " is bound twice";
                    seen.push_back(*k);
                }
        for (const KeyBindings::Named& a : KeyBindings::kActions)
            EXPECT_TRUE(b.hasKeyboardKey(a.action)) << a.label << " has no key";
        // Compares tables, not text: the damaged input may differ from what encode writes, but the
        // repaired table must decode to itself without further repair.
        EXPECT_EQ(KeyBindings::decode(b.encode()), b) << "what is read writes back the same";
    }
}

TEST(KeyNames, EveryKeyHasANameThatReadsBack)
{
    // Walks the enum by number, so Key values must run from 0 to kKeyCount without a gap. Two keys
    // sharing a name would fail here, since the name could read back as only one of them.
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        const Key k = static_cast<Key>(i);
        EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
        EXPECT_FALSE(keyLabel(k).empty());
    }
    EXPECT_EQ(keyFromName("Nothing"), std::nullopt);
}

} // namespace
} // namespace tb::test
