#pragma once

#include <array>
#include <cstddef>

namespace tb::render {

// The share of the screen's pixels (per side) the 3D view is drawn at, before it is scaled up
// to the screen; the UI is always drawn at the screen's own. Chosen by the player, or, when
// left automatic, from the measured frame times: a second of slow frames steps the 3D down,
// a run of steady seconds steps it back up, and each raise that turns out too slow makes the
// next try wait twice as long, so a phone at its limit does not see it flicker.
class ResolutionScale {
public:
    static constexpr std::array<int, 3> kPercents{100, 75, 50}; // the automatic steps, finest first
    static constexpr int kFirstRaiseAfter = 4;                   // steady seconds before a step back up

    // One frame's real seconds (stalls longer than a quarter second are not counted) and the
    // player's choice (a percent, or 0 for automatic); the scale to draw it at.
    float frame(double seconds, int chosenPercent);
    // The automatic choice as it stands.
    float automatic() const { return static_cast<float>(kPercents[step_]) / 100.0f; }

private:
    void judge(double meanSeconds);

    std::size_t step_ = 0;
    double windowSeconds_ = 0.0;
    int windowFrames_ = 0;
    int steadyWindows_ = 0;
    int raiseAfter_ = kFirstRaiseAfter; // steady windows before the next raise
    bool testingRaise_ = false;  // the window right after a raise
};

} // namespace tb::render
