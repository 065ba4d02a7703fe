#include "render/ResolutionScale.hpp"

#include <algorithm>

namespace tb::render {
namespace {

constexpr double kWindowSeconds = 1.0;     // frame times are judged by the second
constexpr double kStallSeconds = 0.25;     // a frame longer than this is a stall, not the drawing
constexpr double kSlowFrameSeconds = 1.0 / 50.0;   // a second averaging slower than 50 fps is slow
constexpr double kSteadyFrameSeconds = 1.0 / 57.0; // one averaging 57 fps or better is steady
constexpr int kLongestRaiseAfter = 64;

} // namespace

void ResolutionScale::sceneStarted()
{
    windowSeconds_ = 0.0;
    windowFrames_ = 0;
    settleFrames_ = kSettleFrames;
}

float ResolutionScale::frame(double seconds, int chosenPercent)
{
    if (settleFrames_ > 0)
        --settleFrames_;
    else if (seconds > 0.0 && seconds <= kStallSeconds) {
        windowSeconds_ += seconds;
        ++windowFrames_;
        if (windowSeconds_ >= kWindowSeconds) {
            judge(windowSeconds_ / windowFrames_);
            windowSeconds_ = 0.0;
            windowFrames_ = 0;
        }
    }
    if (chosenPercent > 0 && chosenPercent <= 100)
        return static_cast<float>(chosenPercent) / 100.0f;
    return automatic();
}

void ResolutionScale::judge(double meanSeconds)
{
    const bool raised = testingRaise_;
    testingRaise_ = false;
    if (meanSeconds > kSlowFrameSeconds) {
        steadyWindows_ = 0;
        if (step_ + 1 < kPercents.size())
            ++step_;
        if (raised)
            raiseAfter_ = std::min(raiseAfter_ * 2, kLongestRaiseAfter);
        return;
    }
    if (meanSeconds > kSteadyFrameSeconds) {
        steadyWindows_ = 0;
        return;
    }
    if (++steadyWindows_ >= raiseAfter_ && step_ > 0) {
        --step_;
        steadyWindows_ = 0;
        testingRaise_ = true;
    }
}

} // namespace tb::render
