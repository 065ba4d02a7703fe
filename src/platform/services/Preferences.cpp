/*
 * Keeps int and string settings in memory and writes the whole set through a Storage as one
 * checksummed text. On construction open() takes the main copy or, failing that, the backup, and
 * tries to move damaged copies aside. The setters meet in commit(), which applies the writes,
 * merges in what another writer saved to a shared store, then saves, or puts the old values back
 * when the result is too large. A copy that could not be moved aside is marked as held, and save()
 * respects that mark from then on.
 */
#include "platform/services/Preferences.hpp"

#include "platform/Log.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <system_error>

namespace tb {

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

// Built at compile time. Each entry is one byte value taken through eight shifts, lowest bit
// first, which lets crc32 handle a whole byte per lookup.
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
    // Starting from all ones and inverting at the end is standard CRC-32. An empty body therefore
    // gives 0, and its size line reads "0 00000000".
    std::uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes)
        c = CrcTable[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Pads to eight digits because parse() refuses any other width: 0x1a becomes "0000001a".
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

// One body line, "i\t<key>\t<decimal>" or "s\t<key>\t<text>", into its key and value; false
// for a line that is neither. `text` is the string value's room, kept from line to line.
template <class Value>
bool parseEntry(std::string_view line, std::string& key, std::string& text, Value& stored)
{
    // Three characters are the least a line can have: the type, its tab and the tab that ends an
    // empty key.
    if (line.size() < 3 || (line[0] != 'i' && line[0] != 's') || line[1] != '\t')
        return false;
    const std::string_view fields = line.substr(2);
    const std::size_t tab = fields.find('\t');
    if (tab == std::string_view::npos || !Preferences::unescape(fields.substr(0, tab), key))
        return false;
    const std::string_view value = fields.substr(tab + 1);
    // A tab inside a value is written escaped, so a raw one means the line is damaged.
    if (value.find('\t') != std::string_view::npos)
        return false;
    if (line[0] == 'i') {
        int number = 0;
        const auto [numberEnd, numberError] = std::from_chars(value.data(), value.data() + value.size(), number);
        // The number must fill the whole field: "12x" stops early, and a value too big for int
        // sets the error code.
        if (value.empty() || numberError != std::errc{} || numberEnd != value.data() + value.size())
            return false;
        stored = number;
        return true;
    }
    if (!Preferences::unescape(value, text))
        return false;
    stored = text;
    return true;
}

// Returns an empty string for a good file, otherwise a phrase that reads on from the store's name
// in a log line. On failure values may already hold the entries before the bad one.
template <class Map>
std::string parse(std::string_view file, Map& values)
{
    values.clear();
    if (file.empty())
        return "is empty";
    if (!file.starts_with(FileHeader)) {
        if (file.starts_with("turnbuckle prefs "))
            return "has an unknown format version";
        // A file that is only the beginning of the header, such as "turnbuckle", was cut off
        // rather than being of another kind.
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
    // In "42 0a1b2c3d" the size is 11 and the space is at 2, which leaves exactly 8 for the
    // checksum.
    if (space == std::string_view::npos || sizes.size() - space - 1 != 8)
        return "has a damaged header";
    std::uint64_t length = 0;
    const auto [lengthEnd, lengthError] = std::from_chars(sizes.data(), sizes.data() + space, length);
    if (lengthError != std::errc{} || lengthEnd != sizes.data() + space)
        return "has a damaged header";
    std::uint32_t checksum = 0;
    for (char c : sizes.substr(space + 1)) {
        // Stricter than hexDigit, which also takes upper case: hex8 writes lower case only.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return "has a damaged header";
        checksum = (checksum << 4) | static_cast<std::uint32_t>(hexDigit(c));
    }
    // The length is compared before the checksum, so that a shortened or lengthened file is
    // reported as such and not as a checksum failure.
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

        typename Map::mapped_type stored;
        if (!parseEntry(line, key, text, stored))
            return "has a bad entry on line " + std::to_string(lineNumber + 2);
        // emplace leaves an existing key alone and reports it. Keys are compared after unescaping,
        // so "a" and "\x61" count as the same key.
        if (!values.emplace(key, std::move(stored)).second)
            return "holds the key '" + Preferences::escape(key) + "' twice";
    }
    return {};
}

template <class Map>
std::string serialize(const Map& values)
{
    // The body is built first because the size and checksum written ahead of it depend on its
    // final bytes.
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

} // namespace

Preferences::Preferences(Log& log, std::unique_ptr<Storage> storage) : log_(log), storage_(std::move(storage))
{
    if (!storage_)
        return;
    open();
    // Watching starts after open(), so a merge works on loaded values. The callback holds this
    // object's address, so the object must stay in place while the storage may call it.
    shared_ = storage_->watch([this] { merge(); });
}

int Preferences::getInt(std::string_view key) const { return getInt(key, 0); }

int Preferences::getInt(std::string_view key, int fallback) const
{
    const auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    // A key that holds a string gives the fallback; nothing is converted.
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
    // A single write is a batch of one, so the size limit and the undo live in commit() alone.
    Write write{key, std::move(value)};
    commit(std::span<Write>(&write, 1));
}

void Preferences::setBatch(const std::vector<Entry>& writes)
{
    std::vector<Write> values;
    values.reserve(writes.size());
    for (const Entry& w : writes)
        values.emplace_back(w.key, w.type == Entry::Type::Int ? Value(w.intValue) : Value(w.stringValue));
    commit(values);
}

// Applies the writes to values_ before the size is known, because the limit is on the serialized
// whole. Only exceeding that limit undoes them; when the storage fails to save, the new values
// stay in memory and remain listed as unsaved.
void Preferences::commit(std::span<Write> writes)
{
    // What each key held before, to put back when the writes are refused.
    std::vector<std::pair<std::string, std::optional<Value>>> undo;
    undo.reserve(writes.size());
    std::vector<std::string> newlyUnsaved;
    const std::uint64_t changesBefore = changes_;
    bool dirty = false;
    for (Write& w : writes) {
        const auto it = values_.find(w.first);
        undo.emplace_back(std::string(w.first), it == values_.end() ? std::nullopt : std::optional<Value>(it->second));
        if (!apply(w.first, std::move(w.second)))
            continue;
        dirty = true;
        // Only keys this call adds to unsaved_ are noted. One left there by an earlier failed save
        // must survive a refusal, or the next merge would drop its value.
        if (shared_ && unsaved_.emplace(w.first).second)
            newlyUnsaved.emplace_back(w.first);
    }
    if (!dirty)
        return;
    // Must come before serializing: the save replaces the whole store, so another writer's values
    // would be lost if they were not taken up first.
    const bool tookUpOthers = merge();
    const std::string bytes = serialize(values_);
    if (bytes.size() <= MaxStoreBytes) {
        save(bytes);
        return;
    }
    // Undone backwards because a batch may write one key twice. If it held 1 and the batch wrote 2
    // then 3, undo holds 1 and 2; going backwards sets 2, then ends on 1.
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
        if (it->second)
            values_.find(it->first)->second = std::move(*it->second);
        else
            values_.erase(values_.find(it->first));
    }
    for (const std::string& key : newlyUnsaved)
        unsaved_.erase(key);
    // Only what another writer saved is new to a watcher.
    changes_ = tookUpOthers ? changesBefore + 1 : changesBefore;
    std::string keys;
    for (const Write& w : writes)
        keys += (keys.empty() ? "'" : ", '") + escape(w.first.substr(0, 64)) + "'";
    log_.warning("Preferences: refused the value of " + keys + ": the store would be " + std::to_string(bytes.size()) +
                 " bytes, more than the " + std::to_string(MaxStoreBytes) + " a store may hold; kept the values it had");
}

// Returns whether a save is needed, which is not quite whether the value changed: after a failed
// save, setting an equal value returns true and so tries the save again.
bool Preferences::apply(std::string_view key, Value value)
{
    const auto it = values_.find(key);
    if (it != values_.end()) {
        // A key may change type, but that is logged, since readers of the old type will now get
        // their fallback.
        if (it->second.index() != value.index()) {
            const char* held = std::holds_alternative<int>(it->second) ? "an int" : "a string";
            const char* offered = std::holds_alternative<int>(value) ? "an int" : "a string";
            log_.warning("Preferences: key '" + escape(key) + "' held " + held + "; replaced it with " + offered);
        }
        // Already saved: nothing to write.
        if (it->second == value && !saveFailed_)
            return false;
        // An equal value gets here only to retry a failed save, and is not counted as a change.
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

// The result holds no control characters, which is what lets tabs and newlines separate fields and
// lines in the file. Bytes from 0x80 up pass through, so UTF-8 text stays as it is.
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

// The reverse of escape(). On failure out may hold the part decoded so far.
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
            // Here i is at the 'x' and two digits must follow. In "\x41" the size is 4 and i is 1,
            // so i + 2 is 3 and fits; i then moves to the last digit and the loop steps past it.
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

// The outcome of reading one copy. Bad means the bytes arrived but did not parse, so the copy may
// be moved aside; Unreadable means they never arrived, so it is left alone.
struct Preferences::Loaded {
    enum class State { Absent, Good, Bad, Unreadable };
    State state = State::Absent;
    Map values;
    std::string problem; // what is wrong with a bad copy, for the log
};

Preferences::Loaded Preferences::load(Storage::Copy copy)
{
    Loaded out;
    Storage::Read read = storage_->read(copy);
    switch (read.status) {
    case Storage::Read::Status::Absent: return out;
    case Storage::Read::Status::Failed:
        out.state = Loaded::State::Unreadable;
        out.problem = read.error.empty() ? "cannot be read" : read.error;
        return out;
    case Storage::Read::Status::Ok: break;
    }
    out.problem = parse(read.bytes, out.values);
    out.state = out.problem.empty() ? Loaded::State::Good : Loaded::State::Bad;
    // Drops the entries parse() stored before it met the problem, so a bad copy contributes no
    // values.
    if (out.state == Loaded::State::Bad)
        out.values.clear();
    return out;
}

// Returns the phrase for the log. It sets held when the copy stays in place and otherwise leaves
// the flag untouched.
std::string Preferences::setAside(Storage::Copy copy, const Loaded& loaded, bool& held)
{
    // A copy that could not be read at all may be whole: it stays where the player has it.
    if (loaded.state == Loaded::State::Unreadable) {
        held = true;
        return "left it as it is";
    }
    std::string where;
    std::string error;
    if (storage_->setAside(copy, where, error))
        return "moved it aside to " + where;
    held = true;
    return "left it as it is (" + error + ")";
}

void Preferences::open()
{
    using Copy = Storage::Copy;
    using State = Loaded::State;
    // Both copies are read even when the main one is good, so that a damaged backup is noticed
    // while there is still a good copy.
    Loaded main = load(Copy::Main);
    Loaded backup = load(Copy::Backup);
    const std::string where = storage_->describe();

    if (main.state == State::Good) {
        values_ = std::move(main.values);
        mainGood_ = true;
        if (backup.state != State::Absent && backup.state != State::Good)
            log_.warning("Preferences: the backup of " + where + " " + backup.problem + "; " +
                         setAside(Copy::Backup, backup, backupHeld_));
        return;
    }
    // A first run: nothing saved yet.
    if (main.state == State::Absent && backup.state == State::Absent) {
        mainGood_ = true;
        return;
    }

    std::string line = where + " " + (main.state == State::Absent ? std::string("is missing") : main.problem);
    if (main.state != State::Absent)
        line += "; " + setAside(Copy::Main, main, mainHeld_);
    // Nothing is left at the main name now: the first save may keep it as the backup too.
    mainGood_ = !mainHeld_;
    if (backup.state == State::Absent)
        line += "; there is no backup";
    else if (backup.state != State::Good)
        line += "; its backup " + backup.problem + "; " + setAside(Copy::Backup, backup, backupHeld_);
    if (backup.state == State::Good) {
        values_ = std::move(backup.values);
        line += "; using the backup";
    } else {
        line += "; starting with empty preferences";
    }
    // Comes after the attempts to move copies aside, and tells the storage whether the backup
    // supplied the values.
    storage_->recovered(backup.state == State::Good);
    if (mainHeld_ && storage_->writable())
        line += "; nothing will be saved: the game plays on in memory";
    openProblem_ = line;
    log_.warning("Preferences: " + line);
}

// Takes the saved store as the base and lays our unsaved keys over it. With a=1 and an unsaved b=2
// here, and a=5 and c=3 saved, the result is a=5, b=2, c=3. A key that is neither unsaved here nor
// in the saved store disappears. Returns true only when values_ changed.
bool Preferences::merge()
{
    if (!shared_ || mainHeld_)
        return false;
    Loaded theirs = load(Storage::Copy::Main);
    // A missing, damaged or unreadable main copy leaves the values in memory as they are.
    if (theirs.state != Loaded::State::Good)
        return false;
    for (const std::string& key : unsaved_) {
        const auto ours = values_.find(key);
        if (ours != values_.end())
            theirs.values.insert_or_assign(key, ours->second);
    }
    mainGood_ = true;
    // Compared after our keys are laid over, so finding nothing new does not count as a change.
    if (theirs.values == values_)
        return false;
    ++changes_;
    values_ = std::move(theirs.values);
    return true;
}

void Preferences::save(std::string_view bytes)
{
    if (!storage_ || mainHeld_)
        return;
    // The second argument lets the present main copy become the backup: only when it is known to
    // be good, and never over a backup that is held.
    saveFailed_ = !storage_->replace(bytes, mainGood_ && !backupHeld_, saveProblem_);
    if (!saveFailed_) {
        mainGood_ = true;
        warnedUnwritable_ = false;
        saveProblem_.clear();
        // The whole map was written, so no key is pending. After a failure the list stays, and
        // later merges keep preferring our values for those keys.
        unsaved_.clear();
        return;
    }
    // One warning covers a run of failures; a successful save clears the flag, so a later failure
    // is reported again.
    if (warnedUnwritable_)
        return;
    warnedUnwritable_ = true;
    log_.warning("Preferences: cannot save " + storage_->describe() + " (" + saveProblem_ + "); keeping preferences in memory");
}

std::string Preferences::unsavedReason() const
{
    if (!storage_)
        return "the store lives in memory only";
    // Asked before saveFailed_, because save() returns early for a held main copy and never
    // updates that flag.
    if (mainHeld_)
        return storage_->describe() + " was left as it is, so the game played on in memory";
    if (saveFailed_)
        return "cannot save " + storage_->describe() + ": " + saveProblem_;
    return {};
}

} // namespace tb
