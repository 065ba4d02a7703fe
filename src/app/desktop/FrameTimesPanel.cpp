/*
 * Sums frame times until a second of them has gathered, then turns the sums into the panel's text
 * and starts again from zero, so the text holds still between changes.
 */
#include "app/desktop/FrameTimesPanel.hpp"

#include <algorithm>
#include <cstdio>

namespace tb::desktop {
namespace {

constexpr double kWindowSeconds = 1.0; // the figures cover this much real time

} // namespace

void FrameTimesPanel::add(double frameSeconds, double tickSeconds, double drawSeconds)
{
    ++frames_;
    frameSum_ += frameSeconds;
    tickSum_ += tickSeconds;
    drawSum_ += drawSeconds;
    worst_ = std::max(worst_, frameSeconds);
    clock_ += frameSeconds;
    if (clock_ < kWindowSeconds)
        return;
    // The rate divides by the time really gathered, not by one second: 50 frames over 1.25 s read
    // as 40 fps.
    const double n = frames_;
    char text[256];
    std::snprintf(text, sizeof text, "%.0f fps\nframe %.1f ms (worst %.1f)\ntick %.2f ms\ndraw %.2f ms", n / clock_,
                  1000.0 * frameSum_ / n, 1000.0 * worst_, 1000.0 * tickSum_ / n, 1000.0 * drawSum_ / n);
    text_ = text;
    clock_ = frameSum_ = tickSum_ = drawSum_ = worst_ = 0.0;
    frames_ = 0;
}

} // namespace tb::desktop
