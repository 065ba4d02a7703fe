#pragma once

#include <string>
#include <string_view>

namespace tb::desktop {

// The frame-time panel (F3): over the last whole second, frames a second, the frame's time
// (mean and worst), and the parts of it spent in the tick and in drawing.
class FrameTimesPanel {
public:
    explicit FrameTimesPanel(bool shown) : shown_(shown) {}

    void toggle() { shown_ = !shown_; }
    // The panel's text while it is shown, else empty (nothing drawn).
    std::string_view text() const { return shown_ ? std::string_view(text_) : std::string_view(); }
    // One frame's times, seconds.
    void add(double frameSeconds, double tickSeconds, double drawSeconds);

private:
    bool shown_ = false;
    double clock_ = 0.0;
    int frames_ = 0;
    double frameSum_ = 0.0, tickSum_ = 0.0, drawSum_ = 0.0, worst_ = 0.0;
    std::string text_ = "frame times: measuring";
};

} // namespace tb::desktop
