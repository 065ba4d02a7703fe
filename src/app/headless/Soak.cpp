/*
 * Plays a long series of single matches, each with random extra input during the fight, and checks
 * the game's state along the way. Every match is a quiet playRun with its own world and generated
 * progress; two hooks do the checking, one before each tick and one as a match finishes. They
 * share the loop's locals by reference, collecting problems for the match and totals for the
 * series. Memory is compared across the whole series, and the exit code is 0 only if no match had
 * a problem and memory stayed flat.
 */
#include "app/headless/Soak.hpp"

#include "app/headless/Run.hpp"
#include "autoplay/InputNoise.hpp"
#include "autoplay/MatchChecks.hpp"
#include "autoplay/SavedProgress.hpp"
#include "content/Build.hpp"
#include "platform/World.hpp"

#include <array>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <unistd.h>

namespace tb::headless {
namespace {

// Memory is flat when the resident size at the end is within this of the one after the first
// match (caches, the log and the allocator's pools are warm by then), MiB.
constexpr double kMemoryGrowthMiB = 48.0;
// Enough for any level with a random hand in the fight and the bot's shopping.
constexpr int kSoakCoins = 1000000;

// The second number in statm is the resident size in pages, so 25600 pages of 4096 bytes give 100
// MiB. Where the file cannot be read the result is 0.
double residentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    if (!(statm >> pages >> resident))
        return 0.0;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

int runSoak(const Options& options)
{
    static constexpr std::array<const char*, 3> kModes{"Easy", "Medium", "Hard"};
    // Wrestler, control scheme and noise seed are drawn from this one generator in a fixed order,
    // so a seed repeats the whole series; another draw in the loop would change every match after
    // it.
    std::mt19937_64 random(options.seed);
    int results = 0;
    int wins = 0;
    int unfinished = 0;
    std::size_t contentErrors = 0;
    int flagsLeft = 0;
    int sidesWrong = 0;
    int violations = 0;
    std::set<int> modes, levels, wrestlers, schemes, entries, matchTypes;
    double memoryStart = 0.0;

    for (int i = 0; i < options.soak; ++i) {
        Options o = options;
        o.task = Task::Play;
        o.matches = 1;
        o.quiet = true;
        o.prefs.reset();
        o.seed = options.seed + static_cast<std::uint64_t>(i);
        // Modes change with every match and levels with every third: matches 0, 1 and 2 are level
        // 1 in the three modes, match 3 is Easy level 2, and 30 matches cover each pair once.
        o.mode = 1 + i % 3;
        o.level = 1 + (i / 3) % 10;
        o.wrestler = 1 + static_cast<int>(random() % 11);
        o.mobile = random() % 2 == 1;
        std::vector<Preferences::Entry> store = autoplay::savedProgressAt(o.mode, o.level);
        store.push_back(autoplay::savedCoins(kSoakCoins));

        std::vector<std::string> problems;
        std::optional<autoplay::InputNoise> noise;
        std::uint64_t noiseSeed = random();
        std::mt19937 noiseRandom(static_cast<std::mt19937::result_type>(noiseSeed));
        bool inFight = false;
        RunHooks hooks;
        hooks.beforeTick = [&](World& world, autoplay::InputPort& port, const autoplay::MatchRecord* match) {
            const bool fight = world.scene().name() == scenes::GamePlay;
            // The port and the screen size exist only inside playRun, so the noise is made on the
            // first call and then kept for the match.
            if (!noise)
                noise.emplace(port, world.input().screenSize(), [&noiseRandom] { return noiseRandom(); });
            const std::uint64_t frame = world.time().frameCount();
            if (fight)
                noise->beforeTick(frame);
            else if (inFight)
                noise->releaseAll(frame);
            inFight = fight;
            // From the bell to the knock-out; the line-up and the round end show others.
            const bool roundOn = fight && match && match->roundStart && !match->knockOut;
            const std::string wrong = roundOn ? autoplay::sidesNotStandingOnce(match->tag) : std::string();
            // At most 8 such messages are kept per match, as a lasting fault would add one every
            // frame; the counter below still takes in every bad frame.
            if (!wrong.empty() && problems.size() < 8)
                problems.push_back("at frame " + std::to_string(frame) + ": " + wrong);
            sidesWrong += wrong.empty() ? 0 : 1;
        };
        hooks.matchFinished = [&](World& world, const autoplay::MatchRecord&) {
            const std::string flags = autoplay::flagsLeftSet();
            if (!flags.empty()) {
                ++flagsLeft;
                problems.push_back("exchange flags left set at the result: " + flags);
            }
            entries.insert(autoplay::entryPlayed(world));
            matchTypes.insert(autoplay::playersPlayed(world));
        };
        const RunOutcome out = playRun(o, store, nullptr, hooks);
        const bool finished = out.exitCode == 0 && !out.matches.empty() && out.matches.back().finished;
        if (finished) {
            ++results;
            wins += out.matches.back().result == "win" ? 1 : 0;
        } else {
            // A run can end without an error text and still lack a finished match, so that case
            // gets a text of its own.
            ++unfinished;
            problems.push_back("no result: " + (out.problem.empty() ? std::string("the match did not finish") : out.problem));
        }
        contentErrors += out.contentErrors;
        if (out.contentErrors > 0)
            problems.push_back(std::to_string(out.contentErrors) + " content error" + (out.contentErrors == 1 ? "" : "s") +
                               (out.firstContentError.empty() ? "" : ": " + out.firstContentError));
        modes.insert(o.mode);
        levels.insert(o.level);
        wrestlers.insert(o.wrestler);
        schemes.insert(o.mobile ? 1 : 0);
        // Measured after the first match, so what the game loads once is not taken for growth.
        if (i == 0)
            memoryStart = residentMiB();

        // Counts matches, not messages: three problems in one match add 1.
        if (!problems.empty())
            ++violations;
        for (const std::string& p : problems)
            std::printf("soak: match %d (seed %llu, %s level %d, wrestler %d, %s): %s\n", i + 1,
                        static_cast<unsigned long long>(o.seed), kModes[static_cast<std::size_t>(o.mode - 1)], o.level,
                        o.wrestler, o.mobile ? "touch" : "keyboard", p.c_str());
        std::fflush(stdout);
    }
    const double memoryEnd = residentMiB();
    // Only growth counts: from 100 MiB, 148 still passes and 149 does not, while a smaller size at
    // the end is fine.
    const bool memoryFlat = memoryEnd <= memoryStart + kMemoryGrowthMiB;

    std::printf("soak: matches %d\n", options.soak);
    std::printf("soak: results %d (%d won), without a result %d\n", results, wins, unfinished);
    std::printf("soak: content errors %zu\n", contentErrors);
    std::printf("soak: exchange flags left set %d\n", flagsLeft);
    std::printf("soak: round frames with a side not standing once %d\n", sidesWrong);
    std::printf("soak: memory after the first match %.1f MiB, at the end %.1f MiB (%s)\n", memoryStart, memoryEnd,
                memoryFlat ? "flat" : "grew");
    // The sets hold distinct values, so these are coverage figures. They do not affect the exit
    // code; wrestlers are drawn at random, and a short series may miss some.
    std::printf("soak: covered modes %zu, levels %zu, wrestlers %zu, schemes %zu, entries %zu, match types %zu\n",
                modes.size(), levels.size(), wrestlers.size(), schemes.size(), entries.size(), matchTypes.size());
    std::printf("soak: matches with a failed check %d%s\n", violations, memoryFlat ? "" : ", and memory grew");
    return violations == 0 && memoryFlat ? 0 : 1;
}

} // namespace tb::headless
