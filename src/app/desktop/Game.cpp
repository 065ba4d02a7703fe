/*
 * Builds the world and renderer and drives them a frame at a time. open() must succeed before
 * anything else is used, because the world, the renderer and the frame step are null until then.
 * Both step methods refresh the touch-screen fact and then hand over to the one frame step, so
 * they differ only in where the tick's length comes from.
 */
#include "app/desktop/Game.hpp"

#include "app/desktop/DeviceInput.hpp"
#include "app/desktop/PadRumble.hpp"
#include "app/system/FileStorage.hpp"
#include "app/system/SystemLinks.hpp"
#include "app/system/SystemNetwork.hpp"
#include "content/Build.hpp"
#include "platform/services/Preferences.hpp"

#include <cstdio>
#include <filesystem>

namespace tb::desktop {

bool Game::open(glm::ivec2 drawable, std::string& error)
{
    // The renderer comes first: if it fails, open() returns with no world made.
    renderer_ = std::make_unique<Renderer>();
    if (!renderer_->ok()) {
        error = "the renderer: " + renderer_->error();
        return false;
    }
    world_ = std::make_unique<World>();
    World& w = *world_;
    w.log().setSink([](const Log::Line& line) {
        if (line.level == Log::Level::Info)
            return;
        std::fprintf(stderr, "turnbuckle-desktop: %s%s\n",
                     line.level == Log::Level::Warning ? "warning: " : "content error: ", line.text.c_str());
    });
    // Seeded before addBuild(), from the command line, so a run can be started again from the same
    // seed.
    w.random().reseed(options_.seed);
    // The built-in player keeps away from the player's store unless one is named: the world's
    // own store lives in memory and goes with the process.
    if (options_.prefs || !options_.builtInPlayer())
        w.setPreferences(std::make_unique<Preferences>(
            w.log(), std::make_unique<FileStorage>(options_.prefs ? std::filesystem::path(*options_.prefs)
                                                                  : FileStorage::defaultFile())));
    if (!options_.builtInPlayer()) {
        // The game's own pages (the privacy policy) are installed beside the program.
        std::error_code noProgram;
        // The error_code overload does not throw; if the link cannot be read, the path is empty
        // and so is its parent.
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", noProgram);
        w.setLinks(std::make_unique<SystemLinks>(w.log(), "xdg-open", program.parent_path()));
        w.setNetwork(std::make_unique<SystemNetwork>());
        w.setHaptics(std::make_unique<PadRumble>());
    }
    w.input().setScreenSize(drawable);
    w.input().setTouchScreen(DeviceInput::touchScreen(options_));
    addBuild(w);
    // Made last, since it is handed both the world and the renderer.
    frameStep_ = std::make_unique<FrameStep>(w, *renderer_);
    return true;
}

FrameStep::Times Game::step(double realSeconds, glm::ivec2 drawable, std::string_view panel)
{
    world_->input().setTouchScreen(DeviceInput::touchScreen(options_));
    return frameStep_->step(realSeconds, drawable, panel);
}

FrameStep::Times Game::stepFixed(double tickSeconds, double lastFrameSeconds, glm::ivec2 drawable)
{
    world_->input().setTouchScreen(DeviceInput::touchScreen(options_));
    return frameStep_->stepFixed(tickSeconds, lastFrameSeconds, drawable);
}

} // namespace tb::desktop
