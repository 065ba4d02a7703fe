#include "app/desktop/ScreenshotRun.hpp"

#include "app/desktop/DeviceInput.hpp"
#include "app/desktop/FrameTimesPanel.hpp"
#include "app/desktop/Game.hpp"
#include "app/desktop/Png.hpp"
#include "app/desktop/Window.hpp"
#include "autoplay/ScreenshotScript.hpp"
#include "content/Build.hpp"
#include "render/GlState.hpp"
#include "render/OffscreenTarget.hpp"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace tb::desktop {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

} // namespace

int ScreenshotRun::run()
{
    World& world = game_.world();
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(options_.out, ec);
    if (ec) {
        std::fprintf(stderr, "turnbuckle-desktop: cannot make %s: %s\n", options_.out.c_str(), ec.message().c_str());
        return 1;
    }
    autoplay::ScreenshotScript script(world, options_.seed, DeviceInput::touchScreen(options_));
    world.loadScene(scenes::SplashBuildIndex);
    constexpr double kFrame = 1.0 / 60.0;
    // The frame of another window shape, kept from shot to shot and remade when the shape changes.
    render::GlState gl;
    render::OffscreenTarget otherShape;
    std::uint64_t frame = 0;
    while (!window_.closed() && !script.done()) {
        // Game time by fixed frames, not the shared real-time step: the script draws only the
        // frames it keeps and a few for the window, as drawing every frame under a software
        // GL takes the run from seconds to minutes.
        world.input().setTouchScreen(script.touchScreen());
        // A shot of another window shape gives the game that screen, drawn off the window.
        const std::optional<glm::ivec2> shape = script.screenSize();
        const glm::ivec2 d = shape.value_or(window_.drawable());
        world.input().setScreenSize(d);
        const Clock::time_point start = Clock::now();
        script.beforeTick();
        world.tick(kFrame);
        const double tickSeconds = secondsSince(start);
        const std::optional<std::string> moment = script.afterTick();
        if (const std::string why = script.problem(); !why.empty()) {
            std::string missing;
            for (const std::string& m : script.missing())
                missing += " " + m;
            std::fprintf(stderr, "turnbuckle-desktop: %s; not saved:%s\n", why.c_str(), missing.c_str());
            return 1;
        }
        // Drawing is what costs under a software renderer: every moment, and now and then
        // for the window.
        double drawSeconds = 0.0;
        if (moment || (frame % 15 == 0 && !shape)) {
            const Clock::time_point drawStart = Clock::now();
            if (!shape) {
                gl.framebuffer(0); // the window's
            } else if (!otherShape.bind(gl, d)) {
                std::fprintf(stderr, "turnbuckle-desktop: no offscreen frame of %dx%d to draw %s\n", d.x, d.y,
                             moment ? moment->c_str() : "");
                return 1;
            }
            game_.renderer().draw(world.scene(), d.x, d.y);
            if (const std::string_view panel = panel_.text(); !panel.empty())
                game_.renderer().drawPanel(panel, d.x, d.y);
            drawSeconds = secondsSince(drawStart);
            if (moment) {
                const std::string path = (fs::path(options_.out) / (*moment + ".png")).string();
                std::string error;
                if (!writeFramebufferPng(path, d.x, d.y, error)) {
                    std::fprintf(stderr, "turnbuckle-desktop: %s\n", error.c_str());
                    return 1;
                }
                std::printf("screenshot %s (frame %llu, scene %s)\n", path.c_str(),
                            static_cast<unsigned long long>(frame), world.scene().name().c_str());
                if (*moment == "fight" || *moment == "mirror_match" || *moment == "coach") {
                    std::ofstream layout(fs::path(options_.out) / (*moment + ".layout"));
                    layout << "screen " << d.x << ' ' << d.y << '\n' << script.fightLayout();
                }
                std::fflush(stdout);
            }
            if (!shape)
                window_.present();
        }
        panel_.add(secondsSince(start), tickSeconds, drawSeconds);
        ++frame;
    }
    return script.done() ? 0 : 1;
}

} // namespace tb::desktop
