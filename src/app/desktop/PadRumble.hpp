#pragma once

#include "platform/services/Haptics.hpp"

namespace tb::desktop {

// The game's pulses as a rumble of every gamepad that is plugged in; nothing without one.
class PadRumble final : public Haptics {
public:
    void pulse(double seconds, float strength) override;
};

} // namespace tb::desktop
