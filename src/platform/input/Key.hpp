#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tb {

// Every key and gamepad button a device can report. The first ones are the game's standard
// keys; the rest are there so a player can bind any key or button to a fight action.
// Gamepad buttons have keys of their own (PadA...), so a pad remaps apart from the keyboard;
// a pad's back button reports Escape, the back key.
enum class Key : std::size_t {
    Escape, Left, Right, Up, Down, W, A, S, D, J, K, L, Space, Enter, F3, F11, U, O, H, T, P,
    B, C, E, F, G, I, M, N, Q, R, V, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Tab, Backspace, Insert, Delete, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, Comma, Period, Slash, Backquote,
    F1, F2, F4, F5, F6, F7, F8, F9, F10, F12,
    Numpad0, Numpad1, Numpad2, Numpad3, Numpad4, Numpad5, Numpad6, Numpad7, Numpad8, Numpad9,
    NumpadPlus, NumpadMinus, NumpadMultiply, NumpadDivide, NumpadPeriod,
    PadA, PadB, PadX, PadY, PadLeftShoulder, PadRightShoulder, PadLeftTrigger, PadRightTrigger,
    PadLeftStick, PadRightStick, PadStart, PadUp, PadDown, PadLeft, PadRight,
    Count
};

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// The key's name in stored and recorded text ("Escape", "J", "PadA"); it never changes, so a
// saved game and a trace read the same after an update.
std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);
// What the player reads for the key on screen ("ESC", "J", "PAD A").
std::string_view keyLabel(Key key);
bool isGamepadButton(Key key);

} // namespace tb
