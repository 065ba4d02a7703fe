#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tb {

class Log;

// True for an address the game may hand to a browser: one of the game's own pages
// (isOwnPage), or "http://" or "https://" (scheme in any case), a host name, IPv4 or bracketed
// IPv6 address, an optional port 1..65535, then an optional path, query and fragment. Only
// printable ASCII without spaces is allowed (other characters must be percent-encoded); no
// user name in the address, no leading '-'.
bool isOpenableAddress(std::string_view address);

// True for a page shipped with the game (the privacy policy): a bare file name of letters,
// digits, '-' and '_' ending in ".html". Each front-end finds it beside the game: in the
// browser beside the page, on the desktop beside the program.
bool isOwnPage(std::string_view address);

// Opens outside addresses (store pages, privacy policy, share page).
class Links {
public:
    virtual ~Links();
    // False when the address is refused (with a warning) or could not be handed over.
    virtual bool open(std::string_view address) = 0;
    // Hands the game's address to the device's share sheet where it has one; elsewhere opens
    // it as open() does. False as for open().
    virtual bool share(std::string_view address) { return open(address); }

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
