#pragma once

#include <vector>

namespace tb {

// The player's hands: a phone's vibration motor, a gamepad's rumble. One pulse at a time; a
// new pulse replaces one still running. A device without a motor does nothing.
class Haptics {
public:
    virtual ~Haptics();
    // A pulse of `seconds` at `strength`, 0 (nothing) to 1 (the device's strongest).
    virtual void pulse(double seconds, float strength) = 0;
};

// The default: no motor.
class NoHaptics final : public Haptics {
public:
    void pulse(double, float) override {}
};

// A stand-in for tests: remembers every pulse.
class RecordingHaptics final : public Haptics {
public:
    struct Pulse {
        double seconds = 0.0;
        float strength = 0.0f;
    };
    void pulse(double seconds, float strength) override { pulses.push_back({seconds, strength}); }
    std::vector<Pulse> pulses;
};

} // namespace tb
