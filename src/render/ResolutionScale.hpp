#pragma once

#include <array>
#include <cstddef>

namespace tb::render {

// The share of the screen's pixels (per side) the 3D view is drawn at, before it is scaled up
// to the screen; the UI is always drawn at the screen's own. Chosen by the player, or, when
// left automatic, from the measured frame times: a second of slow frames steps the 3D down,
// a run of steady seconds steps it back up, and each raise that turns out too slow makes the
// next try wait twice as long, so a phone at its limit does not see it flicker. The first
// frames of a scene are not judged: the GL driver builds what the scene draws for the first
// time on them (60-110 ms a frame in software GL), which says nothing of the steady cost.
class ResolutionScale {
public:
    static constexpr std::array<int, 3> kPercents{100, 75, 50}; // the automatic steps, finest first
    static constexpr int kFirstRaiseAfter = 4;                   // steady seconds before a step back up
    static constexpr int kSettleFrames = 30;                     // frames of a new scene not judged

    // One frame's real seconds (stalls longer than a quarter second are not counted) and the
    // player's choice (a percent, or 0 for automatic); the scale to draw it at.
    float frame(double seconds, int chosenPercent);
    // The automatic choice as it stands.
    float automatic() const { return static_cast<float>(kPercents[step_]) / 100.0f; }
    // A new scene is shown from this frame on: the second being judged is dropped, and the
    // next kSettleFrames frames are not counted. The choice made so far stays.
    void sceneStarted();

private:
    void judge(double meanSeconds);

    std::size_t step_ = 0;
    double windowSeconds_ = 0.0;
    int windowFrames_ = 0;
    int settleFrames_ = kSettleFrames; // the first frames drawn at all are a scene's first too
    int steadyWindows_ = 0;
    int raiseAfter_ = kFirstRaiseAfter; // steady windows before the next raise
    bool testingRaise_ = false;  // the window right after a raise
};

} // namespace tb::render
