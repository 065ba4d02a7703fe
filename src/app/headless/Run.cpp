/*
 * Runs the game without a window, at a fixed 1/60 s a frame, and reports what happened. playRun is
 * the core: it sets up a World and its store, feeds it input from the bot or from a recorded
 * trace, ticks until a goal or a limit is reached, and returns a RunOutcome. runPlay prints one
 * such run and runReport repeats it over the modes and levels to build a table. runFrames ticks a
 * World of its own with no input, and runDumpPrefs only lists a store. Input for a frame has to be
 * reported before that frame's tick, and the account of matches is brought up to date right after
 * it.
 */
#include "app/headless/Run.hpp"

#include "app/headless/Trace.hpp"
#include "app/system/FileStorage.hpp"
#include "autoplay/Bot.hpp"
#include "autoplay/InputPort.hpp"
#include "autoplay/SavedProgress.hpp"
#include "content/Build.hpp"
#include "platform/World.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

namespace tb::headless {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// Outside the fight a person is never kept this long on one screen: the bot found nothing to
// press, or a scene does not move on.
constexpr double kStuckSeconds = 180.0;

// Always 16 digits, padded with zeros, so 255 gives 00000000000000ff; the 17th char is the
// terminator.
std::string hex(std::uint64_t v)
{
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Only the value that belongs to the type is compared; the other field is ignored.
bool sameEntry(const Preferences::Entry& a, const Preferences::Entry& b)
{
    return a.key == b.key && a.type == b.type &&
           (a.type == Preferences::Entry::Type::Int ? a.intValue == b.intValue : a.stringValue == b.stringValue);
}

// Compares position by position, so the same entries in another order count as different. The
// sizes are checked first because std::equal would otherwise read past a shorter b.
bool sameStore(const std::vector<Preferences::Entry>& a, const std::vector<Preferences::Entry>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameEntry);
}

// The mode counts from 1 and the array from 0. A number outside 1..3 gives "?" instead of an index
// out of range.
const char* modeName(int mode)
{
    static constexpr std::array<const char*, 3> kNames{"Easy", "Medium", "Hard"};
    return mode >= 1 && mode <= 3 ? kNames[static_cast<std::size_t>(mode - 1)] : "?";
}

} // namespace

// Problems come back in the outcome: exit code 2 for a trace that cannot be read, 1 for a run that
// went wrong. A null out silences the run altogether, summary included.
RunOutcome playRun(const Options& options, const std::vector<Preferences::Entry>& startStore, std::FILE* out,
                   const RunHooks& hooks)
{
    // Quiet: the summary only.
    std::FILE* const summaryOut = out;
    // From here out is the running account, and null turns it off; summaryOut brings the stream
    // back for the summary.
    if (options.quiet)
        out = nullptr;
    RunOutcome outcome;

    std::optional<Trace> replay;
    if (options.replay) {
        std::string error;
        replay = readTrace(*options.replay, error);
        if (!replay) {
            outcome.exitCode = 2;
            outcome.problem = error;
            return outcome;
        }
    }
    // A replay takes the seed, screen and control scheme from the trace and ignores the command
    // line's, since other values would give a different run from the recorded one.
    const std::uint64_t seed = replay ? replay->seed : options.seed;
    const glm::ivec2 screen = replay ? replay->screen : options.screen;
    const bool mobile = replay ? replay->mobile : options.mobile;

    World world;
    world.log().setCapacity(20000);
    world.random().reseed(seed);
    // Has to come before setBatch below, which writes into whichever store is in place by then.
    if (options.prefs)
        world.setPreferences(std::make_unique<Preferences>(world.log(), std::make_unique<FileStorage>(*options.prefs)));
    if (hooks.setUp)
        hooks.setUp(world);
    // One replace for the whole start store, however many values it holds.
    world.prefs().setBatch(startStore);
    // The trace's store is used only when nothing else has filled this one. A store that already
    // holds entries is kept, and a difference merely earns a warning, printed when there is a
    // running account.
    if (replay) {
        if (world.prefs().entries().empty())
            world.prefs().setBatch(replay->store);
        else if (!sameStore(world.prefs().entries(), replay->store) && out)
            std::fprintf(out, "warning: the store differs from the one the trace began with; the run may differ\n");
    }
    world.input().setScreenSize(screen);
    // A phone has a touch screen; the game gives its fights the touch controls then.
    world.input().setTouchScreen(mobile);
    // The account began before the start store was written; it tells changes from here on.
    autoplay::Account watched(world, out);
    // The store opened (and may have warned) before anyone listened: those lines come first.
    if (out)
        for (const Log::Line& line : world.log().lines())
            watched.logLine(line);
    // Set after the loop above, which has already passed on the opening lines; the sink takes over
    // with the lines that follow.
    world.log().setSink([&watched, out](const Log::Line& line) {
        if (out)
            watched.logLine(line);
    });

    Trace recording;
    recording.seed = seed;
    recording.screen = screen;
    recording.mobile = mobile;
    // Taken once the store is filled and before any scene is loaded, so the trace holds the state
    // the run starts from.
    recording.store = world.prefs().entries();

    // Events are kept only for a trace: a long run keeps nothing it will not write.
    autoplay::InputPort port(world.input(), options.trace ? autoplay::InputPort::Keep::All : autoplay::InputPort::Keep::None);
    autoplay::Bot::Goal goal{options.mode, options.level, options.wrestler, mobile, options.novice, options.training};
    // Built for a replay as well, but never asked to act there: the calls that drive it sit in the
    // branch without a replay.
    autoplay::Bot bot(world, port, goal, seed, [&watched](const std::string& text) { watched.note(text); });
    if (out)
        std::fprintf(out, "headless: seed %llu, %s level %d, %s, %d match%s, screen %dx%d%s\n",
                     static_cast<unsigned long long>(seed), modeName(options.mode), options.level,
                     options.novice ? (mobile ? "mobile scheme as a novice" : "keyboard scheme as a novice") : mobile ? "mobile scheme" : "keyboard scheme", options.matches, options.matches == 1 ? "" : "es", screen.x, screen.y,
                     replay ? " (replay)" : "");

    tb::addBuild(world);
    world.loadScene(scenes::SplashBuildIndex);

    std::size_t nextEvent = 0;
    // The default cap of 600 s becomes 36000 frames, and the 180 s below become 10800.
    const std::uint64_t capFrames = static_cast<std::uint64_t>(options.matchCapSeconds / kFrameSeconds);
    const std::uint64_t stuckFrames = static_cast<std::uint64_t>(kStuckSeconds / kFrameSeconds);
    for (;;) {
        // Read before the tick, so it is the number against which this frame's events are matched.
        const std::uint64_t frame = world.time().frameCount();
        if (replay) {
            // The recording stored its frame count at the end, so stopping at that count runs as
            // many frames as it did.
            if (frame >= replay->frames)
                break;
            // Reports every event due by this frame, several if need be, ahead of the tick.
            // nextEvent only moves forward, so the events must be in frame order.
            while (nextEvent < replay->events.size() && replay->events[nextEvent].frame <= frame)
                port.report(replay->events[nextEvent++]);
        } else {
            // Training is over only when the bot is done and the game is back on the mode
            // selection; otherwise the number of finished matches decides.
            if (options.training ? bot.trainingDone() && world.scene().name() == scenes::ModesSelection
                                 : watched.finishedMatches() >= options.matches)
                break;
            // In a run of matches this is true whenever it is reached, as the check above has
            // already left the loop otherwise.
            bot.setPlayOn(watched.finishedMatches() < options.matches);
            bot.beforeTick();
            // Runs after the bot has reported its input and before the tick. The match pointer is
            // null until the account holds a match, then points at the newest one.
            if (hooks.beforeTick)
                hooks.beforeTick(world, port, watched.matches().empty() ? nullptr : &watched.matches().back());
            if (bot.givenUp()) {
                outcome.exitCode = 1;
                outcome.problem = "the bot cannot go on: " + *bot.givenUp();
                break;
            }
        }
        world.tick(kFrameSeconds);
        // afterTick is what raises the count, so the value from before it shows whether a match
        // finished in this very frame.
        const int finishedBefore = watched.finishedMatches();
        watched.afterTick();
        if (hooks.matchFinished && watched.finishedMatches() > finishedBefore)
            hooks.matchFinished(world, watched.matches().back());

        // Without a replay a quit means the goal was not reached, hence an error. In a replay it
        // just ends the loop, and the hash comparison further down judges the run.
        if (world.quitRequested()) {
            if (!replay) {
                outcome.exitCode = 1;
                outcome.problem = "the game quit before the run finished";
            }
            break;
        }
        // Applies to replays too. At the default cap, frame 36000 in the scene still passes and
        // 36001 stops the run.
        if (watched.scene() == scenes::GamePlay && watched.framesInScene() > capFrames) {
            outcome.exitCode = 1;
            char buf[160];
            std::snprintf(buf, sizeof buf, "safety cap: the match ran %.0f s without a finished result; giving up",
                          options.matchCapSeconds);
            outcome.problem = buf;
            break;
        }
        if (watched.scene() != scenes::GamePlay && watched.framesInScene() > stuckFrames) {
            outcome.exitCode = 1;
            outcome.problem = "stuck: " + std::to_string(static_cast<int>(kStuckSeconds)) + " s on scene '" +
                              watched.scene() + "' with nothing the bot could press";
            break;
        }
    }

    // Collected after a failed run as well, so that its trace can still be written and played back
    // up to the same frame.
    outcome.frames = world.time().frameCount();
    outcome.hash = world.stateHash();
    outcome.matches = watched.matches();
    outcome.contentErrors = world.log().contentErrors();
    for (const Log::Line& line : world.log().lines())
        if (line.level == Log::Level::ContentError) {
            outcome.firstContentError = line.text;
            break;
        }
    if (options.trace) {
        recording.events = port.reported();
        recording.frames = outcome.frames;
        recording.hash = outcome.hash;
        std::string error;
        if (!writeTrace(*options.trace, recording, error)) {
            outcome.exitCode = 1;
            outcome.problem = error;
        }
    }
    // Skipped when the trace has no hash or the run has already failed, which keeps the first
    // problem as the one reported.
    if (replay && replay->hash && *replay->hash != outcome.hash && outcome.exitCode == 0) {
        outcome.exitCode = 1;
        outcome.problem = "replay: the state hash " + hex(outcome.hash) + " differs from the recorded " + hex(*replay->hash);
    }
    // Quiet runs get their summary from here on. A caller that passed null still gets nothing.
    out = summaryOut;
    if (replay && outcome.exitCode == 0 && out)
        std::fprintf(out, "replay: %zu events over %llu frames%s\n", replay->events.size(),
                     static_cast<unsigned long long>(replay->frames),
                     replay->hash ? ", the state hash matches the recording" : "");

    if (out) {
        watched.printSummary(out);
        if (world.log().contentErrors() > 0)
            std::fprintf(out, "content errors: %zu (see the account above)\n", world.log().contentErrors());
        if (!outcome.problem.empty())
            std::fprintf(out, "problem: %s\n", outcome.problem.c_str());
        const std::string unsaved = world.prefs().unsavedReason();
        if (unsaved.empty())
            std::fprintf(out, "progress: saved\n");
        else
            std::fprintf(out, "progress: not saved (%s)\n", unsaved.c_str());
        // A failed run is "unfinished" even if its earlier matches were won, because the exit code
        // is asked first. Training has no match result to show and says "trained" instead.
        const bool done = outcome.exitCode == 0 && !outcome.matches.empty() && outcome.matches.back().finished;
        const bool trained = outcome.exitCode == 0 && options.training;
        const std::string last = trained ? "trained" : done ? outcome.matches.back().result : "unfinished";
        std::fprintf(out, "result: %s\n", last.c_str());
        std::fprintf(out, "state hash: %s\n", hex(outcome.hash).c_str());
    }
    return outcome;
}

int runPlay(const Options& options)
{
    const RunOutcome o = playRun(options, {}, stdout);
    // Flushed before writing to stderr, so that the problem follows the account when both go to
    // the same terminal.
    std::fflush(stdout);
    if (!o.problem.empty())
        std::fprintf(stderr, "turnbuckle: %s\n", o.problem.c_str());
    return o.exitCode;
}

// Each level is fought with the same seeds: with --seed 1 and --runs 3 they are 1, 2 and 3, which
// makes 90 fights over the 30 levels.
int runReport(const Options& options)
{
    std::printf("report: %d fight%s per level, seeds from %llu, %s scheme\n", options.reportRuns,
                options.reportRuns == 1 ? "" : "s", static_cast<unsigned long long>(options.seed),
                options.mobile ? "mobile" : "keyboard");
    std::printf("%-7s %5s %6s %5s %6s %10s %8s %8s %s\n", "mode", "level", "fights", "wins", "win%", "length s",
                "dealt", "taken", "opponent");
    int totalFights = 0;
    int totalWins = 0;
    int problems = 0;
    int broken = 0;
    for (int mode = 1; mode <= 3; ++mode) {
        for (int level = 1; level <= 10; ++level) {
            int fights = 0;
            int wins = 0;
            double length = 0.0;
            double dealt = 0.0;
            double taken = 0.0;
            std::string notes;
            for (int run = 0; run < options.reportRuns; ++run) {
                // A copy for each fight, without a store file or trace, so no fight inherits
                // progress from the one before. The remaining options, such as the scheme,
                // wrestler and match cap, carry over.
                Options o = options;
                o.task = Task::Play;
                o.prefs.reset();
                o.trace.reset();
                o.mode = mode;
                o.level = level;
                o.matches = 1;
                o.seed = options.seed + static_cast<std::uint64_t>(run);
                const RunOutcome out = playRun(o, autoplay::savedProgressAt(mode, level), nullptr);
                // A fight without a result is left out of the fights, wins and averages and
                // counted under problems. Only the first such note is kept for the row.
                if (out.exitCode != 0 || out.matches.empty()) {
                    ++problems;
                    if (notes.empty())
                        notes = out.problem;
                    continue;
                }
                const autoplay::MatchRecord& m = out.matches.back();
                // Unlike a failed run, this fight still counts in the averages. Its note replaces
                // an earlier one, and the seed in it lets the fight be run again.
                if (!m.brokenRules.empty()) {
                    ++broken;
                    notes = "seed " + std::to_string(o.seed) + ": " + m.brokenRules.front();
                }
                if (notes.empty())
                    notes = (m.tag ? "tag, " : "") + m.opponent;
                ++fights;
                wins += m.result == "win" ? 1 : 0;
                length += m.length();
                dealt += m.damageDealt;
                taken += m.damageTaken;
            }
            totalFights += fights;
            totalWins += wins;
            // A level whose fights all failed divides by 1 rather than 0 and shows zeros.
            const double n = fights > 0 ? fights : 1;
            std::printf("%-7s %5d %6d %5d %5.0f%% %10.1f %8.1f %8.1f %s\n", modeName(mode), level, fights, wins,
                        fights > 0 ? 100.0 * wins / fights : 0.0, length / n, dealt / n, taken / n, notes.c_str());
            std::fflush(stdout);
        }
    }
    std::printf("all: %d fights, %d won (%.0f%%), %d run%s without a result, %d breaking the match rules\n",
                totalFights, totalWins, totalFights > 0 ? 100.0 * totalWins / totalFights : 0.0, problems,
                problems == 1 ? "" : "s", broken);
    // Lost fights do not matter to the exit code; only runs without a result and broken rules do.
    return problems == 0 && broken == 0 ? 0 : 1;
}

// Needs options.prefs to be set, which parseOptions ensures for this task; it is dereferenced
// without a check.
int runDumpPrefs(const Options& options)
{
    Log log;
    // Set before the store is opened, so that messages from the opening reach stderr and stay out
    // of the listing on stdout.
    log.setSink([](const Log::Line& line) { std::fprintf(stderr, "turnbuckle: %s\n", line.text.c_str()); });
    const std::filesystem::path path(*options.prefs);
    std::error_code ec;
    // A store counts as present when just its .bak copy exists. The error_code overloads keep a
    // failed lookup from throwing.
    if (!std::filesystem::exists(path, ec) && !std::filesystem::exists(path.string() + ".bak", ec))
        std::fprintf(stderr, "turnbuckle: no store at '%s' yet; it is empty\n", options.prefs->c_str());
    // Only looked at: a copy that cannot be read stays where it is.
    const Preferences prefs(log, std::make_unique<FileStorage>(path, FileStorage::Access::ReadOnly));
    for (const Preferences::Entry& e : prefs.entries()) {
        if (e.type == Preferences::Entry::Type::Int)
            std::printf("%s int %d\n", Preferences::escape(e.key).c_str(), e.intValue);
        else
            std::printf("%s string %s\n", Preferences::escape(e.key).c_str(), Preferences::escape(e.stringValue).c_str());
    }
    // Tested after the listing, so the entries are printed even when the exit code is 1.
    if (!prefs.openProblem().empty()) {
        std::fprintf(stderr, "turnbuckle: the store could not be read whole; the listing is what the game would fall back to\n");
        return 1;
    }
    return 0;
}

int runFrames(const Options& options)
{
    World world;
    // Installed before the store and the scenes, so their messages are printed too, each stamped
    // with the world's real time.
    world.log().setSink([&world](const Log::Line& line) {
        const char* level = line.level == Log::Level::Info ? "" : line.level == Log::Level::Warning ? "warning: " : "content error: ";
        std::printf("[%7.2f] %s%s\n", world.time().realTime(), level, line.text.c_str());
    });
    world.random().reseed(options.seed);
    // Without --prefs this opens the default store file, whereas playRun keeps the store its World
    // came with.
    world.setPreferences(std::make_unique<Preferences>(
        world.log(), std::make_unique<FileStorage>(options.prefs ? std::filesystem::path(*options.prefs)
                                                                 : FileStorage::defaultFile())));
    world.input().setScreenSize(options.screen);
    tb::addBuild(world);
    world.loadScene(scenes::SplashBuildIndex);
    world.tick(0.0);
    std::printf("scene: %s\n", world.scene().name().c_str());

    // Adding 0.5 rounds to the nearest frame, so a quotient a hair under a whole number loses
    // none: 8 s gives 480 and 0.01 s gives 1. The longest run, 86400 s, is 5184000 frames and fits
    // an int.
    const int frames = static_cast<int>(options.seconds / kFrameSeconds + 0.5);
    for (int i = 0; i < frames && !world.quitRequested(); ++i)
        world.tick(kFrameSeconds);

    std::printf("after %.2f s of game time, active in '%s':", world.time().time(), world.scene().name().c_str());
    for (const auto& o : world.scene().objects())
        if (o->activeInHierarchy())
            std::printf(" %s", o->name().c_str());
    std::printf("\nstate hash: %016llx\n", static_cast<unsigned long long>(world.stateHash()));
    // An early quit is no failure here; content errors alone set the exit code.
    return world.log().contentErrors() == 0 ? 0 : 1;
}

} // namespace tb::headless
