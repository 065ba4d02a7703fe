#pragma once

#include "app/desktop/Options.hpp"
#include "platform/input/Input.hpp"

#include <SDL.h>

#include <array>
#include <map>

namespace tb::desktop {

class Window;

// SDL's events as the engine's input: every key SDL names, the mouse as the primary button,
// every finger of a touch screen with an id of its own, gamepads (left stick as the walk
// axes, buttons and triggers as keys of their own) as they come and go. Mouse events that
// SDL makes from fingers are dropped, so a finger counts once.
class DeviceInput {
public:
    DeviceInput() = default;
    ~DeviceInput();
    DeviceInput(const DeviceInput&) = delete;
    DeviceInput& operator=(const DeviceInput&) = delete;

    void handle(const SDL_Event& e, Input& input, const Window& window);

    // The device's touch screen as the game is told of it: as the command line says, else
    // whether the system has one (asked every frame, so a screen plugged in later counts).
    // The built-in player (screenshots, the benchmark) plays the phone's controls unless asked
    // otherwise.
    static bool touchScreen(const Options& options);

private:
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
    std::array<bool, 2> triggersHeld_{}; // left, right: pressed past kTriggerPressed
};

} // namespace tb::desktop
