/*
 * Turns the command line of the headless front-end into one Options value, or into a reason for
 * refusing it. The small parsers at the top each check one kind of value and report plain success
 * or failure; parseOptions walks the arguments with them and words the refusals. Checks on a
 * single value happen during the walk, while checks between options wait until it is over, so the
 * order of options on the command line does not matter to them. Only when both have passed is the
 * task chosen. Nothing here prints or exits: the result is handed back in Parsed.
 */
#include "app/headless/Options.hpp"

#include "platform/CharConv.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

namespace tb::headless {
namespace {

// Longest stretch of game time the command line may ask for, seconds: a day of frames still
// counts in an int of frames, and no run or match anyone waits for is longer.
constexpr double kMaxSeconds = 86400.0;

// Succeeds only when the number takes up the whole text: for "12x" the parse ends before the x, so
// end is short of the text's end and the value is refused. After false, out is not to be relied
// on.
template <class T>
bool parseNumber(std::string_view text, T& out)
{
    if (text.empty())
        return false;
    const auto [end, ec] = tb::fromChars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// A number of seconds in [low, kMaxSeconds] (low itself allowed when `lowAllowed`): no nan,
// no infinity, nothing a cast to frames would overflow.
bool parseSeconds(std::string_view text, double low, bool lowAllowed, double& out)
{
    double v = 0.0;
    // The isfinite test is needed beside the bounds because nan compares false with both of them
    // and would slip through. With low at 0, "0" passes for --seconds, where lowAllowed is true,
    // and is refused for --match-cap.
    if (!parseNumber(text, v) || !std::isfinite(v) || v > kMaxSeconds || v < low || (!lowAllowed && v == low))
        return false;
    out = v;
    return true;
}

// Splits at the first lowercase x: "2340x1080" gives 2340 and 1080. A second x, as in "800x600x2",
// stays in the height text and makes parseNumber refuse it. out is written only on success.
bool parseScreen(std::string_view text, glm::ivec2& out)
{
    const auto x = text.find('x');
    if (x == std::string_view::npos)
        return false;
    int w = 0;
    int h = 0;
    if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h))
        return false;
    // Both limits are inclusive, so 320x240 and 16384x16384 are accepted. Zero and negative sizes
    // fall out here too.
    if (w < 320 || h < 240 || w > 16384 || h > 16384)
        return false;
    out = {w, h};
    return true;
}

// Knows just the spellings listed, so "EASY" is not a mode. 0 stands for no match, which leaves 1
// to 3 for the real modes.
int modeNumber(std::string_view text)
{
    if (text == "1" || text == "easy" || text == "Easy" || text == "E")
        return 1;
    if (text == "2" || text == "medium" || text == "Medium" || text == "M")
        return 2;
    if (text == "3" || text == "hard" || text == "Hard" || text == "H")
        return 3;
    return 0;
}

} // namespace

// The defaults and ranges in this text are typed by hand. They repeat the initialisers in Options
// and the checks in parseOptions, so a change to either needs the same change here.
const char* usageText()
{
    return "usage: turnbuckle --headless [options]           play from the splash to a fight's result\n"
           "       turnbuckle --headless --report [options]  the bot's results over every level\n"
           "       turnbuckle --headless --soak N [options]   N checked matches with random taps, drags and keys\n"
           "       turnbuckle --prefs PATH --dump-prefs       print the saved store\n"
           "       turnbuckle [--seconds S] [options]         run S seconds (0..86400) of frames, print the hash\n"
           "options:\n"
           "  --seed N          the bot's and the game's random seed (default 1)\n"
           "  --mode M          easy|medium|hard or 1..3 (default easy)\n"
           "  --level L         level card 1..10 (default 1)\n"
           "  --wrestler W      wrestler 1..11 (default: the stored choice)\n"
           "  --matches N       matches in a row, pressing Next or Restart in between (default 1)\n"
           "  --prefs PATH      the saved store (default: in memory for --headless)\n"
           "  --trace FILE      write every input event with its frame number\n"
           "  --replay FILE     feed a trace back instead of the bot\n"
           "  --mobile          play with the on-screen joystick and buttons\n"
           "  --novice          play as a new player on a fresh save: after the bell only what the coach asks\n"
           "  --training        go into the training room, try every action once, and leave by back\n"
           "  --screen WxH      screen size in pixels (default 1920x1080)\n"
           "  --runs N          --report: fights per level (default 3)\n"
           "  --match-cap S     game seconds a match may last before the run gives up (default 600)\n"
           "  --quiet           print the summary only\n"
           "  --help            print this and exit\n";
}

// Reads from left to right and stops at the first fault. An option given twice keeps its last
// value, since each one simply writes into o.
Parsed parseOptions(const std::vector<std::string>& args)
{
    Options o;
    bool headless = false;
    bool report = false;
    bool dump = false;
    bool secondsGiven = false;
    // A refusal carries no options, so whatever was already written into o is dropped with it.
    // That is why the branches below may parse straight into its fields.
    auto fail = [](std::string why) { return Parsed{std::nullopt, std::move(why)}; };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // Empty when the option is the last argument, so the refusals below can quote it without
        // checking and then show ''. It is a view into args; values that are kept are copied into
        // a string.
        const std::string_view value = hasValue ? std::string_view(args[i + 1]) : std::string_view();
        // The next option is not a file name: "--trace --prefs store" names no trace. A file
        // whose name starts "--" is still given as "./--name".
        const bool hasPath = hasValue && !value.starts_with("--");
        auto needsValue = [&](std::string_view what) {
            return fail("option '" + std::string(arg) + "' needs " + std::string(what));
        };

        // Help wins over everything after it, even a bad option, but a fault before it has already
        // been refused.
        if (arg == "--help" || arg == "-h") {
            Parsed help;
            help.help = true;
            return help;
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--report") {
            report = true;
        } else if (arg == "--dump-prefs") {
            dump = true;
        } else if (arg == "--mobile") {
            o.mobile = true;
        } else if (arg == "--novice") {
            o.novice = true;
        } else if (arg == "--training") {
            o.training = true;
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else if (arg == "--prefs") {
            if (!hasPath)
                return needsValue("a file path");
            o.prefs = std::string(value);
            // Steps over the value; the loop's own increment then lands on the next option. Each
            // option that takes a value has to do this, or the value would be read as an option.
            ++i;
        } else if (arg == "--trace") {
            if (!hasPath)
                return needsValue("a file path");
            o.trace = std::string(value);
            ++i;
        } else if (arg == "--replay") {
            if (!hasPath)
                return needsValue("a file path");
            o.replay = std::string(value);
            ++i;
        } else if (arg == "--seconds") {
            if (!hasValue || !parseSeconds(value, 0.0, true, o.seconds))
                return fail("--seconds takes a number of seconds 0..86400, not '" + std::string(value) + "'");
            // Remembered apart from the number, because o.seconds starts at 8 and could not tell
            // "--seconds 8" from no option at all.
            secondsGiven = true;
            ++i;
        } else if (arg == "--match-cap") {
            if (!hasValue || !parseSeconds(value, 0.0, false, o.matchCapSeconds))
                return fail("--match-cap takes a positive number of seconds up to 86400, not '" + std::string(value) +
                            "'");
            ++i;
        } else if (arg == "--seed") {
            if (!hasValue || !parseNumber(value, o.seed))
                return fail("--seed takes a whole number, not '" + std::string(value) + "'");
            ++i;
        } else if (arg == "--mode") {
            // A missing value becomes 0 like an unknown name, so one refusal covers both.
            o.mode = hasValue ? modeNumber(value) : 0;
            if (o.mode == 0)
                return fail("--mode takes easy, medium or hard (or 1, 2, 3), not '" + std::string(value) + "'");
            ++i;
        } else if (arg == "--level") {
            if (!hasValue || !parseNumber(value, o.level) || o.level < 1 || o.level > 10)
                return fail("--level takes a level card number 1..10, not '" + std::string(value) + "'");
            ++i;
        } else if (arg == "--wrestler") {
            // 0, which keeps the stored choice, cannot be asked for here; it is had by leaving the
            // option out.
            if (!hasValue || !parseNumber(value, o.wrestler) || o.wrestler < 1 || o.wrestler > 11)
                return fail("--wrestler takes a wrestler number 1..11, not '" + std::string(value) + "'");
            ++i;
        } else if (arg == "--matches") {
            if (!hasValue || !parseNumber(value, o.matches) || o.matches < 1 || o.matches > 1000)
                return fail("--matches takes a number of matches 1..1000, not '" + std::string(value) + "'");
            ++i;
        } else if (arg == "--runs") {
            if (!hasValue || !parseNumber(value, o.reportRuns) || o.reportRuns < 1 || o.reportRuns > 100)
                return fail("--runs takes a number of fights per level 1..100, not '" + std::string(value) + "'");
            ++i;
        } else if (arg == "--soak") {
            // The lower limit of 1 lets o.soak > 0 mean, further down, that the option was given.
            if (!hasValue || !parseNumber(value, o.soak) || o.soak < 1 || o.soak > 100000)
                return fail("--soak takes a number of matches 1..100000, not '" + std::string(value) + "'");
            ++i;
        } else if (arg == "--screen") {
            if (!hasValue || !parseScreen(value, o.screen))
                return fail("--screen takes a size in pixels such as 2340x1080, not '" + std::string(value) + "'");
            ++i;
        } else {
            return fail("unknown option '" + std::string(arg) + "'");
        }
    }

    // From here on the options are checked against each other. The first clash found is the one
    // reported.
    if (dump && (headless || report))
        return fail("--dump-prefs prints the store and plays nothing; drop --headless and --report");
    if (dump && !o.prefs)
        return fail("--dump-prefs needs --prefs PATH, the store to print");
    if (report && o.replay)
        return fail("--report plays fresh stores; it cannot --replay a trace");
    if (report && o.trace)
        return fail("--report plays many fights; --trace records one run only");
    if (o.trace && o.replay && *o.trace == *o.replay)
        return fail("--trace and --replay name the same file");
    if (report && secondsGiven)
        return fail("--seconds belongs to the plain runner; --report plays every level to its result");
    if (secondsGiven && o.replay)
        return fail("--seconds belongs to the plain runner; --replay runs as long as its trace");

    if (o.novice && (report || dump || secondsGiven || o.replay || o.prefs))
        return fail("--novice plays one new player's fights on a fresh save of its own; drop --prefs, --report, --replay and --seconds");

    // Compares the number, not whether --matches was given, so "--matches 1" is accepted beside
    // --training.
    if (o.training && (report || dump || secondsGiven || o.replay || o.novice || o.matches != 1))
        return fail("--training tries the training room once; drop --report, --replay, --seconds, --novice and --matches");

    const bool soak = o.soak > 0;
    if (soak && (report || dump || secondsGiven || o.replay || o.trace || o.prefs))
        return fail("--soak plays its own matches on fresh stores; it takes only --seed, --screen and --match-cap");

    // The order decides where several branches would fit: "--headless --seconds 5" is a Frames
    // task because secondsGiven is asked before headless. --replay, --novice and --training reach
    // Play without --headless, and an empty command line ends in Frames with the default 8
    // seconds.
    if (dump)
        o.task = Task::DumpPrefs;
    else if (soak)
        o.task = Task::Soak;
    else if (report)
        o.task = Task::Report;
    else if (secondsGiven)
        o.task = Task::Frames; // the plain runner, with or without --headless
    else if (headless || o.replay || o.novice || o.training)
        o.task = Task::Play;
    else
        o.task = Task::Frames;
    return Parsed{o, {}};
}

} // namespace tb::headless
