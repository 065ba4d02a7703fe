#pragma once

#include "platform/input/Key.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tb {

class Input;
class Preferences;

// The keys and gamepad buttons the player chose for the fight's actions: each action has two
// keyboard keys and one gamepad button, and at least one keyboard key (in the keyboard scheme
// nothing else works it). A key is never bound twice: binding a key another action holds
// swaps the two, so that action takes the key this one gave up; a swap that would leave that
// action without a keyboard key is refused. Escape is the back key and stays it whatever is
// bound: it cannot be bound, and it always pauses the fight beside the keys chosen for "Pause".
//
// The defaults are the game's input map as `Input` starts with it. What is stored reads back
// action by action: an unknown action or key name is skipped and leaves the default, and a
// default that would double a stored key gives way, so a saved choice survives an update
// that adds actions or changes their keys. An action the store leaves with no keyboard key
// takes a default key nobody holds (its own first), else its own from an action that keeps
// another; failing both, the whole store reads as the defaults.
class KeyBindings {
public:
    enum class Action : std::size_t { Left, Right, Up, Down, Punch, Kick, Block, Dodge, Combo, Throw, Hammer, Partner, Pause, Count };
    static constexpr std::size_t kActionCount = static_cast<std::size_t>(Action::Count);

    // An action, its name in the stored text, what the player reads, and the input map's name
    // it feeds: a button, or one side of a walk axis (direction -1 or +1; 0 for a button).
    struct Named {
        Action action = Action::Count;
        std::string_view name;
        std::string_view label;
        std::string_view input;
        int direction = 0;
    };
    static constexpr std::array<Named, kActionCount> kActions{{
        {Action::Left, "Left", "WALK LEFT", "Horizontal", -1},
        {Action::Right, "Right", "WALK RIGHT", "Horizontal", 1},
        {Action::Up, "Up", "WALK UP", "Vertical", 1},
        {Action::Down, "Down", "WALK DOWN", "Vertical", -1},
        {Action::Punch, "Punch", "PUNCH", "Punch", 0},
        {Action::Kick, "Kick", "KICK", "Kick", 0},
        {Action::Block, "Block", "BLOCK", "Block", 0},
        {Action::Dodge, "Dodge", "DODGE", "Dodge", 0},
        {Action::Combo, "Combo", "COMBO", "Combo", 0},
        {Action::Throw, "Throw", "THROW", "Throw", 0},
        {Action::Hammer, "Hammer", "HAMMER", "Hammer", 0},
        {Action::Partner, "Partner", "PARTNER", "Partner", 0},
        {Action::Pause, "Pause", "PAUSE", "Pause", 0},
    }};

    static constexpr std::size_t kKeySlots = 2; // keyboard keys per action: slots 0 and 1
    static constexpr std::size_t kPadSlot = 2;  // the gamepad button
    static constexpr std::size_t kSlots = 3;
    static constexpr Key kBackKey = Key::Escape;

    static KeyBindings defaults();
    static KeyBindings load(const Preferences& prefs);
    void save(Preferences& prefs) const;

    std::optional<Key> key(Action action, std::size_t slot) const;
    // Gives `key` to the action: a gamepad button always to its pad slot, a keyboard key to
    // `slot` (the first key slot when `slot` is the pad's). The action that held the key
    // takes the one it replaces. False, and nothing changes, for the back key, Key::Count or
    // a slot past kSlots.
    bool bind(Action action, std::size_t slot, Key key);
    // The action that binding `key` there would leave with no keyboard key, if any: such a
    // bind is refused.
    std::optional<Action> leftWithoutKey(Action action, std::size_t slot, Key key) const;
    bool hasKeyboardKey(Action action) const;
    void reset() { *this = defaults(); }

    // The input map's axes and buttons as bound here.
    void apply(Input& input) const;

    // What the player reads for the action's keyboard keys, " / " between ("P / ESC" for
    // pause); "" when it has none.
    std::string keysLabel(Action action) const;
    // The walk's keys in one word per key slot, up-left-down-right: "ARROWS / WASD".
    std::string walkLabel() const;

    // "Action key key pad" per action, ';' between, "-" for an empty slot.
    std::string encode() const;
    static KeyBindings decode(std::string_view text);

    bool operator==(const KeyBindings&) const = default;

private:
    using Slots = std::array<std::optional<Key>, kSlots>;
    // Which slot `bind` puts `key` in; kSlots when it cannot go anywhere.
    static std::size_t slotFor(std::size_t slot, Key key);
    void swapIn(Action action, std::size_t slot, Key key);
    // Gives every action the store left with no keyboard key one; false when that cannot be done.
    bool giveEveryActionAKey();
    std::array<Slots, kActionCount> slots_{};
};

} // namespace tb
