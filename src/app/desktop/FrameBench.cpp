/*
 * Measures how fast the fight runs while the bot plays it. run() loads the splash scene and hands
 * over to playToTheBell(), which ticks the world directly until the account's newest match has its
 * round started. run() then goes through the game's own frame step and stores one entry per
 * measured frame in each of the member vectors. printFigures() turns those vectors and the totals
 * into text after the last frame, so printing costs no measured frame its time. In both loops the
 * bot acts before the tick and the account looks after it.
 */
#include "app/desktop/FrameBench.hpp"

#include "app/desktop/DeviceInput.hpp"
#include "app/desktop/Game.hpp"
#include "app/desktop/Window.hpp"
#include "app/system/HeapCount.hpp"
#include "autoplay/Account.hpp"
#include "autoplay/Bot.hpp"
#include "autoplay/GameView.hpp"
#include "autoplay/InputPort.hpp"
#include "content/Build.hpp"
#include "platform/World.hpp"

#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <numeric>
#include <string>

namespace tb::desktop {
namespace {

using Clock = std::chrono::steady_clock;
// Set during static initialisation, so the first-frame figure also counts opening the window and
// setting up the game, not just the bench.
const Clock::time_point kProcessStart = Clock::now();

// Used on the way to the bell; the measured frames tick by benchTickSeconds instead.
constexpr double kTickSeconds = 1.0 / 60.0;
// The way to the bell goes by ticks of 1/60 s, as a display's frames; the menus, the line-up,
// an entry and the intro take the bot well under this, game seconds.
constexpr double kBellWithinSeconds = 300.0;
// On the way to the bell one frame in this many is drawn, so the window lives without the
// software GL's cost of drawing every one.
constexpr std::uint64_t kDrawEveryOnTheWay = 15;
// The first fight frames compile what the fight draws first; the figures leave them out.
constexpr int kWarmUpFrames = 10;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The CPU clocks passed here advance only while the process or thread is running on a core, so
// time spent asleep waiting for the swap shows in the wall time but not here.
double cpuSeconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Spread {
    double min = 0.0, median = 0.0, mean = 0.0, max = 0.0;
};

// Takes the vector by value because sorting must not reorder the caller's per-frame record. With
// an even count the median is the upper of the middle pair: for 1, 2, 3, 4 the index is 4 / 2 = 2,
// which gives 3. No values give all zeros.
Spread spreadOf(std::vector<double> seconds)
{
    if (seconds.empty())
        return {};
    std::sort(seconds.begin(), seconds.end());
    const double mean = std::accumulate(seconds.begin(), seconds.end(), 0.0) / static_cast<double>(seconds.size());
    return {seconds.front(), seconds[seconds.size() / 2], mean, seconds.back()};
}

// Looks at the newest match. The empty test must come first, since back() on an empty list is
// undefined.
bool rang(const autoplay::Account& account)
{
    return !account.matches().empty() && account.matches().back().roundStart.has_value();
}

} // namespace

// The bell is tested before each tick, so nothing is ticked if it has rung already, and the fight
// is left at the tick that rang it for run() to carry on from.
bool FrameBench::playToTheBell(autoplay::Bot& bot, autoplay::Account& account)
{
    World& world = game_.world();
    // 300 s at 60 ticks a second is about 18000 frames. The cap counts game time, so a slow
    // machine is not cut off early.
    const auto capFrames = static_cast<std::uint64_t>(kBellWithinSeconds / kTickSeconds);
    for (std::uint64_t frame = 0; !rang(account); ++frame) {
        if (window_.closed() || world.quitRequested() || bot.givenUp() || frame > capFrames) {
            std::fprintf(stderr, "turnbuckle-desktop: the bench did not reach the fight's bell%s%s\n",
                         bot.givenUp() ? ": " : "", bot.givenUp() ? bot.givenUp()->c_str() : "");
            return false;
        }
        // Size and touch are read anew before the bot and the tick, so a window resized meanwhile
        // is known to the tick that follows.
        const glm::ivec2 d = window_.drawable();
        world.input().setTouchScreen(DeviceInput::touchScreen(options_));
        world.input().setScreenSize(d);
        bot.beforeTick();
        world.tick(kTickSeconds);
        account.afterTick();
        // Frame 0 passes this test, so the first tick is drawn at once, then frames 15, 30 and so
        // on. The first one shown replaces the starting -1 in firstFrameSeconds_, and later ones
        // leave it alone.
        if (frame % kDrawEveryOnTheWay == 0) {
            game_.renderer().draw(world.scene(), d.x, d.y);
            window_.present();
            if (firstFrameSeconds_ < 0.0)
                firstFrameSeconds_ = secondsSince(kProcessStart);
        }
    }
    return true;
}

int FrameBench::run()
{
    World& world = game_.world();
    const bool touch = DeviceInput::touchScreen(options_);
    autoplay::InputPort port(world.input());
    autoplay::Account account(world, nullptr);
    autoplay::Bot bot(world, port, autoplay::Bot::Goal{1, 1, 0, touch}, options_.seed, [](const std::string&) {});
    bot.setPlayOn(true);
    world.loadScene(scenes::SplashBuildIndex);
    if (!playToTheBell(bot, account))
        return 1;
    // A copy, taken before the measured frames, because the account keeps following the world in
    // them and the report must describe the match as it stood at its bell.
    const autoplay::MatchRecord bell = account.matches().back();
    const double bellAt = world.time().time();

    // The fight: each frame the bot decides, the shared frame step ticks and draws, then the
    // driver finishes the frame (so the draw's GL work is timed apart from the swap) and the
    // frame is shown.
    int roundFrames = 0; // measured frames before the knock-out
    Clock::time_point wallStart{};
    double processStart = 0.0, threadStart = 0.0;
    double lastFrameSeconds = options_.benchTickSeconds; // before the first frame, a display's
    // With benchFrames at 600 the loop runs 610 times: frames 0 to 9 warm up and frames 10 to 609
    // are recorded.
    const int total = options_.benchFrames + kWarmUpFrames;
    for (int i = 0; i < total; ++i) {
        if (window_.closed() || world.quitRequested())
            return 1;
        // The clocks start at the top of the first recorded frame, so the totals span the same
        // frames as the vectors and can be divided by their size.
        if (i == kWarmUpFrames) {
            wallStart = Clock::now();
            processStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
            threadStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        }
        const Clock::time_point frameStart = Clock::now();
        bot.beforeTick();
        FrameStep::Times times;
        // Only the tick and the draw run inside the counted call; the bot, the account and the
        // growth of the vectors below stay out of the figure.
        const long allocations = heap::allocationsIn(
            [&] { times = game_.stepFixed(options_.benchTickSeconds, lastFrameSeconds, window_.drawable()); });
        const Clock::time_point glStart = Clock::now();
        glFinish();
        const double glSeconds = secondsSince(glStart);
        const Clock::time_point swapStart = Clock::now();
        window_.present();
        const double swapSeconds = secondsSince(swapStart);
        account.afterTick();
        // Spans the bot, the step, glFinish, the swap and the account, so the printed parts add up
        // to less than the frame. It is updated in the warm-up too, which gives the resolution
        // scale real times to judge before recording starts.
        lastFrameSeconds = secondsSince(frameStart);
        if (i < kWarmUpFrames)
            continue;
        frame_.push_back(lastFrameSeconds);
        const Renderer::Counts asked = game_.renderer().lastFrame();
        drawCalls_.push_back(asked.drawCalls);
        triangles_.push_back(static_cast<double>(asked.triangles));
        spectators_.push_back(asked.spectators);
        allocations_.push_back(static_cast<double>(allocations));
        scales_.push_back(times.resolutionScale);
        tick_.push_back(times.tickSeconds);
        draw_.push_back(times.drawSeconds);
        gl_.push_back(glSeconds);
        swap_.push_back(swapSeconds);
        if (!account.matches().back().knockOut)
            ++roundFrames;
    }
    // Read straight after the last frame, before any printing. The thread clock counts the calling
    // thread alone, so it must be read on the thread that ran the loop.
    wallSeconds_ = secondsSince(wallStart);
    processCpuSeconds_ = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;
    threadCpuSeconds_ = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadStart;

    const glm::ivec2 d = window_.drawable();
    std::printf("bench: the bell rang %.1f game seconds after the splash: %s against %s, level %d, %s controls\n",
                bellAt, bell.player.c_str(), bell.opponent.c_str(), bell.level, touch ? "touch" : "keyboard");
    std::printf("bench: %d frames of the fight at %dx%d, ticks of %.2f ms, vsync off; the round ran through %d of them\n",
                options_.benchFrames, d.x, d.y, 1000.0 * options_.benchTickSeconds, roundFrames);
    printFigures();
    return 0;
}

void FrameBench::printFigures() const
{
    // Counts at least one frame so that the divisions below stay defined when nothing was
    // recorded. As an example, 600 frames in 5 wall seconds print as 120.0 frames per second and
    // 8.33 ms per frame.
    const double frames = static_cast<double>(std::max<std::size_t>(frame_.size(), 1));
    std::printf("bench: %.1f frames per second (%.2f ms per frame)\n", frames / std::max(wallSeconds_, 1e-9),
                1000.0 * wallSeconds_ / frames);
    std::printf("bench: %.2f ms of CPU per frame on the game's thread (tick, draw calls, swap)\n",
                1000.0 * threadCpuSeconds_ / frames);
    // This sums all threads, so it can exceed the wall time per frame when several run at once.
    std::printf("bench: %.2f ms of CPU per frame in every thread (the GL driver's included)\n",
                1000.0 * processCpuSeconds_ / frames);
    std::printf("bench: ms per frame       min   median     mean      max\n");
    const auto row = [](const char* name, const std::vector<double>& seconds) {
        const Spread s = spreadOf(seconds);
        std::printf("bench: %-14s %8.3f %8.3f %8.3f %8.3f\n", name, 1000.0 * s.min, 1000.0 * s.median, 1000.0 * s.mean,
                    1000.0 * s.max);
    };
    row("frame", frame_);
    row("tick", tick_);
    row("draw-data", draw_);
    row("gl", gl_);
    row("swap", swap_);
    std::printf("bench: per fight frame        min   median     mean      max\n");
    const auto counts = [](const char* name, const std::vector<double>& n) {
        const Spread s = spreadOf(n);
        std::printf("bench: %-20s %8.0f %8.0f %8.1f %8.0f\n", name, s.min, s.median, s.mean, s.max);
    };
    counts("draw calls", drawCalls_);
    counts("triangles", triangles_);
    counts("spectators", spectators_);
    counts("heap allocations", allocations_);
    // A frame that draws something new for the first time has the GL driver build its code on
    // this thread, which shows among the allocations: the median is the steady frame's.
    const auto allocating = std::count_if(allocations_.begin(), allocations_.end(), [](double n) { return n > 0.0; });
    std::printf("bench: %.0f draw calls, %.0f triangles and %.0f spectators a fight frame, %.0f heap allocations a frame "
                "(tick and draw; medians), %ld of %zu frames allocated\n",
                spreadOf(drawCalls_).median, spreadOf(triangles_).median, spreadOf(spectators_).median,
                spreadOf(allocations_).median, static_cast<long>(allocating), allocations_.size());
    // The scales the 3D was drawn at, as the frames went.
    std::map<long, int> framesAt; // percent: frames
    // Scales are grouped by whole percent: 0.847 and 0.852 both count as 85. The map is then
    // walked backwards to list the largest scale first.
    for (const double share : scales_)
        ++framesAt[std::lround(100.0 * share)];
    std::string scales;
    for (auto it = framesAt.rbegin(); it != framesAt.rend(); ++it)
        scales += (scales.empty() ? "" : ", ") + std::to_string(it->first) + " % in " + std::to_string(it->second) + " frames";
    std::printf("bench: resolution scale %s; %ld %% at the end\n", scales.c_str(),
                scales_.empty() ? 100L : std::lround(100.0 * scales_.back()));
    std::printf("bench: first frame drawn %.0f ms after start\n", 1000.0 * firstFrameSeconds_);
}

} // namespace tb::desktop
