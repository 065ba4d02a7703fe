/*
 * Turns the command line into an Options value, or into the reason why it cannot. parseOptions()
 * walks the arguments once from left to right, reading numbers through number() and size(), which
 * accept a text only as a whole. After the walk it checks the options against each other and fills
 * in what a match script leaves open. It stops at the first problem and assigns parsed.options
 * only at the very end, so a caller has to look at help and error first.
 */
#include "app/desktop/Options.hpp"

#include <charconv>
#include <string_view>

namespace tb::desktop {
namespace {

// The largest window the command line may ask for, pixels a side (the GL limit of most
// drivers), and the longest frame benchmark.
constexpr int kMaxWindowPixels = 16384;
// This limit and the tick's limits below are spelled out again in the error messages of
// parseOptions(), and the tick's in usageText() too, so a change here has to be carried over by
// hand.
constexpr int kMaxBenchFrames = 1000000;
// A benchmark frame's tick, seconds: up to the longest frame the world plays whole.
constexpr double kMinBenchTick = 0.001;
constexpr double kMaxBenchTick = 0.1;

// True only when the whole text is one number: "12" passes, while "12px", "+12", " 12" and an
// empty text fail. A failure may still have written to value, as "12px" leaves 12 there, so
// callers drop the result when this is false.
template <typename T>
bool number(std::string_view text, T& value)
{
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && p == end;
}

// Splits at the first small x and checks both halves: "1280x720" gives 1280 and 720. "1280x720x2"
// fails because "720x2" is not a whole number, and "0x720" because each side has to be at least 1.
bool size(std::string_view text, glm::ivec2& value)
{
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos)
        return false;
    return number(text.substr(0, x), value.x) && number(text.substr(x + 1), value.y) && value.x > 0 && value.y > 0 &&
           value.x <= kMaxWindowPixels && value.y <= kMaxWindowPixels;
}

} // namespace

const char* usageText()
{
    return "usage: turnbuckle-desktop [options]\n"
           "  --prefs FILE          the store (default: the user's store)\n"
           "  --size WxH            the window's starting size (default 1280x720)\n"
           "  --fullscreen          start fullscreen (F11 toggles)\n"
           "  --no-vsync            do not wait for the display\n"
           "  --frame-times         show the frame-time panel from the start (F3 toggles it)\n"
           "  --controls keyboard|touch\n"
           "                        the fight's controls: keys (and a gamepad), or the on-screen\n"
           "                        joystick and buttons under fingers or the mouse (default: touch\n"
           "                        when the system reports a touch screen, else keyboard)\n"
           "  --script screenshots  the bot plays one session and saves PNGs of its moments, then exits\n"
           "                        (with the touch controls unless --controls keyboard)\n"
           "  --bench-tick S        the fight frames' tick, seconds (default 1/60; 0.001..0.1)\n"
           "  --script match        the bot plays one match to its result panel through the window's\n"
           "                        own input, then exits (0 once the result shows)\n"
           "  --input keyboard|mouse|touch\n"
           "                        --script match's input: from the bell to the result only this kind\n"
           "                        (the keyboard's menus and line-up by mouse; default touch)\n"
           "  --out DIR             where --script screenshots writes (default ./screenshots)\n"
           "  --seed N              the bot's and the game's seed (default 1)\n"
           "  --bench-frames N      the bot plays to the fight's bell on a store of its own, then N\n"
           "                        fight frames at ticks of 1/60 s as fast as they draw; prints\n"
           "                        fps, CPU ms per frame and each frame's tick, draw, GL and swap\n"
           "                        (with the touch controls unless --controls keyboard)\n"
           "keys: arrows/WASD walk, J punch, K kick, Escape back, F3 frame times, F11 fullscreen\n";
}

Parsed parseOptions(const std::vector<std::string>& args)
{
    Parsed parsed;
    // Filled apart from parsed, so a failed parse hands back none of it. An option given twice is
    // simply overwritten, and the last one counts.
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value whatever it looks like, and moves i past it so that
        // the loop does not read it as an option: "--prefs --help" names a store called --help. At
        // the end of the list it sets the error and gives false, and the caller returns at once.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                parsed.error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        // Help ends the parse here, so mistakes after it go unreported, while a mistake before it
        // has already returned.
        if (a == "--help" || a == "-h") {
            parsed.help = true;
            return parsed;
        } else if (a == "--prefs") {
            if (!value(v))
                return parsed;
            o.prefs = v;
        } else if (a == "--script") {
            if (!value(v))
                return parsed;
            if (v != "screenshots" && v != "match") {
                parsed.error = "unknown script '" + v + "' (there are: screenshots, match)";
                return parsed;
            }
            o.script = v;
        } else if (a == "--out") {
            if (!value(v))
                return parsed;
            o.out = v;
        } else if (a == "--seed") {
            if (!value(v))
                return parsed;
            if (!number(std::string_view(v), o.seed)) {
                parsed.error = "--seed needs a whole number, not '" + v + "'";
                return parsed;
            }
        } else if (a == "--bench-frames") {
            if (!value(v))
                return parsed;
            // Zero is refused because benchFrames > 0 is how the check after the loop knows that a
            // benchmark was asked for.
            if (!number(std::string_view(v), o.benchFrames) || o.benchFrames <= 0 || o.benchFrames > kMaxBenchFrames) {
                parsed.error = "--bench-frames needs a number of frames 1..1000000, not '" + v + "'";
                return parsed;
            }
        } else if (a == "--bench-tick") {
            if (!value(v))
                return parsed;
            // Written as negated comparisons so that "nan", which from_chars reads as a number, is
            // refused too: each comparison with it is false, and a plain < or > test would let it
            // through.
            if (!number(std::string_view(v), o.benchTickSeconds) || !(o.benchTickSeconds >= kMinBenchTick) ||
                !(o.benchTickSeconds <= kMaxBenchTick)) {
                parsed.error = "--bench-tick needs seconds 0.001..0.1, not '" + v + "'";
                return parsed;
            }
        } else if (a == "--size") {
            if (!value(v))
                return parsed;
            if (!size(v, o.size)) {
                parsed.error = "--size needs WIDTHxHEIGHT, each 1..16384, not '" + v + "'";
                return parsed;
            }
        } else if (a == "--controls") {
            if (!value(v))
                return parsed;
            if (v == "keyboard")
                o.controls = Controls::Keyboard;
            else if (v == "touch")
                o.controls = Controls::Touch;
            else {
                parsed.error = "--controls is keyboard or touch, not '" + v + "'";
                return parsed;
            }
        } else if (a == "--input") {
            if (!value(v))
                return parsed;
            if (v == "keyboard")
                o.input = InputKind::Keyboard;
            else if (v == "mouse")
                o.input = InputKind::Mouse;
            else if (v == "touch")
                o.input = InputKind::Touch;
            else {
                parsed.error = "--input is keyboard, mouse or touch, not '" + v + "'";
                return parsed;
            }
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--no-vsync") {
            o.vsync = false;
        } else if (a == "--frame-times") {
            o.frameTimes = true;
        } else {
            parsed.error = "unknown option '" + a + "'";
            return parsed;
        }
    }
    // These checks wait until all arguments are read, so the order on the command line does not
    // matter: "--input mouse --script match" is as good as the other way round.
    if (o.script && o.benchFrames > 0) {
        parsed.error = "--script and --bench-frames do not go together";
        return parsed;
    }
    // No script at all also differs from "match", so --input on its own ends here.
    if (o.input && o.script != "match") {
        parsed.error = "--input goes with --script match";
        return parsed;
    }
    // Has to come before the block below, which sets both fields itself; after it, each match run
    // would be refused.
    if (o.input && o.controls) {
        parsed.error = "--input chooses the fight's controls; leave out --controls";
        return parsed;
    }
    // From here on a match has its input set, which MatchRun dereferences. A plain "--script
    // match" becomes touch input with the touch controls, and "--input mouse" gets the touch
    // controls as well, since the mouse presses the on-screen buttons.
    if (o.script == "match") {
        // The keyboard's match fights with the keys, the others with the on-screen controls.
        o.input = o.input.value_or(InputKind::Touch);
        o.controls = *o.input == InputKind::Keyboard ? Controls::Keyboard : Controls::Touch;
    }
    parsed.options = o;
    return parsed;
}

} // namespace tb::desktop
