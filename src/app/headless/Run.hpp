#pragma once

#include "autoplay/Account.hpp"
#include "app/headless/Options.hpp"
#include "platform/services/Preferences.hpp"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace tb::headless {

// How a run ended.
struct RunOutcome {
    int exitCode = 0;           // 0 finished; 1 capped, stuck, given up or a replay mismatch
    std::string problem;        // why it did not finish, for the user
    std::uint64_t hash = 0;
    std::uint64_t frames = 0;
    std::vector<autoplay::MatchRecord> matches;
};

// One headless run: the world at a fixed 1/60 s per frame, the bot (or a replayed trace)
// reporting input, the account telling what happened. `startStore` is written into a store
// that starts empty (what a save would hold); `out` null prints nothing. `setUp`, when given,
// fits the world's services before the game starts (a test's network, say).
RunOutcome playRun(const Options& options, const std::vector<Preferences::Entry>& startStore, std::FILE* out,
                   const std::function<void(World&)>& setUp = {});

// The front-end's tasks; each returns the process exit code.
int runPlay(const Options& options);
int runReport(const Options& options);
int runDumpPrefs(const Options& options);
int runFrames(const Options& options);

} // namespace tb::headless
