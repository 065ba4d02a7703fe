#pragma once

#include "platform/services/Links.hpp"
#include "platform/services/Network.hpp"

namespace tb {
class Log;
}

namespace tb::web {

// Outside addresses in a new tab with no opener; only what isOpenableAddress accepts
// (http and https) is handed to the browser.
class BrowserLinks final : public Links {
public:
    explicit BrowserLinks(Log& log) : log_(log) {}
    bool open(std::string_view address) override;

private:
    Log& log_;
};

// The browser's own idea of being online (navigator.onLine), asked afresh every time.
class BrowserNetwork final : public Network {
public:
    bool reachable() const override;
};

} // namespace tb::web
