/*
 * Translates between SDL's input codes and the engine's Key values through two constant tables,
 * one for the keyboard and one for gamepad buttons. Lookups toward the engine give nothing for a
 * code without a row; the way back exists for the keyboard alone. Triggers are axes in SDL, not
 * buttons, so they bypass the tables. No state is kept, so calls may come in any order.
 */
#include "app/desktop/SdlKeys.hpp"

#include <array>
#include <utility>

namespace tb::desktop {
namespace {

// Order matters where two SDL codes share a Key: keycodeOf returns the first row that matches, so
// SDLK_ESCAPE must stay ahead of SDLK_AC_BACK, and SDLK_RETURN ahead of SDLK_KP_ENTER. The codes
// are keycodes, not scancodes, so SDLK_q is the key that types q in the user's layout, wherever it
// sits.
constexpr std::pair<SDL_Keycode, Key> kKeys[] = {
    {SDLK_ESCAPE, Key::Escape},     {SDLK_AC_BACK, Key::Escape},     {SDLK_LEFT, Key::Left},
    {SDLK_RIGHT, Key::Right},       {SDLK_UP, Key::Up},              {SDLK_DOWN, Key::Down},
    {SDLK_a, Key::A},               {SDLK_b, Key::B},                {SDLK_c, Key::C},
    {SDLK_d, Key::D},               {SDLK_e, Key::E},                {SDLK_f, Key::F},
    {SDLK_g, Key::G},               {SDLK_h, Key::H},                {SDLK_i, Key::I},
    {SDLK_j, Key::J},               {SDLK_k, Key::K},                {SDLK_l, Key::L},
    {SDLK_m, Key::M},               {SDLK_n, Key::N},                {SDLK_o, Key::O},
    {SDLK_p, Key::P},               {SDLK_q, Key::Q},                {SDLK_r, Key::R},
    {SDLK_s, Key::S},               {SDLK_t, Key::T},                {SDLK_u, Key::U},
    {SDLK_v, Key::V},               {SDLK_w, Key::W},                {SDLK_x, Key::X},
    {SDLK_y, Key::Y},               {SDLK_z, Key::Z},                {SDLK_0, Key::Digit0},
    {SDLK_1, Key::Digit1},          {SDLK_2, Key::Digit2},           {SDLK_3, Key::Digit3},
    {SDLK_4, Key::Digit4},          {SDLK_5, Key::Digit5},           {SDLK_6, Key::Digit6},
    {SDLK_7, Key::Digit7},          {SDLK_8, Key::Digit8},           {SDLK_9, Key::Digit9},
    {SDLK_SPACE, Key::Space},       {SDLK_RETURN, Key::Enter},       {SDLK_KP_ENTER, Key::Enter},
    {SDLK_TAB, Key::Tab},           {SDLK_BACKSPACE, Key::Backspace}, {SDLK_INSERT, Key::Insert},
    {SDLK_DELETE, Key::Delete},     {SDLK_HOME, Key::Home},          {SDLK_END, Key::End},
    {SDLK_PAGEUP, Key::PageUp},     {SDLK_PAGEDOWN, Key::PageDown},  {SDLK_LSHIFT, Key::LeftShift},
    {SDLK_RSHIFT, Key::RightShift}, {SDLK_LCTRL, Key::LeftControl},  {SDLK_RCTRL, Key::RightControl},
    {SDLK_LALT, Key::LeftAlt},      {SDLK_RALT, Key::RightAlt},      {SDLK_MINUS, Key::Minus},
    {SDLK_EQUALS, Key::Equals},     {SDLK_LEFTBRACKET, Key::LeftBracket}, {SDLK_RIGHTBRACKET, Key::RightBracket},
    {SDLK_BACKSLASH, Key::Backslash}, {SDLK_SEMICOLON, Key::Semicolon}, {SDLK_QUOTE, Key::Quote},
    {SDLK_COMMA, Key::Comma},       {SDLK_PERIOD, Key::Period},      {SDLK_SLASH, Key::Slash},
    {SDLK_BACKQUOTE, Key::Backquote}, {SDLK_F1, Key::F1},            {SDLK_F2, Key::F2},
    {SDLK_F3, Key::F3},             {SDLK_F4, Key::F4},              {SDLK_F5, Key::F5},
    {SDLK_F6, Key::F6},             {SDLK_F7, Key::F7},              {SDLK_F8, Key::F8},
    {SDLK_F9, Key::F9},             {SDLK_F10, Key::F10},            {SDLK_F11, Key::F11},
    {SDLK_F12, Key::F12},           {SDLK_KP_0, Key::Numpad0},       {SDLK_KP_1, Key::Numpad1},
    {SDLK_KP_2, Key::Numpad2},      {SDLK_KP_3, Key::Numpad3},       {SDLK_KP_4, Key::Numpad4},
    {SDLK_KP_5, Key::Numpad5},      {SDLK_KP_6, Key::Numpad6},       {SDLK_KP_7, Key::Numpad7},
    {SDLK_KP_8, Key::Numpad8},      {SDLK_KP_9, Key::Numpad9},       {SDLK_KP_PLUS, Key::NumpadPlus},
    {SDLK_KP_MINUS, Key::NumpadMinus}, {SDLK_KP_MULTIPLY, Key::NumpadMultiply}, {SDLK_KP_DIVIDE, Key::NumpadDivide},
    {SDLK_KP_PERIOD, Key::NumpadPeriod},
};

// Buttons without a row, such as the guide button, give no key. Escape is the one Key found in
// both tables.
constexpr std::pair<SDL_GameControllerButton, Key> kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, Key::PadA},
    {SDL_CONTROLLER_BUTTON_B, Key::PadB},
    {SDL_CONTROLLER_BUTTON_X, Key::PadX},
    {SDL_CONTROLLER_BUTTON_Y, Key::PadY},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::PadLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::PadRightShoulder},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, Key::PadLeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, Key::PadRightStick},
    {SDL_CONTROLLER_BUTTON_START, Key::PadStart},
    {SDL_CONTROLLER_BUTTON_BACK, Key::Escape},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::PadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::PadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::PadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::PadRight},
};

} // namespace

// SDL_Keycode is a plain integer type, so a button held as an integer, as in SDL's button events,
// would pick this overload; cast it to SDL_GameControllerButton to reach the other one.
std::optional<Key> keyOf(SDL_Keycode key)
{
    for (const auto& [sdl, k] : kKeys)
        if (sdl == key)
            return k;
    return std::nullopt;
}

// Not a full inverse of keyOf: the keypad's Enter becomes Key::Enter, which comes back as
// SDLK_RETURN. A Key that has a row here does survive the trip to SDL and back.
SDL_Keycode keycodeOf(Key key)
{
    for (const auto& [sdl, k] : kKeys)
        if (k == key)
            return sdl;
    return SDLK_UNKNOWN;
}

// The same search over the pad's table. The result can be Key::Escape, which keycodeOf would turn
// into the keyboard's Escape.
std::optional<Key> keyOf(SDL_GameControllerButton button)
{
    for (const auto& [sdl, k] : kButtons)
        if (sdl == button)
            return k;
    return std::nullopt;
}

// Names the key only; comparing the axis value with kTriggerPressed is left to the caller. The
// stick axes give nothing.
std::optional<Key> triggerKeyOf(SDL_GameControllerAxis axis)
{
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT)
        return Key::PadLeftTrigger;
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return Key::PadRightTrigger;
    return std::nullopt;
}

} // namespace tb::desktop
