// The desktop front-end: the game in an SDL2 window with an OpenGL 3.3 core context. One
// shared frame step per frame with the real frame time; input is reported between frames;
// the sound is mixed on this thread and queued to the audio device every frame.

#include "app/desktop/AudioOut.hpp"
#include "app/desktop/DeviceInput.hpp"
#include "app/desktop/FrameBench.hpp"
#include "app/desktop/FrameTimesPanel.hpp"
#include "app/desktop/Game.hpp"
#include "app/desktop/MatchRun.hpp"
#include "app/desktop/Options.hpp"
#include "app/desktop/ScreenshotRun.hpp"
#include "app/desktop/Window.hpp"
#include "content/Build.hpp"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kPacedFrameSeconds = 1.0 / 60.0; // without vsync the loop sleeps to this

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The game as the player plays it, until the window closes or the game quits. F11 toggles
// fullscreen and F3 the frame-time panel; every event also reaches the game's input.
int play(tb::desktop::Window& window, tb::desktop::Game& game, tb::desktop::FrameTimesPanel& panel)
{
    tb::desktop::DeviceInput devices;
    tb::desktop::AudioOut audio;
    audio.open(game.world().audio());
    game.world().loadScene(tb::scenes::SplashBuildIndex);
    Clock::time_point last = Clock::now();
    for (;;) {
        SDL_Event e;
        bool closed = false;
        while (SDL_PollEvent(&e)) {
            closed = closed || e.type == SDL_QUIT;
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11)
                window.toggleFullscreen();
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F3)
                panel.toggle();
            devices.handle(e, game.world().input(), window);
        }
        if (closed)
            return 0;
        const Clock::time_point now = Clock::now();
        tb::FrameStep::Times times =
            game.step(std::chrono::duration<double>(now - last).count(), window.drawable(), panel.text());
        last = now;
        if (game.world().quitRequested())
            return 0;
        const Clock::time_point presentStart = Clock::now();
        window.present(); // a software GL finishes the frame here: the drawing's share
        times.drawSeconds += secondsSince(presentStart);
        audio.pump();
        panel.add(times.dt, times.tickSeconds, times.drawSeconds);
        if (window.sleepPaced()) {
            const double left = kPacedFrameSeconds - secondsSince(now);
            if (left > 0.0)
                SDL_Delay(static_cast<Uint32>(left * 1000.0));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const tb::desktop::Parsed parsed = tb::desktop::parseOptions(args);
    if (parsed.help) {
        std::fputs(tb::desktop::usageText(), stdout);
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "turnbuckle-desktop: %s\n%s", parsed.error.c_str(), tb::desktop::usageText());
        return 2;
    }
    const tb::desktop::Options& options = *parsed.options;
    tb::desktop::Window window;
    tb::desktop::Game game(options);
    std::string error;
    if (!window.open(options, error) || !game.open(window.drawable(), error)) {
        std::fprintf(stderr, "turnbuckle-desktop: %s\n", error.c_str());
        return 1;
    }
    tb::desktop::FrameTimesPanel panel(options.frameTimes);
    if (options.script == "match")
        return tb::desktop::MatchRun(window, game, options).run();
    if (options.script)
        return tb::desktop::ScreenshotRun(window, game, panel, options).run();
    if (options.benchFrames > 0)
        return tb::desktop::FrameBench(window, game, options).run();
    return play(window, game, panel);
}
