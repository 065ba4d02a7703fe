#pragma once

#include "platform/services/Storage.hpp"

#include <filesystem>

namespace tb {

// The store's bytes in a file on this machine, kept durable: a replace writes a new file
// created exclusively beside the main one (never through a link planted there), syncs it,
// keeps the previous main file as "<file>.bak" when asked, renames the new one over the main
// file and syncs the folder. A main file that is a link to a store is written through to the
// file it names, so the link stays (saves kept in a synced folder); a link to nowhere is
// neither read nor written, and nothing a link names is ever moved aside.
//
// Only regular files of a sane size are read, moved or replaced: a FIFO, a device, a folder
// or a huge file at either name is refused and left as it is. A damaged copy moves aside to
// "<name>.damaged-<UTC time>". A full disk or a file-size limit is a failed replace (the
// signal such a limit raises is ignored, so the write reports it), with the files as they were.
class FileStorage final : public Storage {
public:
    enum class Access { ReadWrite, ReadOnly };

    // Nothing is touched until the first call. `ReadOnly` refuses every replace and move.
    explicit FileStorage(std::filesystem::path file, Access access = Access::ReadWrite);

    Read read(Copy copy) override;
    bool replace(std::string_view bytes, bool keepPreviousAsBackup, std::string& error) override;
    bool setAside(Copy copy, std::string& where, std::string& error) override;
    std::string describe() const override;
    bool writable() const override { return access_ == Access::ReadWrite; }

    // $XDG_DATA_HOME/turnbuckle/prefs, else $HOME/.local/share/turnbuckle/prefs.
    static std::filesystem::path defaultFile();

private:
    // The file a copy lives in, the main file's links followed; false with the reason when
    // they do not end or end nowhere.
    bool pathOf(Copy copy, std::filesystem::path& path, std::string& error) const;
    // Removes the temporary files that writers killed mid-write left beside `main`.
    void sweepTemporaries(const std::filesystem::path& main);

    std::filesystem::path file_;
    Access access_ = Access::ReadWrite;
    bool swept_ = false;
    unsigned serial_ = 0; // makes each temporary name of this process its own
};

} // namespace tb
