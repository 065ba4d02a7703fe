#pragma once

#include "platform/services/Haptics.hpp"

namespace tb::web {

// The game's pulses through the browser's Vibration API, where the phone offers it. The API
// has no strength, so a lighter pulse is a shorter one.
class BrowserVibration final : public Haptics {
public:
    void pulse(double seconds, float strength) override;
};

} // namespace tb::web
