#pragma once

#include "app/desktop/Options.hpp"
#include "platform/World.hpp"
#include "render/FrameStep.hpp"
#include "render/Renderer.hpp"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace tb::desktop {

// The game behind the window: the world with the desktop's services (the player's store,
// the browser for links, the system's network), the renderer, and the shared frame step.
class Game {
public:
    explicit Game(const Options& options) : options_(options) {}

    // A GL context is current. False with a reason when the renderer cannot draw.
    bool open(glm::ivec2 drawable, std::string& error);

    World& world() { return *world_; }
    Renderer& renderer() { return *renderer_; }

    // One real-time frame: the device's facts, then the shared frame step.
    FrameStep::Times step(double realSeconds, glm::ivec2 drawable, std::string_view panel = {});
    // A bench's frame: the game ticked by `tickSeconds`, the resolution scale judging the real
    // time the last frame took.
    FrameStep::Times stepFixed(double tickSeconds, double lastFrameSeconds, glm::ivec2 drawable);

private:
    const Options& options_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<World> world_;
    std::unique_ptr<FrameStep> frameStep_;
};

} // namespace tb::desktop
