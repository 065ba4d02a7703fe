#include "app/web/BrowserLinks.hpp"

#include <emscripten/emscripten.h>

#include <string>

namespace {

// 1 when the browser took the address (a blocked pop-up gives null).
EM_JS(int, tb_open_tab, (const char* address), {
    const opened = window.open(UTF8ToString(address), "_blank", "noopener");
    return opened === null ? 0 : 1;
});

// 1 when the browser has a share sheet and was handed the address (the player may still
// close it); 0 when it has none.
EM_JS(int, tb_share, (const char* address), {
    const url = new URL(UTF8ToString(address), location.href).href;
    const data = { title: "Turnbuckle", text: "Step into the ring with me in Turnbuckle!", url };
    if (!navigator.share || (navigator.canShare && !navigator.canShare(data)))
        return 0;
    navigator.share(data).catch(() => {}); // closed or refused: nothing more to do
    return 1;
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

bool BrowserLinks::share(std::string_view address)
{
    if (!admits(log_, address))
        return false;
    return tb_share(std::string(address).c_str()) != 0 || open(address);
}

bool BrowserNetwork::reachable() const { return tb_online() != 0; }

} // namespace tb::web
