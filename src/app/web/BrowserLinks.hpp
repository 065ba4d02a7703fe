#pragma once

#include "platform/services/Links.hpp"
#include "platform/services/Network.hpp"

namespace tb {
class Log;
}

namespace tb::web {

// Addresses in a new tab with no opener (the game's own pages beside the page); only what
// isOpenableAddress accepts is handed to the browser. SHARE goes to the browser's share sheet
// (the Web Share API) where it has one.
class BrowserLinks final : public Links {
public:
    explicit BrowserLinks(Log& log) : log_(log) {}
    bool open(std::string_view address) override;
    bool share(std::string_view address) override;

private:
    Log& log_;
};

// The browser's own idea of being online (navigator.onLine), asked afresh every time.
class BrowserNetwork final : public Network {
public:
    bool reachable() const override;
};

} // namespace tb::web
