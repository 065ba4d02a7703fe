#pragma once

#include <algorithm>
#include <cmath>

// The game's rules written "per frame" were tuned at 60 frames a second. They advance by game
// time instead, so a 30, 120 or 144 Hz display plays the same fight as a 60 Hz one, and a
// paused game (time scale 0) moves none of them.
namespace tb::perFrame {

inline constexpr float kTunedRate = 60.0f; // frames a second the per-frame rules were written for

// How many of those frames `seconds` of game time make: a step of x per frame becomes
// x * frames(deltaTime).
inline float frames(float seconds) { return seconds * kTunedRate; }

// The share of what remains that an ease of `fraction` per frame covers in `seconds`.
inline float ease(float fraction, float seconds)
{
    return 1.0f - std::pow(1.0f - std::clamp(fraction, 0.0f, 1.0f), frames(seconds));
}

} // namespace tb::perFrame
