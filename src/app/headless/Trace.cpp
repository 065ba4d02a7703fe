/*
 * Turns a recorded run into line-based text and back, and moves that text to and from disk.
 * writeTrace puts what traceText builds into a file; readTrace checks the file's type and size,
 * loads it whole and hands the bytes to parseTrace, which also works on text from elsewhere.
 * Writer and parser share the first-line mark, the table of event names and the field layout, so a
 * change to one side needs the same change on the other. Failures come back as a reason in
 * `error`, and a trace with a bad line is refused as a whole rather than returned in part.
 */
#include "app/headless/Trace.hpp"

#include <algorithm>
#include <array>
#include "platform/CharConv.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace tb::headless {
namespace {

constexpr std::string_view kMagic = "turnbuckle-trace 1";
// Tells a trace of another format number from text that is no trace at all, so the two get
// different reasons.
constexpr std::string_view kMagicPrefix = "turnbuckle-trace ";
// Far more than the longest recorded run (an hour of play is a few megabytes); a larger file
// is not a trace.
constexpr std::uintmax_t kMaxTraceBytes = 256u * 1024u * 1024u;
// The largest screen and the longest run a trace may hold: as the command line allows.
constexpr int kMaxScreenPixels = 16384;
// 86400 s at 60 frames each is 5184000. The parser's messages spell this number and the 16384
// pixels out as text, so they have to change along with the constants.
constexpr std::uint64_t kMaxFrames = 86400u * 60u;
// How much of a strange first line the reason quotes.
constexpr std::size_t kQuotedBytes = 24;
// The longest event or header line; a store line may hold as much as a store does.
constexpr std::size_t kMaxLineBytes = 256;
// The most fields a line is split into; a line with more is bad whatever it is.
constexpr std::size_t kMaxFields = 6;

// These names are the file format: renaming one makes traces already recorded unreadable. An event
// kind without a row here is written as "?", which the parser refuses.
constexpr std::array<std::pair<InputEvent::Kind, std::string_view>, 9> kKindNames{{
    {InputEvent::Kind::KeyDown, "key-down"},
    {InputEvent::Kind::KeyUp, "key-up"},
    {InputEvent::Kind::TouchDown, "touch-down"},
    {InputEvent::Kind::TouchMove, "touch-move"},
    {InputEvent::Kind::TouchUp, "touch-up"},
    {InputEvent::Kind::TouchCancel, "touch-cancel"},
    {InputEvent::Kind::MouseDown, "mouse-down"},
    {InputEvent::Kind::MouseMove, "mouse-move"},
    {InputEvent::Kind::MouseUp, "mouse-up"},
}};

bool isKeyKind(InputEvent::Kind k) { return k == InputEvent::Kind::KeyDown || k == InputEvent::Kind::KeyUp; }
bool isTouchKind(InputEvent::Kind k)
{
    // A kind that is neither key nor touch is handled as a mouse event by both writer and parser,
    // so a new kind of another sort needs its own branch in each.
    return k == InputEvent::Kind::TouchDown || k == InputEvent::Kind::TouchMove || k == InputEvent::Kind::TouchUp ||
           k == InputEvent::Kind::TouchCancel;
}

// Shortest text that reads back as the same float.
std::string floatText(float v)
{
    char buf[32];
    const auto [end, ec] = tb::toChars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

template <class T>
bool number(std::string_view text, T& out)
{
    // The whole text has to be the number: "12x" fails because parsing stops before the end. On
    // false, callers drop the trace, so what `out` holds then does not matter.
    if (text.empty())
        return false;
    const auto [end, ec] = tb::fromChars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The fields of `line`, at most kMaxFields + 1 of them: the last one past the limit holds the
// rest of the line, so a line of millions of separators costs no more than a short one.
std::vector<std::string_view> split(std::string_view line, char sep)
{
    // The views point into the text of `line`, so they are good only as long as that text lives.
    std::vector<std::string_view> out;
    std::size_t start = 0;
    // `<=` rather than `<` keeps an empty last field: "end 5 " splits into "end", "5" and "",
    // three fields, and is refused where two are expected. An empty line still gives one field, so
    // f[0] can be used without a check.
    while (start <= line.size()) {
        if (out.size() == kMaxFields) {
            out.push_back(line.substr(start));
            break;
        }
        const std::size_t at = line.find(sep, start);
        if (at == std::string_view::npos) {
            out.push_back(line.substr(start));
            break;
        }
        out.push_back(line.substr(start, at - start));
        start = at + 1;
    }
    return out;
}

// A position read from a trace: a number a screen can hold.
bool position(std::string_view text, float& out) { return number(text, out) && std::isfinite(out); }

// The start of a line as printable text, for a reason.
std::string quoteStart(std::string_view line)
{
    // Cut before escaping, so the limit counts bytes of the file, not of the escaped text.
    std::string out = Preferences::escape(line.substr(0, kQuotedBytes));
    return line.size() > kQuotedBytes ? out + "..." : out;
}

} // namespace

std::string traceText(const Trace& trace)
{
    std::ostringstream out;
    out << kMagic << '\n';
    out << "seed " << trace.seed << '\n';
    out << "screen " << trace.screen.x << ' ' << trace.screen.y << '\n';
    out << "mobile " << (trace.mobile ? 1 : 0) << '\n';
    for (const Preferences::Entry& e : trace.store) {
        // Store lines are split at tabs, so keys and values may hold spaces. The parser wants
        // exactly four fields on one line, which relies on escape() leaving no raw tab or newline.
        out << "pref\t" << Preferences::escape(e.key) << '\t';
        if (e.type == Preferences::Entry::Type::Int)
            out << "int\t" << e.intValue << '\n';
        else
            out << "string\t" << Preferences::escape(e.stringValue) << '\n';
    }
    for (const InputEvent& e : trace.events) {
        std::string_view kind = "?";
        for (const auto& [k, name] : kKindNames)
            if (k == e.kind)
                kind = name;
        out << e.frame << ' ' << kind;
        if (isKeyKind(e.kind)) {
            out << ' ' << keyName(e.key);
        } else if (e.kind == InputEvent::Kind::TouchCancel) {
            // A cancelled touch has no position, only its id.
            out << ' ' << e.id;
        } else {
            // Touches carry an id before the position and mouse events do not: "12 touch-down 1
            // 960 540" against "12 mouse-down 960 540".
            if (isTouchKind(e.kind))
                out << ' ' << e.id;
            out << ' ' << floatText(e.position.x) << ' ' << floatText(e.position.y);
        }
        out << '\n';
    }
    out << "end " << trace.frames << '\n';
    if (trace.hash) {
        // Sixteen digits and the closing null. The zero padding matters because the parser takes
        // exactly 16 digits: a hash of 255 is written as 00000000000000ff.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(*trace.hash));
        out << "hash " << hex << '\n';
    }
    return out.str();
}

bool writeTrace(const std::string& path, const Trace& trace, std::string& error)
{
    // Binary keeps the newlines as they are on platforms that would translate them. Opening
    // empties a file already at `path`.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "cannot write the trace '" + path + "'";
        return false;
    }
    const std::string text = traceText(trace);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes what is still buffered, so a full disk may show only now; the stream is
    // therefore tested after the close, not after the write.
    file.close();
    if (!file) {
        error = "cannot write the trace '" + path + "'";
        return false;
    }
    return true;
}

std::optional<Trace> readTrace(const std::string& path, std::string& error)
{
    namespace fs = std::filesystem;
    auto refuse = [&](std::string_view why) {
        error = "the trace '" + path + "' " + std::string(why);
        return std::nullopt;
    };
    // A FIFO, a device or a folder would hang or mislead the reader: only a regular file
    // of a trace's size is read.
    std::error_code ec;
    // status() follows links, so a link to a regular file is accepted. A missing file may show as
    // an error code or as a "not found" type, hence both tests below.
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        error = "cannot read the trace '" + path + "': " + (ec ? ec.message() : std::string("no such file"));
        return std::nullopt;
    }
    if (fs::is_directory(status))
        return refuse("is a folder, not a trace file");
    if (!fs::is_regular_file(status))
        return refuse("is not a regular file (a device, a pipe or a socket), so not a trace");
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec)
        return refuse("cannot be read: " + ec.message());
    // Tested before the buffer is allocated, as the size reported by the file decides how much
    // memory is taken.
    if (size > kMaxTraceBytes)
        return refuse("is " + std::to_string(size / (1024u * 1024u)) + " MiB, too large for a trace");
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return refuse("cannot be read");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A short count means the file shrank after its size was taken; parsing the rest would run
    // into the zero bytes the buffer was filled with.
    if (file.bad() || static_cast<std::uintmax_t>(file.gcount()) != size)
        return refuse("cannot be read");
    return parseTrace(bytes, path, error);
}

std::optional<Trace> parseTrace(std::string_view text, const std::string& name, std::string& error)
{
    // Starts from the defaults of Trace: a file without a seed, screen or mobile line keeps seed
    // 1, 1920 by 1080 and not mobile. Only the first line and an end line are required.
    Trace t;
    int lineNo = 0;
    bool ended = false;
    auto bad = [&](std::string_view why) {
        error = "trace '" + name + "' line " + std::to_string(lineNo) + ": " + std::string(why);
        return std::nullopt;
    };
    if (text.empty())
        return bad("empty file, not a turnbuckle trace");
    if (text.find('\0') != std::string_view::npos)
        return bad("binary data, not a turnbuckle trace (a trace is text starting '" + std::string(kMagic) + "')");
    std::size_t at = 0;
    while (at < text.size()) {
        // Without a final newline find() gives npos, which min() turns into the text's size; `at`
        // then passes the end and the loop stops after this line.
        const std::size_t lineEnd = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, lineEnd - at);
        at = lineEnd + 1;
        ++lineNo;
        // Accepts files whose lines end in CR LF.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (lineNo == 1) {
            if (line.starts_with(kMagicPrefix) && line != kMagic)
                return bad("a trace of another format ('" + quoteStart(line) + "'); this game reads '" +
                           std::string(kMagic) + "'");
            if (line != kMagic)
                return bad("not a turnbuckle trace: it starts '" + quoteStart(line) + "', a trace starts '" +
                           std::string(kMagic) + "'");
            continue;
        }
        if (line.empty())
            continue;
        // Has to come before the kMaxLineBytes test, since a store line may be longer than that.
        if (line.starts_with("pref\t")) {
            if (line.size() > Preferences::MaxStoreBytes)
                return bad("a store line longer than a store may be (" + std::to_string(Preferences::MaxStoreBytes) +
                           " bytes)");
            const auto f = split(line, '\t');
            if (f.size() != 4)
                return bad("a store line is 'pref<TAB>key<TAB>int|string<TAB>value'");
            Preferences::Entry e;
            if (!Preferences::unescape(f[1], e.key))
                return bad("bad escape in a store key");
            if (f[2] == "int") {
                e.type = Preferences::Entry::Type::Int;
                if (!number(f[3], e.intValue))
                    return bad("an int store value must be a whole number");
            } else if (f[2] == "string") {
                e.type = Preferences::Entry::Type::String;
                if (!Preferences::unescape(f[3], e.stringValue))
                    return bad("bad escape in a store value");
            } else {
                return bad("a store value is int or string");
            }
            // Entries stay in file order, and a repeated key is not refused here.
            t.store.push_back(std::move(e));
            continue;
        }
        if (line.size() > kMaxLineBytes)
            return bad("a line longer than " + std::to_string(kMaxLineBytes) + " bytes; only store lines are");
        const auto f = split(line, ' ');
        // Header words are told from events by the first field, which in an event is a number.
        // They may stand anywhere after the first line, and a repeated one replaces the earlier
        // value.
        if (f[0] == "seed") {
            if (f.size() != 2 || !number(f[1], t.seed))
                return bad("'seed N'");
        } else if (f[0] == "screen") {
            // The field count is tested first, so f[1] and f[2] exist by the time they are read.
            if (f.size() != 3 || !number(f[1], t.screen.x) || !number(f[2], t.screen.y) || t.screen.x <= 0 ||
                t.screen.y <= 0 || t.screen.x > kMaxScreenPixels || t.screen.y > kMaxScreenPixels)
                return bad("'screen W H', each 1..16384 pixels");
        } else if (f[0] == "mobile") {
            if (f.size() != 2 || (f[1] != "0" && f[1] != "1"))
                return bad("'mobile 0|1'");
            t.mobile = f[1] == "1";
        } else if (f[0] == "end") {
            if (f.size() != 2 || !number(f[1], t.frames) || t.frames > kMaxFrames)
                return bad("'end FRAMES', at most a day of frames (5184000)");
            // Reading goes on after this line, because the hash follows it.
            ended = true;
        } else if (f[0] == "hash") {
            std::uint64_t h = 0;
            if (f.size() != 2 || f[1].size() != 16)
                return bad("'hash HEX16'");
            // Sixteen hex digits fill 64 bits exactly, so the value cannot overflow. A "0x" prefix
            // or a sign stops the parse early and is refused.
            const auto [end, ec] = std::from_chars(f[1].data(), f[1].data() + f[1].size(), h, 16);
            if (ec != std::errc() || end != f[1].data() + f[1].size())
                return bad("'hash HEX16'");
            t.hash = h;
        } else {
            InputEvent e;
            if (f.size() < 2 || !number(f[0], e.frame))
                return bad("an event line starts with its frame number");
            bool known = false;
            for (const auto& [k, name] : kKindNames)
                if (name == f[1]) {
                    e.kind = k;
                    known = true;
                }
            if (!known)
                return bad("unknown event '" + std::string(f[1]) + "'");
            // Events of the same frame are allowed and keep their file order. Comparing with the
            // last one is enough to keep the whole list sorted.
            if (!t.events.empty() && e.frame < t.events.back().frame)
                return bad("events must be in frame order");
            if (isKeyKind(e.kind)) {
                // A wrong field count and an unknown key name both end as nullopt, so one test
                // covers them.
                const auto key = f.size() == 3 ? keyFromName(f[2]) : std::nullopt;
                if (!key)
                    return bad("a key event names one key");
                e.key = *key;
            } else if (e.kind == InputEvent::Kind::TouchCancel) {
                if (f.size() != 3 || !number(f[2], e.id) || e.id < 0)
                    return bad("'touch-cancel ID'");
            } else if (isTouchKind(e.kind)) {
                // Five fields: frame, event, id, X and Y. The mouse form below has four, being
                // without the id.
                if (f.size() != 5 || !number(f[2], e.id) || e.id < 0 || !position(f[3], e.position.x) ||
                    !position(f[4], e.position.y))
                    return bad("a touch event is 'ID X Y', X and Y finite pixels");
            } else {
                if (f.size() != 4 || !position(f[2], e.position.x) || !position(f[3], e.position.y))
                    return bad("a mouse event is 'X Y', finite pixels");
            }
            t.events.push_back(e);
        }
    }
    if (!ended)
        return bad("no 'end FRAMES' line; the recording did not finish");
    // The events are sorted, so checking the last covers them all. With "end 100" an event at
    // frame 100 is accepted and one at 101 refused.
    if (!t.events.empty() && t.events.back().frame > t.frames)
        return bad("an event comes after the end");
    return t;
}

} // namespace tb::headless
