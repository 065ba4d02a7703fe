#include "app/headless/Options.hpp"
#include "app/headless/Run.hpp"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>

namespace {

constexpr std::uint64_t kSeed = 3;
constexpr double kFrameSeconds = 1.0 / 60.0; // the headless runner's fixed frame

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in kilobytes
}

// A whole run as `turnbuckle --headless --seed 3 --matches N` plays it: the splash, the menus
// and N matches to their result panels, with the player bot (the fifth match of seed 3 is a tag
// match). Arguments: the number of matches, then the keyboard (0) or the touch (1) scheme. "game_s_per_s" is the game time simulated per second of wall-clock time;
// "peak_MB" is the process's peak resident memory so far, so run this benchmark alone
// (--benchmark_filter=BM_WholeMatch) to read it for the match by itself.
void BM_WholeMatch(benchmark::State& state)
{
    tb::headless::Options options;
    options.task = tb::headless::Task::Play;
    options.seed = kSeed;
    options.matches = static_cast<int>(state.range(0));
    options.mobile = state.range(1) != 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        const tb::headless::RunOutcome outcome = tb::headless::playRun(options, {}, nullptr);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (outcome.exitCode != 0 || outcome.matches.empty()) {
            state.SkipWithError(("the match did not finish: " + outcome.problem).c_str());
            return;
        }
        gameSeconds += static_cast<double>(outcome.frames) * kFrameSeconds;
        benchmark::DoNotOptimize(outcome.hash);
    }
    state.counters["game_s_per_s"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_WholeMatch)->Args({1, 0})->Args({5, 0})->Args({5, 1})->Unit(benchmark::kMillisecond);

} // namespace
