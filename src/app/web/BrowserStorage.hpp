#pragma once

#include "platform/services/Storage.hpp"

#include <string>

namespace tb::web {

// The store's bytes in the page's local storage, under "<name>" and "<name>.bak" (one
// character a byte). A write is kept by the browser once setItem returns; a refused one
// (private mode, a full quota) is reported with the browser's reason, and the store plays on
// from memory.
class BrowserStorage final : public Storage {
public:
    explicit BrowserStorage(std::string name = "turnbuckle.prefs");

    Read read(Copy copy) override;
    bool replace(std::string_view bytes, bool keepPreviousAsBackup, std::string& error) override;
    bool setAside(Copy copy, std::string& where, std::string& error) override;
    std::string describe() const override;

private:
    std::string keyOf(Copy copy) const;

    std::string name_;
};

} // namespace tb::web
