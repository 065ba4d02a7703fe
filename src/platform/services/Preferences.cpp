#include "platform/services/Preferences.hpp"

#include "platform/Log.hpp"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tb {

namespace fs = std::filesystem;

namespace {

// The file:
//
//   turnbuckle prefs 1\n              format and its version
//   <body bytes> <crc-32 of body>\n   decimal length, eight lower-case hex digits
//   <body>
//
// The body holds one line per key in key order: "i\t<key>\t<decimal>\n" or
// "s\t<key>\t<value>\n", key and value escaped by Preferences::escape. Anything else, a
// length or checksum that does not match, or a key given twice makes the whole file bad.
constexpr std::string_view FileHeader = "turnbuckle prefs 1\n";
// Larger than any store the game writes by far; a bigger file is not ours.
constexpr std::uintmax_t MaxFileBytes = 16u * 1024u * 1024u;

constexpr std::array<std::uint32_t, 256> makeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> CrcTable = makeCrcTable();

std::uint32_t crc32(std::string_view bytes)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes)
        c = CrcTable[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string hex8(std::uint32_t v)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out(8, '0');
    for (int i = 7; i >= 0; --i, v >>= 4)
        out[static_cast<std::size_t>(i)] = Digits[v & 0xFu];
    return out;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }


std::string errnoText(int error) { return std::generic_category().message(error); }

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

fs::path withSuffix(const fs::path& p, std::string_view suffix)
{
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

struct LoadResult {
    enum class State { Missing, Good, Bad };
    State state = State::Missing;
    std::string problem;
};

// Reads a whole regular file of at most MaxFileBytes.
LoadResult readFile(const fs::path& path, std::string& bytes)
{
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return {LoadResult::State::Missing, {}};
        return {LoadResult::State::Bad, "cannot be read: " + errnoText(error)};
    }
    LoadResult result{LoadResult::State::Good, {}};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result = {LoadResult::State::Bad, "cannot be read: " + errnoText(errno)};
    } else if (!S_ISREG(info.st_mode)) {
        result = {LoadResult::State::Bad, "is not a regular file"};
    } else if (static_cast<std::uintmax_t>(info.st_size) > MaxFileBytes) {
        result = {LoadResult::State::Bad, "is too large"};
    } else {
        std::array<char, 16384> buffer{};
        for (;;) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result = {LoadResult::State::Bad, "cannot be read: " + errnoText(errno)};
                break;
            }
            if (n == 0)
                break;
            bytes.append(buffer.data(), static_cast<std::size_t>(n));
            if (bytes.size() > MaxFileBytes) {
                result = {LoadResult::State::Bad, "is too large"};
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

template <class Map>
std::string parse(std::string_view file, Map& values)
{
    values.clear();
    if (file.empty())
        return "is empty";
    if (!file.starts_with(FileHeader)) {
        if (file.starts_with("turnbuckle prefs "))
            return "has an unknown format version";
        if (FileHeader.starts_with(file))
            return "is cut short";
        return "is not a preferences file";
    }
    file.remove_prefix(FileHeader.size());

    const std::size_t end = file.find('\n');
    if (end == std::string_view::npos)
        return "is cut short";
    const std::string_view sizes = file.substr(0, end);
    const std::string_view body = file.substr(end + 1);
    const std::size_t space = sizes.find(' ');
    if (space == std::string_view::npos || sizes.size() - space - 1 != 8)
        return "has a damaged header";
    std::uint64_t length = 0;
    const auto [lengthEnd, lengthError] = std::from_chars(sizes.data(), sizes.data() + space, length);
    if (lengthError != std::errc{} || lengthEnd != sizes.data() + space)
        return "has a damaged header";
    std::uint32_t checksum = 0;
    for (char c : sizes.substr(space + 1)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return "has a damaged header";
        checksum = (checksum << 4) | static_cast<std::uint32_t>(hexDigit(c));
    }
    if (body.size() < length)
        return "is cut short";
    if (body.size() > length)
        return "has bytes past its end";
    if (crc32(body) != checksum)
        return "fails its checksum";

    std::string_view rest = body;
    std::string key;
    std::string text;
    std::size_t lineNumber = 0;
    while (!rest.empty()) {
        ++lineNumber;
        const std::size_t lineEnd = rest.find('\n');
        if (lineEnd == std::string_view::npos)
            return "is cut short";
        const std::string_view line = rest.substr(0, lineEnd);
        rest.remove_prefix(lineEnd + 1);

        const std::string bad = "has a bad entry on line " + std::to_string(lineNumber + 2);
        if (line.size() < 3 || (line[0] != 'i' && line[0] != 's') || line[1] != '\t')
            return bad;
        const std::string_view fields = line.substr(2);
        const std::size_t tab = fields.find('\t');
        if (tab == std::string_view::npos || !Preferences::unescape(fields.substr(0, tab), key))
            return bad;
        const std::string_view value = fields.substr(tab + 1);
        if (value.find('\t') != std::string_view::npos)
            return bad;
        typename Map::mapped_type stored;
        if (line[0] == 'i') {
            int number = 0;
            const auto [numberEnd, numberError] =
                std::from_chars(value.data(), value.data() + value.size(), number);
            if (value.empty() || numberError != std::errc{} || numberEnd != value.data() + value.size())
                return bad;
            stored = number;
        } else {
            if (!Preferences::unescape(value, text))
                return bad;
            stored = text;
        }
        if (!values.emplace(key, std::move(stored)).second)
            return "holds the key '" + Preferences::escape(key) + "' twice";
    }
    return {};
}

template <class Map>
std::string serialize(const Map& values)
{
    std::string body;
    for (const auto& [key, value] : values) {
        if (const int* number = std::get_if<int>(&value)) {
            body += "i\t";
            body += Preferences::escape(key);
            body += '\t';
            body += std::to_string(*number);
        } else {
            body += "s\t";
            body += Preferences::escape(key);
            body += '\t';
            body += Preferences::escape(std::get<std::string>(value));
        }
        body += '\n';
    }
    std::string file(FileHeader);
    file += std::to_string(body.size());
    file += ' ';
    file += hex8(crc32(body));
    file += '\n';
    file += body;
    return file;
}

// Writes `data` to a new file at `path` and syncs it; empty on success, else what failed.
std::string writeSynced(const fs::path& path, std::string_view data)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return "cannot create " + quoted(path) + ": " + errnoText(errno);
    std::string problem;
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            problem = "cannot write " + quoted(path) + ": " + errnoText(errno);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (problem.empty() && ::fsync(fd) != 0)
        problem = "cannot sync " + quoted(path) + ": " + errnoText(errno);
    if (::close(fd) != 0 && problem.empty())
        problem = "cannot write " + quoted(path) + ": " + errnoText(errno);
    return problem;
}

// Makes the renames in `dir` durable. Filesystems that cannot sync a folder say EINVAL;
// there is nothing more to do on those.
std::string syncDirectory(const fs::path& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return "cannot open folder " + quoted(dir) + ": " + errnoText(errno);
    std::string problem;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        problem = "cannot sync folder " + quoted(dir) + ": " + errnoText(errno);
    ::close(fd);
    return problem;
}

// Makes the current main file the backup without a moment in which either name is missing
// or half written: a second name for the main file's data (or, where the filesystem has no
// hard links, a synced copy), renamed over the old backup.
void keepBackup(const fs::path& file)
{
    const fs::path backup = withSuffix(file, ".bak");
    const fs::path staged = withSuffix(file, ".bak.tmp");
    ::unlink(staged.c_str());
    if (::link(file.c_str(), staged.c_str()) != 0) {
        std::string bytes;
        if (readFile(file, bytes).state != LoadResult::State::Good || !writeSynced(staged, bytes).empty()) {
            // The old backup stays; the new main file matters more than a fresher backup.
            ::unlink(staged.c_str());
            return;
        }
    }
    if (::rename(staged.c_str(), backup.c_str()) != 0)
        ::unlink(staged.c_str());
}

} // namespace

Preferences::Preferences(Log& log) : log_(log) {}

Preferences::Preferences(Log& log, fs::path file) : log_(log), file_(std::move(file))
{
    if (!file_.empty())
        open();
}

int Preferences::getInt(std::string_view key) const { return getInt(key, 0); }

int Preferences::getInt(std::string_view key, int fallback) const
{
    const auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    const int* number = std::get_if<int>(&it->second);
    return number ? *number : fallback;
}

std::string Preferences::getString(std::string_view key) const
{
    const auto it = values_.find(key);
    if (it == values_.end())
        return {};
    const std::string* text = std::get_if<std::string>(&it->second);
    return text ? *text : std::string();
}

bool Preferences::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::setInt(std::string_view key, int value) { set(key, Value(value)); }

void Preferences::setString(std::string_view key, std::string_view value)
{
    set(key, Value(std::string(value)));
}

void Preferences::set(std::string_view key, Value value)
{
    if (apply(key, std::move(value)))
        save();
}

void Preferences::setBatch(const std::vector<Entry>& writes)
{
    bool dirty = false;
    for (const Entry& w : writes)
        dirty |= apply(w.key, w.type == Entry::Type::Int ? Value(w.intValue) : Value(w.stringValue));
    if (dirty)
        save();
}

bool Preferences::apply(std::string_view key, Value value)
{
    const auto it = values_.find(key);
    if (it != values_.end()) {
        if (it->second.index() != value.index()) {
            const char* held = std::holds_alternative<int>(it->second) ? "an int" : "a string";
            const char* offered = std::holds_alternative<int>(value) ? "an int" : "a string";
            log_.warning("Preferences: key '" + escape(key) + "' holds " + held + "; refused to write " +
                         offered + " to it");
            return false;
        }
        // Already on disk: nothing to write.
        if (it->second == value && !saveFailed_)
            return false;
        if (it->second != value)
            ++changes_;
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
        ++changes_;
    }
    return true;
}

std::vector<Preferences::Entry> Preferences::entries() const
{
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        Entry entry;
        entry.key = key;
        if (const int* number = std::get_if<int>(&value)) {
            entry.type = Entry::Type::Int;
            entry.intValue = *number;
        } else {
            entry.type = Entry::Type::String;
            entry.stringValue = std::get<std::string>(value);
        }
        out.push_back(std::move(entry));
    }
    return out;
}

fs::path Preferences::defaultFile()
{
    const fs::path leaf = fs::path("turnbuckle") / "prefs";
    // Relative values are to be ignored, as the XDG base-directory rules say.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data && fs::path(data).is_absolute())
        return fs::path(data) / leaf;
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h)
        home = h;
    else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        home = user->pw_dir;
    if (home.empty())
        return leaf;
    return fs::path(home) / ".local" / "share" / leaf;
}

std::string Preferences::escape(std::string_view text)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            if (isControl(byte)) {
                out += "\\x";
                out += Digits[byte >> 4];
                out += Digits[byte & 0xFu];
            } else {
                out += c;
            }
        }
    }
    return out;
}

bool Preferences::unescape(std::string_view text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isControl(static_cast<unsigned char>(c)))
            return false;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == text.size())
            return false;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 'x': {
            if (i + 2 >= text.size())
                return false;
            const int hi = hexDigit(text[i + 1]);
            const int lo = hexDigit(text[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            out += static_cast<char>((hi << 4) | lo);
            i += 2;
            break;
        }
        default: return false;
        }
    }
    return true;
}

void Preferences::open()
{
    std::string bytes;
    LoadResult main = readFile(file_, bytes);
    if (main.state == LoadResult::State::Good) {
        main.problem = parse(bytes, values_);
        if (main.problem.empty()) {
            mainGood_ = true;
            return;
        }
        main.state = LoadResult::State::Bad;
    }

    const fs::path backupFile = withSuffix(file_, ".bak");
    LoadResult backup = readFile(backupFile, bytes);
    if (backup.state == LoadResult::State::Good) {
        backup.problem = parse(bytes, values_);
        if (backup.problem.empty()) {
            log_.warning("Preferences: " + quoted(file_) +
                         (main.state == LoadResult::State::Missing ? " is missing" : " " + main.problem) +
                         "; using the backup " + quoted(backupFile));
            return;
        }
        backup.state = LoadResult::State::Bad;
    }
    values_.clear();

    // A first run: nothing saved yet.
    if (main.state == LoadResult::State::Missing && backup.state == LoadResult::State::Missing)
        return;
    log_.warning("Preferences: " + quoted(file_) +
                 (main.state == LoadResult::State::Missing ? " is missing" : " " + main.problem) +
                 (backup.state == LoadResult::State::Missing
                      ? " and there is no backup"
                      : " and the backup " + quoted(backupFile) + " " + backup.problem) +
                 "; starting with empty preferences");
}

void Preferences::save()
{
    if (file_.empty())
        return;
    const std::string problem = [&]() -> std::string {
        fs::path dir = file_.parent_path();
        if (dir.empty())
            dir = ".";
        std::error_code error;
        fs::create_directories(dir, error);
        if (error)
            return "cannot create folder " + quoted(dir) + ": " + error.message();

        const fs::path staged = withSuffix(file_, ".tmp");
        if (std::string failed = writeSynced(staged, serialize(values_)); !failed.empty()) {
            ::unlink(staged.c_str());
            return failed;
        }
        // A main file that was damaged when the store opened must not replace a good backup.
        if (mainGood_)
            keepBackup(file_);
        if (::rename(staged.c_str(), file_.c_str()) != 0) {
            const int renameError = errno;
            ::unlink(staged.c_str());
            return "cannot replace " + quoted(file_) + ": " + errnoText(renameError);
        }
        mainGood_ = true;
        return syncDirectory(dir);
    }();

    saveFailed_ = !problem.empty();
    if (!saveFailed_) {
        warnedUnwritable_ = false;
        return;
    }
    if (warnedUnwritable_)
        return;
    warnedUnwritable_ = true;
    log_.warning("Preferences: cannot save " + quoted(file_) + " (" + problem + "); keeping preferences in memory");
}

} // namespace tb
