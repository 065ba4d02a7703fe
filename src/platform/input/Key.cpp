/*
 * Holds the text for each Key in one constant table and answers lookups in both directions. The
 * rows stand in the enum's order, so going from a key to its text is a plain array index, while
 * going from stored text back to a key walks the rows. A compile-time check ties the table to the
 * enum, and both text lookups share one bounds-checked accessor. Nothing here changes at run time,
 * and the returned views point at string literals, so they stay valid for the whole program.
 */
#include "platform/input/Key.hpp"

#include <array>

namespace tb {
namespace {

struct KeyText {
    // Defaults to Count so that a row left out of the table's initialiser can't pass for a real
    // key.
    Key key = Key::Count;
    std::string_view name;
    std::string_view label;
};

// A name need not match its enumerator: Digit0 is stored as "0" and PadLeftShoulder as "PadLB".
// Changing a name makes keyFromName miss text saved under the old one; labels play no part in that
// lookup. A new key needs its row at the same place as in the enum.
constexpr std::array<KeyText, kKeyCount> kKeys{{
    {Key::Escape, "Escape", "ESC"},
    {Key::Left, "Left", "LEFT"},
    {Key::Right, "Right", "RIGHT"},
    {Key::Up, "Up", "UP"},
    {Key::Down, "Down", "DOWN"},
    {Key::W, "W", "W"},
    {Key::A, "A", "A"},
    {Key::S, "S", "S"},
    {Key::D, "D", "D"},
    {Key::J, "J", "J"},
    {Key::K, "K", "K"},
    {Key::L, "L", "L"},
    {Key::Space, "Space", "SPACE"},
    {Key::Enter, "Enter", "ENTER"},
    {Key::F3, "F3", "F3"},
    {Key::F11, "F11", "F11"},
    {Key::U, "U", "U"},
    {Key::O, "O", "O"},
    {Key::H, "H", "H"},
    {Key::T, "T", "T"},
    {Key::P, "P", "P"},
    {Key::B, "B", "B"},
    {Key::C, "C", "C"},
    {Key::E, "E", "E"},
    {Key::F, "F", "F"},
    {Key::G, "G", "G"},
    {Key::I, "I", "I"},
    {Key::M, "M", "M"},
    {Key::N, "N", "N"},
    {Key::Q, "Q", "Q"},
    {Key::R, "R", "R"},
    {Key::V, "V", "V"},
    {Key::X, "X", "X"},
    {Key::Y, "Y", "Y"},
    {Key::Z, "Z", "Z"},
    {Key::Digit0, "0", "0"},
    {Key::Digit1, "1", "1"},
    {Key::Digit2, "2", "2"},
    {Key::Digit3, "3", "3"},
    {Key::Digit4, "4", "4"},
    {Key::Digit5, "5", "5"},
    {Key::Digit6, "6", "6"},
    {Key::Digit7, "7", "7"},
    {Key::Digit8, "8", "8"},
    {Key::Digit9, "9", "9"},
    {Key::Tab, "Tab", "TAB"},
    {Key::Backspace, "Backspace", "BACKSPACE"},
    {Key::Insert, "Insert", "INS"},
    {Key::Delete, "Delete", "DEL"},
    {Key::Home, "Home", "HOME"},
    {Key::End, "End", "END"},
    {Key::PageUp, "PageUp", "PG UP"},
    {Key::PageDown, "PageDown", "PG DN"},
    {Key::LeftShift, "LeftShift", "L SHIFT"},
    {Key::RightShift, "RightShift", "R SHIFT"},
    {Key::LeftControl, "LeftControl", "L CTRL"},
    {Key::RightControl, "RightControl", "R CTRL"},
    {Key::LeftAlt, "LeftAlt", "L ALT"},
    {Key::RightAlt, "RightAlt", "R ALT"},
    {Key::Minus, "Minus", "-"},
    {Key::Equals, "Equals", "="},
    {Key::LeftBracket, "LeftBracket", "["},
    {Key::RightBracket, "RightBracket", "]"},
    {Key::Backslash, "Backslash", "\\"},
    {Key::Semicolon, "Semicolon", ";"},
    {Key::Quote, "Quote", "'"},
    {Key::Comma, "Comma", ","},
    {Key::Period, "Period", "."},
    {Key::Slash, "Slash", "/"},
    {Key::Backquote, "Backquote", "`"},
    {Key::F1, "F1", "F1"},
    {Key::F2, "F2", "F2"},
    {Key::F4, "F4", "F4"},
    {Key::F5, "F5", "F5"},
    {Key::F6, "F6", "F6"},
    {Key::F7, "F7", "F7"},
    {Key::F8, "F8", "F8"},
    {Key::F9, "F9", "F9"},
    {Key::F10, "F10", "F10"},
    {Key::F12, "F12", "F12"},
    {Key::Numpad0, "Numpad0", "NUM 0"},
    {Key::Numpad1, "Numpad1", "NUM 1"},
    {Key::Numpad2, "Numpad2", "NUM 2"},
    {Key::Numpad3, "Numpad3", "NUM 3"},
    {Key::Numpad4, "Numpad4", "NUM 4"},
    {Key::Numpad5, "Numpad5", "NUM 5"},
    {Key::Numpad6, "Numpad6", "NUM 6"},
    {Key::Numpad7, "Numpad7", "NUM 7"},
    {Key::Numpad8, "Numpad8", "NUM 8"},
    {Key::Numpad9, "Numpad9", "NUM 9"},
    {Key::NumpadPlus, "NumpadPlus", "NUM +"},
    {Key::NumpadMinus, "NumpadMinus", "NUM -"},
    {Key::NumpadMultiply, "NumpadMultiply", "NUM *"},
    {Key::NumpadDivide, "NumpadDivide", "NUM /"},
    {Key::NumpadPeriod, "NumpadPeriod", "NUM ."},
    {Key::PadA, "PadA", "PAD A"},
    {Key::PadB, "PadB", "PAD B"},
    {Key::PadX, "PadX", "PAD X"},
    {Key::PadY, "PadY", "PAD Y"},
    {Key::PadLeftShoulder, "PadLB", "PAD LB"},
    {Key::PadRightShoulder, "PadRB", "PAD RB"},
    {Key::PadLeftTrigger, "PadLT", "PAD LT"},
    {Key::PadRightTrigger, "PadRT", "PAD RT"},
    {Key::PadLeftStick, "PadLS", "PAD LS"},
    {Key::PadRightStick, "PadRS", "PAD RS"},
    {Key::PadStart, "PadStart", "PAD START"},
    {Key::PadUp, "PadUp", "PAD UP"},
    {Key::PadDown, "PadDown", "PAD DOWN"},
    {Key::PadLeft, "PadLeft", "PAD LEFT"},
    {Key::PadRight, "PadRight", "PAD RIGHT"},
}};

// Compares each row's key with its position. Without the U row, O (value 17) would land at
// position 16 and fail; without the last row, the array would end in a filler row whose key is
// Count, which fails too.
constexpr bool inKeyOrder()
{
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        if (static_cast<std::size_t>(kKeys[i].key) != i)
            return false;
    return true;
}
static_assert(inKeyOrder(), "kKeys lists every Key once, in the enum's order");

// Indexing is right only because the assertion above holds. Count, or a number cast to Key from
// beyond it, gives null, which the callers turn into "?".
const KeyText* textOf(Key key)
{
    const auto i = static_cast<std::size_t>(key);
    return i < kKeys.size() ? &kKeys[i] : nullptr;
}

} // namespace

std::string_view keyName(Key key)
{
    const KeyText* t = textOf(key);
    return t ? t->name : "?";
}

// Matches the stored name exactly, case included: "Escape" is found, while "escape" and the label
// "ESC" give nullopt. So does the "?" that keyName returns for an invalid key, since no row bears
// that name.
std::optional<Key> keyFromName(std::string_view name)
{
    for (const KeyText& t : kKeys)
        if (t.name == name)
            return t.key;
    return std::nullopt;
}

std::string_view keyLabel(Key key)
{
    const KeyText* t = textOf(key);
    return t ? t->label : "?";
}

// Relies on the pad's keys forming the last block of the enum, from PadA up to Count. A keyboard
// key added after PadA would be taken for a gamepad button.
bool isGamepadButton(Key key)
{
    return static_cast<std::size_t>(key) >= static_cast<std::size_t>(Key::PadA) && key != Key::Count;
}

} // namespace tb
