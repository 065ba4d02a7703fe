#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tb {

// Where a store keeps its bytes between runs: a file on the desktop, browser storage on the
// web. The store's rules (format, checksum, which copy to trust, warnings) stay in
// Preferences; a storage only reads, durably replaces and moves aside.
class Storage {
public:
    virtual ~Storage() = default;

    enum class Copy { Main, Backup };
    struct Read {
        // Failed: the copy could not be read at all (not the player's to read, not a file,
        // too large, a link to nowhere). It may well be whole, so it is left where it is.
        enum class Status { Ok, Absent, Failed };
        Status status = Status::Absent;
        std::string bytes;
        std::string error; // why it failed, for the log
    };

    virtual Read read(Copy copy) = 0;
    // Replaces the main copy with `bytes`, durably: once it returns true the bytes survive a
    // crash or a power cut. With `keepPreviousAsBackup` the main copy it replaces becomes the
    // backup (only when that copy is known good). False, with the reason, when nothing changed.
    virtual bool replace(std::string_view bytes, bool keepPreviousAsBackup, std::string& error) = 0;
    // Moves a copy that was read but is damaged out of the way, so nothing written later
    // destroys it; `where` names where it went, for the log.
    virtual bool setAside(Copy copy, std::string& where, std::string& error) = 0;
    // False for a storage that is only looked at: nothing is ever saved to it.
    virtual bool writable() const { return true; }
    // A storage that other writers share (the page's other tabs) takes `changedElsewhere`,
    // calls it whenever one of them wrote, and answers true; the store then merges by key.
    // False (the default): this game is the only writer.
    virtual bool watch(std::function<void()> changedElsewhere)
    {
        (void)changedElsewhere;
        return false;
    }
    // The main copy could not be used when the store opened; it went on from the backup (or,
    // without a good one, empty). For a storage whose player sees no log.
    virtual void recovered(bool fromBackup) { (void)fromBackup; }
    // Where the store lives, for log lines.
    virtual std::string describe() const = 0;
};

} // namespace tb
