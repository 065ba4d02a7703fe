#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tb {

class Log;

// The game's saved state: named ints and named strings that survive scene changes and runs.
//
// A key keeps the type of its first write. Writing the other type to it is refused (one
// warning naming the key and both types, stored value kept); reading it as the other type
// gives the absent value, 0 or "" (or the caller's fallback).
//
// A store opened on a file is durable: every write is on disk before it returns, through a
// temp file that is synced and renamed over the main file, with the previous good file kept
// beside it as "<file>.bak". A damaged or unreadable main file falls back to the backup, else
// to an empty store, with one warning; nothing here throws or crashes on bad data. When the
// location cannot be written the store warns once and goes on in memory.
//
// All calls come from the main thread. Two game processes sharing one file are not
// coordinated: the last writer wins.
class Preferences {
public:
    struct Entry {
        enum class Type { Int, String };
        std::string key;
        Type type = Type::Int;
        int intValue = 0;
        std::string stringValue;
    };

    // In memory only; nothing touches the disk.
    explicit Preferences(Log& log);
    // Durable store at `file` (created with its folders on the first write). An empty path
    // means in memory only.
    Preferences(Log& log, std::filesystem::path file);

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

    // The main file; empty for a store in memory.
    const std::filesystem::path& file() const { return file_; }

    // $XDG_DATA_HOME/turnbuckle/prefs, else $HOME/.local/share/turnbuckle/prefs.
    static std::filesystem::path defaultFile();

    // A key or value as one line of printable text: backslash, tab, newline, carriage return
    // and the other control bytes become escapes; other bytes (UTF-8 included) stay as they
    // are. This is the escaping of the file, and fits any listing of the store.
    static std::string escape(std::string_view text);
    // Undoes `escape`; false on a raw control byte or an unknown escape.
    static bool unescape(std::string_view text, std::string& out);

private:
    using Value = std::variant<int, std::string>;
    using Map = std::map<std::string, Value, std::less<>>;

    // Applies one write to memory; true when the disk must be brought up to it.
    bool apply(std::string_view key, Value value);
    void set(std::string_view key, Value value);
    void open();
    void save();

    Log& log_;
    std::filesystem::path file_;
    Map values_;
    std::uint64_t changes_ = 0;
    // The main file on disk is known to hold a good store (ours, or one that was read back
    // whole). Only then may it become the backup.
    bool mainGood_ = false;
    // The last save failed: the disk is behind memory, so an unchanged value is still written.
    bool saveFailed_ = false;
    bool warnedUnwritable_ = false;
};

} // namespace tb
