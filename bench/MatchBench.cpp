#include "app/headless/Options.hpp"
#include "app/headless/Run.hpp"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr std::uint64_t kSeed = 3;
constexpr double kFrameSeconds = 1.0 / 60.0; // the headless runner's fixed frame

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in kilobytes
}

// Seconds from exec to exit of `turnbuckle --headless` playing the same run in a fresh process:
// the first match of a process also makes every sound and builds every scene for the first
// time. Negative when the process could not be started or failed.
double coldProcessSeconds(const tb::headless::Options& options)
{
    std::vector<std::string> args{TB_TURNBUCKLE_BINARY, "--headless", "--quiet", "--seed", std::to_string(options.seed),
                                  "--matches", std::to_string(options.matches)};
    if (options.mobile)
        args.emplace_back("--mobile");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1.0;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// A whole run as `turnbuckle --headless --seed 3 --matches N` plays it: the splash, the menus
// and N matches to their result panels, with the player bot (the fifth match of seed 3 is a tag
// match). Arguments: the number of matches, then the keyboard (0) or the touch (1) scheme. "game_s_per_s" is the game time simulated per second of wall-clock time;
// "peak_MB" is the process's peak resident memory so far, so run this benchmark alone
// (--benchmark_filter=BM_WholeMatch) to read it for the match by itself. The timed runs are warm
// (the process has made its sounds already); "cold_ms" and "cold_game_s_per_s" are the same run
// as a process of its own, from exec to exit.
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
    const double gameSecondsPerRun = gameSeconds / static_cast<double>(state.iterations());
    state.counters["game_s"] = gameSecondsPerRun;
    state.counters["peak_MB"] = peakMegabytes();
    const double cold = coldProcessSeconds(options);
    if (cold < 0.0) {
        state.SkipWithError("the headless process did not finish its run");
        return;
    }
    state.counters["cold_ms"] = cold * 1000.0;
    state.counters["cold_game_s_per_s"] = gameSecondsPerRun / cold;
}
BENCHMARK(BM_WholeMatch)->Args({1, 0})->Args({5, 0})->Args({5, 1})->Unit(benchmark::kMillisecond);

} // namespace
