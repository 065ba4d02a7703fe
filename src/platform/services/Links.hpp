#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace tb {

class Log;

// True for an address the game may hand to a browser: "http://" or "https://" (scheme in
// any case), a host name, IPv4 or bracketed IPv6 address, an optional port 1..65535, then
// an optional path, query and fragment. Only printable ASCII without spaces is allowed
// (other characters must be percent-encoded); no user name in the address, no leading '-'.
bool isOpenableAddress(std::string_view address);
// isOpenableAddress, with the one warning a refused address gets; what every Links checks first.
bool acceptAddress(Log& log, std::string_view address);

// Opens outside addresses (store pages, privacy policy, share page).
class Links {
public:
    virtual ~Links();
    // False when the address is refused (with a warning) or could not be handed over.
    virtual bool open(std::string_view address) = 0;
};

// The desktop's browser, through xdg-open started without a shell. The call returns at once;
// finished openers are reaped on later calls and when this object goes away, so none is left
// waiting as a zombie for long and the game never blocks on one.
class SystemLinks final : public Links {
public:
    explicit SystemLinks(Log& log, std::string opener = "xdg-open");
    ~SystemLinks() override;
    SystemLinks(const SystemLinks&) = delete;
    SystemLinks& operator=(const SystemLinks&) = delete;

    bool open(std::string_view address) override;

    // Collects openers that have finished; never waits.
    void reap();
    std::size_t openersRunning() const { return running_.size(); }

private:
    Log& log_;
    std::string opener_;
    std::vector<pid_t> running_;
};

// Records the addresses it would open, refusing the same ones as SystemLinks.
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
