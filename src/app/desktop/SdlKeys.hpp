#pragma once

#include "platform/input/Key.hpp"

#include <SDL.h>

#include <optional>

namespace tb::desktop {

// SDL's keys and gamepad buttons as the engine's keys: every one the game can tell apart, so
// any of them can be bound to a fight action. The pad's back button is Escape, the back key.
std::optional<Key> keyOf(SDL_Keycode key);
std::optional<Key> keyOf(SDL_GameControllerButton button);
// The keyboard key that reports `key`, the main one of two (Return for Enter); SDLK_UNKNOWN
// for none, as for the pad's buttons.
SDL_Keycode keycodeOf(Key key);
// A trigger pressed past this share of its travel counts as the trigger's button held.
inline constexpr float kTriggerPressed = 0.5f;
std::optional<Key> triggerKeyOf(SDL_GameControllerAxis axis);

} // namespace tb::desktop
