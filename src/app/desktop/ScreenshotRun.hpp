#pragma once

#include "app/desktop/Options.hpp"

namespace tb::desktop {

class FrameTimesPanel;
class Game;
class Window;

// `--script screenshots --out DIR`: the built-in player plays a session while the screenshot
// script names its moments, and each moment's frame is saved as DIR/<moment>.png (the fight's
// widget layout beside the fight's). Game time goes by fixed 1/60 s frames. The device's touch
// screen is as the script says, and a moment of another window shape is drawn off the window
// at the screen size the script gives the game.
class ScreenshotRun {
public:
    ScreenshotRun(Window& window, Game& game, FrameTimesPanel& panel, const Options& options)
        : window_(window), game_(game), panel_(panel), options_(options)
    {
    }

    // Plays until every moment is saved; the process exit code.
    int run();

private:
    Window& window_;
    Game& game_;
    FrameTimesPanel& panel_;
    const Options& options_;
};

} // namespace tb::desktop
