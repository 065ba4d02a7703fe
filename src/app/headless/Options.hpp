#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace tb::headless {

// What the command line asks the headless front-end to do.
enum class Task {
    Frames,    // the plain runner: a number of seconds of frames, then the state hash
    Play,      // the player bot from the splash to the result of one or more matches
    Report,    // the bot over every level of every mode: win rate, length, damage
    DumpPrefs, // the store as one "key type value" line per key
    Soak,      // many matches across the game with a random hand in each fight, checked after each
};

struct Options {
    Task task = Task::Frames;
    std::optional<std::string> prefs;
    double seconds = 8.0;   // Frames only
    std::uint64_t seed = 1;
    int mode = 1;           // 1 Easy, 2 Medium, 3 Hard
    int level = 1;          // 1..10, as the level cards count
    int wrestler = 0;       // 1..11 as the wrestler screen counts; 0 keeps the stored choice
    int matches = 1;
    int reportRuns = 3;     // Report only: fights per level
    int soak = 0;           // Soak only: matches
    bool mobile = false;
    bool novice = false;    // Play only: a new player who follows the coach, on a fresh save
    bool training = false;  // Play only: every action tried once in the training room
    bool quiet = false;     // the summary only, no running account
    std::optional<std::string> trace;
    std::optional<std::string> replay;
    glm::ivec2 screen{1920, 1080};
    double matchCapSeconds = 600.0; // game seconds one match may take before the run gives up
};

// The parsed options, or the reason they are refused (printed by the caller with the usage,
// exit code 2).
struct Parsed {
    std::optional<Options> options;
    std::string error;
    bool help = false; // --help: print the usage, exit 0
};

Parsed parseOptions(const std::vector<std::string>& args);
const char* usageText();

} // namespace tb::headless
