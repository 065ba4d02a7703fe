#pragma once

#include "app/headless/Options.hpp"

namespace tb::headless {

// Matches one after another over every mode, level, wrestler and control scheme (the bot
// picks the entries, the level cards the match types), with random taps, drags and keys in
// each fight. After each match: a result, no content error, no exchange left holding its
// flags, each side standing in the ring once; over the run, memory flat. Prints one summary
// line per figure and returns 1 when any check failed.
int runSoak(const Options& options);

} // namespace tb::headless
