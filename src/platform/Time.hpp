#pragma once

#include <cstdint>

namespace tb {

// The clocks of the frame. Game time advances by real time times the time scale; the fixed
// step runs every 0.02 s of game time; real time is for the few users that ignore pauses.
class Time {
public:
    static constexpr double kFixedStep = 0.02;
    // The stall rule: a frame counts this much real time at most, however long the device
    // stalled (a dragged window, a debugger, a hidden tab), so a stall never plays as a jump.
    // `World::tick` applies it to every frame of every front-end.
    static constexpr double kMaxFrame = 0.1;
    static constexpr int kMaxFixedStepsPerFrame = 5;

    // Game-time seconds of this frame; inside a fixed step, the fixed step's length.
    float deltaTime() const { return inFixedStep_ ? static_cast<float>(kFixedStep) : static_cast<float>(delta_); }
    float fixedDeltaTime() const { return static_cast<float>(kFixedStep); }
    // Game time since the world began, seconds.
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double fixedTime() const { return fixedTime_; }
    float unscaledDeltaTime() const { return static_cast<float>(realDelta_); }
    double realTime() const { return realTime_; }
    std::uint64_t frameCount() const { return frame_; }

    float timeScale() const { return scale_; }
    void setTimeScale(float scale) { scale_ = scale < 0.0f ? 0.0f : scale; }

private:
    friend class World;

    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double delta_ = 0.0;
    double realTime_ = 0.0;
    double realDelta_ = 0.0;
    double accumulator_ = 0.0;
    float scale_ = 1.0f;
    std::uint64_t frame_ = 0;
    bool inFixedStep_ = false;
};

} // namespace tb
