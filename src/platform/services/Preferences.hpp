#pragma once

#include "platform/services/Storage.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tb {

class Log;

// The game's saved state: named ints and named strings that survive scene changes and runs.
//
// A key holds one type at a time. Reading it as the other type gives the absent value, 0 or ""
// (or the caller's fallback). Writing the other type replaces the stored value, with one
// warning naming the key: a hand-edited or damaged value must never stick for good.
//
// A store with a storage is durable: every write has reached the storage before it returns,
// and the previous good copy is kept as the backup. A damaged or unreadable main copy falls
// back to the backup, else to an empty store, with one warning; nothing here throws or
// crashes on bad data. A damaged copy is moved aside before anything is written, so nothing
// it held is ever destroyed; one that cannot be moved aside, or could not be read at all
// (it may well be whole), is left as it is, and a main copy left so keeps the store in
// memory. When the storage cannot be written the store warns once and goes on in memory.
//
// A store never grows past what it reads back: a write that would make it larger than
// MaxStoreBytes is refused with a warning, and the store keeps the values it had.
//
// All calls come from the main thread. Two game processes sharing one file are not
// coordinated: the last writer wins. A storage shared by design (the page's tabs) is merged
// by key instead: before each save the store reads what the others wrote, and its own
// changes win only for the keys it changed, so a level won in one tab survives a settings
// tap in another; when another writes, the store takes up their values at once.
class Preferences {
public:
    struct Entry {
        enum class Type { Int, String };
        std::string key;
        Type type = Type::Int;
        int intValue = 0;
        std::string stringValue;
    };

    // The largest store, in bytes of its file, that is written or read back.
    static constexpr std::size_t MaxStoreBytes = 16u * 1024u * 1024u;

    // Reads the store from `storage` and writes every change back to it; without one the
    // store lives in memory only.
    explicit Preferences(Log& log, std::unique_ptr<Storage> storage = nullptr);

    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int getInt(std::string_view key) const;
    int getInt(std::string_view key, int fallback) const;
    std::string getString(std::string_view key) const;
    bool hasKey(std::string_view key) const;

    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);
    // Writes that belong together (the coins and the unlock a win pays, a price list and its
    // marker) in one durable replace: after a crash the file holds all of them or none. Each
    // entry follows the rules of setInt / setString.
    void setBatch(const std::vector<Entry>& writes);
    // Counts the writes that changed a value or added a key: a watcher that saw the store at
    // one count has nothing new to read until the count moves.
    std::uint64_t changes() const { return changes_; }

    // Every key with its type and value, in byte order of the keys.
    std::vector<Entry> entries() const;

    // Why the main copy could not be used when the store opened (missing beside a backup,
    // damaged, unreadable, not a file); empty when it was read whole or nothing was saved yet.
    const std::string& openProblem() const { return openProblem_; }
    // Why what memory holds is not all in the storage (no storage, a main copy left as it
    // is, the last save failed); empty when every change so far has been saved.
    std::string unsavedReason() const;
    // The store has a storage and what memory holds is not all in it (the last save failed, or
    // the main copy was left as it is): the player's progress is not being kept.
    bool savesFailing() const { return storage_ && (mainHeld_ || saveFailed_); }

    // A key or value as one line of printable text: backslash, tab, newline, carriage return
    // and the other control bytes become escapes; other bytes (UTF-8 included) stay as they
    // are. This is the escaping of the file, and fits any listing of the store.
    static std::string escape(std::string_view text);
    // Undoes `escape`; false on a raw control byte or an unknown escape.
    static bool unescape(std::string_view text, std::string& out);

private:
    using Value = std::variant<int, std::string>;
    using Map = std::map<std::string, Value, std::less<>>;

    struct Loaded;

    using Write = std::pair<std::string_view, Value>;

    // Applies one write to memory; true when the storage must be brought up to it.
    bool apply(std::string_view key, Value value);
    // Applies writes that belong together and saves them in one replace, or refuses them all
    // when the store would grow past MaxStoreBytes.
    void commit(std::span<Write> writes);
    void set(std::string_view key, Value value);
    Loaded load(Storage::Copy copy);
    // Moves a damaged copy out of the way, or leaves one that could not be read at all where
    // it is; the clause for the log line. `held` when the copy stays.
    std::string setAside(Storage::Copy copy, const Loaded& loaded, bool& held);
    void open();
    // Takes up what other writers of a shared storage saved, keeping this store's unsaved
    // changes; nothing when the main copy cannot be read whole. True when a value changed.
    bool merge();
    void save(std::string_view bytes);

    Log& log_;
    std::unique_ptr<Storage> storage_;
    Map values_;
    std::uint64_t changes_ = 0;
    std::string openProblem_;
    // The main copy is known to hold a good store (ours, or one that was read back whole), or
    // there is none. Only then may the storage keep a backup of it.
    bool mainGood_ = false;
    // A copy that could not be read and could not be moved aside: nothing may replace it.
    // A held main copy keeps the store in memory; a held backup is never replaced.
    bool mainHeld_ = false;
    bool backupHeld_ = false;
    // The last save failed: the storage is behind memory, so an unchanged value is still written.
    bool saveFailed_ = false;
    std::string saveProblem_;
    // The storage has other writers; `unsaved_` holds the keys changed here since the last
    // save that reached it, which win over theirs.
    bool shared_ = false;
    std::set<std::string, std::less<>> unsaved_;
    bool warnedUnwritable_ = false;
};

} // namespace tb
