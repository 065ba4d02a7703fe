#include "app/desktop/FrameBench.hpp"

#include "app/desktop/Game.hpp"
#include "app/desktop/Window.hpp"
#include "content/Build.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace tb::desktop {
namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kProcessStart = Clock::now();

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

double cpuSeconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

} // namespace

int FrameBench::run()
{
    World& world = game_.world();
    world.loadSceneNow(scenes::GamePlay);
    Clock::time_point last = Clock::now();
    double firstFrame = -1.0;
    int counted = 0;
    double wall = 0.0, cpu = 0.0;
    Clock::time_point wallStart{};
    double cpuStart = 0.0;
    double threadStart = 0.0;
    double threadCpu = 0.0;
    // The first frames stand the scene up and compile shaders; the figures leave them out.
    constexpr int kWarmUp = 10;
    for (int i = 0; i < options_.benchFrames + kWarmUp && !window_.closed(); ++i) {
        if (i == kWarmUp) {
            wallStart = Clock::now();
            cpuStart = cpuSeconds();
            threadStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        }
        const Clock::time_point now = Clock::now();
        game_.step(std::chrono::duration<double>(now - last).count(), window_.drawable());
        last = now;
        window_.present();
        if (firstFrame < 0.0)
            firstFrame = std::chrono::duration<double>(Clock::now() - kProcessStart).count();
        if (i >= kWarmUp)
            ++counted;
    }
    if (counted > 0) {
        wall = secondsSince(wallStart);
        cpu = cpuSeconds() - cpuStart;
        threadCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadStart;
    }
    const glm::ivec2 d = window_.drawable();
    std::printf("bench: %d frames of %s at %dx%d, vsync off\n", counted, world.scene().name().c_str(), d.x, d.y);
    std::printf("bench: %.1f frames per second (%.2f ms per frame wall)\n", counted / std::max(wall, 1e-9),
                1000.0 * wall / std::max(counted, 1));
    std::printf("bench: %.2f ms of CPU per frame (every thread of the process, the GL driver's included)\n",
                1000.0 * cpu / std::max(counted, 1));
    std::printf("bench: %.2f ms of CPU per frame on the game's thread (tick, draw calls, swap)\n",
                1000.0 * threadCpu / std::max(counted, 1));
    std::printf("bench: first frame drawn %.0f ms after start\n", 1000.0 * firstFrame);
    return 0;
}

} // namespace tb::desktop
