#include "app/web/BrowserLinks.hpp"

#include <emscripten/emscripten.h>

#include <string>

namespace {

// 1 when the browser took the address (a blocked pop-up gives null).
EM_JS(int, tb_open_tab, (const char* address), {
    const opened = window.open(UTF8ToString(address), "_blank", "noopener");
    return opened === null ? 0 : 1;
});

EM_JS(int, tb_online, (), { return navigator.onLine ? 1 : 0; });

} // namespace

namespace tb::web {

bool BrowserLinks::open(std::string_view address)
{
    if (!admits(log_, address))
        return false;
    // With "noopener" the browser answers null even when the tab opened, so only a refused
    // address counts as a failure here.
    tb_open_tab(std::string(address).c_str());
    return true;
}

bool BrowserNetwork::reachable() const { return tb_online() != 0; }

} // namespace tb::web
