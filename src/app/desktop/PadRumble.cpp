#include "app/desktop/PadRumble.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace tb::desktop {

void PadRumble::pulse(double seconds, float strength)
{
    const auto motor = static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF));
    const auto ms = static_cast<Uint32>(std::max(1L, std::lround(seconds * 1000.0)));
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i))
            continue;
        // Only the pads the input already opened; a pad without motors says no, harmlessly.
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
            SDL_GameControllerRumble(pad, motor, motor, ms);
    }
}

} // namespace tb::desktop
