#pragma once

#include "platform/input/Input.hpp"

namespace tb {

// The control scheme of the local fighter.
enum class ControlSetUp { Keyboard = 0, Mobile = 1 };

// The fight's controls follow the device: the on-screen joystick and fight buttons where it
// has a touch screen, else the keys. Read as the fight scene is built, so every fight asks anew.
inline ControlSetUp controlSchemeFor(const Input& device)
{
    return device.hasTouchScreen() ? ControlSetUp::Mobile : ControlSetUp::Keyboard;
}

} // namespace tb
