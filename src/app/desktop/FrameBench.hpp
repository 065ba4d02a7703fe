#pragma once

#include "app/desktop/Options.hpp"

namespace tb::desktop {

class Game;
class Window;

// `--bench-frames N`: N frames of the fight scene as fast as the window goes (no vsync), then
// frames a second, the CPU milliseconds per frame and the time from start to the first frame.
class FrameBench {
public:
    FrameBench(Window& window, Game& game, const Options& options) : window_(window), game_(game), options_(options) {}

    // Plays the frames and prints the figures; the process exit code.
    int run();

private:
    Window& window_;
    Game& game_;
    const Options& options_;
};

} // namespace tb::desktop
