#pragma once

#include "platform/services/Storage.hpp"

#include <functional>
#include <string>

namespace tb::web {

// The store's bytes in the page's local storage, under "<name>" and "<name>.bak" (one
// character a byte). A write is kept by the browser once setItem returns; the backup is a
// second copy of the same bytes, written after the main one, so whichever survives is
// current. A refused write (private mode, a full quota) is reported with the browser's reason
// and shown to the player by the page, and the store plays on from memory. A damaged copy
// moves aside to "<key>.damaged-<UTC time>", the newest few kept. The page's other tabs
// share the storage: the store hears of their writes through the browser's storage event.
class BrowserStorage final : public Storage {
public:
    explicit BrowserStorage(std::string name = "turnbuckle.prefs");
    ~BrowserStorage() override;

    BrowserStorage(const BrowserStorage&) = delete;
    BrowserStorage& operator=(const BrowserStorage&) = delete;

    Read read(Copy copy) override;
    bool replace(std::string_view bytes, bool keepPreviousAsBackup, std::string& error) override;
    bool setAside(Copy copy, std::string& where, std::string& error) override;
    std::string describe() const override;
    bool watch(std::function<void()> changedElsewhere) override;
    void recovered(bool fromBackup) override;

private:
    std::string keyOf(Copy copy) const;

    std::string name_;
    std::function<void()> changedElsewhere_;
};

} // namespace tb::web
