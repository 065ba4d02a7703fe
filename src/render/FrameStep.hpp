#pragma once

#include "render/ResolutionScale.hpp"

#include <glm/glm.hpp>

#include <string_view>

namespace tb {

class Renderer;
class Scene;
class World;

// One real-time frame, the same for every front-end that draws: the real time since the last
// frame in, the world ticked once with it, the scene drawn after the tick. The front-end
// reports its input before the step and presents the drawn frame after it.
// The 3D is drawn at the resolution scale the player chose in the settings, or at the one the
// frame times call for, judged afresh after the first frames of every scene.
class FrameStep {
public:
    struct Times {
        double dt = 0;  // the real seconds the world ticked: the frame's, after the stall rule
        double tickSeconds = 0, drawSeconds = 0;
        float resolutionScale = 1.0f; // the 3D was drawn at
    };

    FrameStep(World& world, Renderer& renderer);

    // realSeconds since the last frame in (the world counts a stall as `Time::kMaxFrame` at
    // most); sets the screen size, ticks the world, draws the scene (and the frame-time
    // panel text if non-empty). Returns the times.
    Times step(double realSeconds, glm::ivec2 drawablePixels, std::string_view panel = {});
    // The same with the game ticked by a fixed `tickSeconds` (a bench's steady ticks), while
    // the automatic resolution scale judges `lastFrameSeconds`, the real time the last frame took.
    Times stepFixed(double tickSeconds, double lastFrameSeconds, glm::ivec2 drawablePixels);

private:
    Times run(double tickSeconds, double frameSeconds, glm::ivec2 drawablePixels, std::string_view panel);

    World& world_;
    Renderer& renderer_;
    render::ResolutionScale scale_;
    // The scene the last frame drew. A new scene is made while the old one still stands, so a
    // scene loaded since has another address.
    const Scene* drawnScene_ = nullptr;
};

} // namespace tb
