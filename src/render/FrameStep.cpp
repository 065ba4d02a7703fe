/*
 * Runs one frame by ticking the world and then drawing its scene, timing the two apart. Both
 * public steps end in run and differ only in which seconds the world ticks by and which the
 * resolution scale judges.
 */
#include "render/FrameStep.hpp"

#include "content/RenderScaleSwitch.hpp"
#include "platform/World.hpp"
#include "render/Renderer.hpp"

#include <chrono>

namespace tb {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

} // namespace

FrameStep::FrameStep(World& world, Renderer& renderer) : world_(world), renderer_(renderer) {}

FrameStep::Times FrameStep::step(double realSeconds, glm::ivec2 drawablePixels, std::string_view panel)
{
    return run(realSeconds, realSeconds, drawablePixels, panel);
}

FrameStep::Times FrameStep::stepFixed(double tickSeconds, double lastFrameSeconds, glm::ivec2 drawablePixels)
{
    return run(tickSeconds, lastFrameSeconds, drawablePixels, {});
}

FrameStep::Times FrameStep::run(double tickSeconds, double frameSeconds, glm::ivec2 drawablePixels, std::string_view panel)
{
    Times times;
    // Set ahead of the tick, so the tick works with this frame's size.
    world_.input().setScreenSize(drawablePixels);
    const Clock::time_point tickStart = Clock::now();
    world_.tick(tickSeconds);
    times.tickSeconds = secondsSince(tickStart);
    times.dt = world_.time().unscaledDeltaTime(); // after the world's stall rule
    const Clock::time_point drawStart = Clock::now();
    // Compared after the tick, so a scene that changed during it restarts the scale before its
    // first draw. The pointer starts null, so the first frame counts as a new scene.
    if (&world_.scene() != drawnScene_) {
        drawnScene_ = &world_.scene();
        scale_.sceneStarted();
    }
    times.resolutionScale = scale_.frame(frameSeconds, RenderScaleSwitch::stored(world_.prefs()));
    // Must come before the draw it applies to.
    renderer_.setResolutionScale(times.resolutionScale);
    renderer_.draw(world_.scene(), drawablePixels.x, drawablePixels.y);
    if (!panel.empty())
        renderer_.drawPanel(panel, drawablePixels.x, drawablePixels.y);
    times.drawSeconds = secondsSince(drawStart);
    return times;
}

} // namespace tb
