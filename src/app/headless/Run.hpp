#pragma once

#include "autoplay/Account.hpp"
#include "autoplay/InputPort.hpp"
#include "app/headless/Options.hpp"
#include "platform/services/Preferences.hpp"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace tb {
class World;
}

namespace tb::headless {

// How a run ended.
struct RunOutcome {
    int exitCode = 0;           // 0 finished; 1 capped, stuck, given up or a replay mismatch
    std::string problem;        // why it did not finish, for the user
    std::uint64_t hash = 0;
    std::uint64_t frames = 0;
    std::vector<autoplay::MatchRecord> matches;
    std::size_t contentErrors = 0;
    std::string firstContentError;
};

// What a caller adds to a run: the world's services fitted before the game starts (a test's
// network, say), input on top of the bot's, before each tick (with the match being played, if
// any), and a look at the game as each match finishes (its result panel done).
struct RunHooks {
    std::function<void(World& world)> setUp;
    std::function<void(World& world, autoplay::InputPort& port, const autoplay::MatchRecord* match)> beforeTick;
    std::function<void(World& world, const autoplay::MatchRecord& match)> matchFinished;
};

// One headless run: the world at a fixed 1/60 s per frame, the bot (or a replayed trace)
// reporting input, the account telling what happened. `startStore` is written into a store
// that starts empty (what a save would hold); `out` null prints nothing.
RunOutcome playRun(const Options& options, const std::vector<Preferences::Entry>& startStore, std::FILE* out,
                   const RunHooks& hooks = {});

// The front-end's tasks; each returns the process exit code.
int runPlay(const Options& options);
int runReport(const Options& options);
int runDumpPrefs(const Options& options);
int runFrames(const Options& options);

} // namespace tb::headless
