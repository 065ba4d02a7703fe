#pragma once

#include "app/desktop/Options.hpp"

#include <vector>

namespace tb::autoplay {
class Account;
class Bot;
} // namespace tb::autoplay

namespace tb::desktop {

class Game;
class Window;

// `--bench-frames N`: the built-in player plays from the splash through the menus and the
// line-up to the fight's bell on the world's own store, then N frames of the fight go by at
// ticks of 1/60 s (or `--bench-tick`) as fast as the window draws them (no vsync), the
// automatic resolution scale judging each frame's real time. Prints frames a second, the CPU
// milliseconds per frame, each frame's parts (tick, draw, GL, swap), what a frame asks
// (draw calls, triangles, spectators, heap allocations in its tick and draw) as min, median,
// mean and max, and the resolution scales the frames were drawn at.
class FrameBench {
public:
    FrameBench(Window& window, Game& game, const Options& options) : window_(window), game_(game), options_(options) {}

    // Plays the frames and prints the figures; the process exit code.
    int run();

private:
    // Ticks the bot's way to the bell, drawing now and then; false when it cannot get there.
    bool playToTheBell(autoplay::Bot& bot, autoplay::Account& account);
    void printFigures() const;

    Window& window_;
    Game& game_;
    const Options& options_;
    // Seconds of each measured frame, by part.
    std::vector<double> frame_, tick_, draw_, gl_, swap_;
    // What each measured frame asked, and the share of the screen its 3D was drawn at.
    std::vector<double> drawCalls_, triangles_, spectators_, allocations_, scales_;
    double wallSeconds_ = 0.0, processCpuSeconds_ = 0.0, threadCpuSeconds_ = 0.0;
    double firstFrameSeconds_ = -1.0; // from the process's start to the first shown frame
};

} // namespace tb::desktop
