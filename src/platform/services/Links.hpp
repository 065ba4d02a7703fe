#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tb {

class Log;

// True for an address the game may hand to a browser: "http://" or "https://" (scheme in
// any case), a host name, IPv4 or bracketed IPv6 address, an optional port 1..65535, then
// an optional path, query and fragment. Only printable ASCII without spaces is allowed
// (other characters must be percent-encoded); no user name in the address, no leading '-'.
bool isOpenableAddress(std::string_view address);

// Opens outside addresses (store pages, privacy policy, share page).
class Links {
public:
    virtual ~Links();
    // False when the address is refused (with a warning) or could not be handed over.
    virtual bool open(std::string_view address) = 0;

protected:
    // Whether `address` may be opened (isOpenableAddress); a refused one is logged as a warning.
    static bool admits(Log& log, std::string_view address);
};

// Records the addresses it would open, refusing the same ones as every other Links.
class RecordingLinks final : public Links {
public:
    explicit RecordingLinks(Log& log) : log_(log) {}
    bool open(std::string_view address) override;
    const std::vector<std::string>& opened() const { return opened_; }

private:
    Log& log_;
    std::vector<std::string> opened_;
};

} // namespace tb
