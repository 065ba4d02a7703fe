// The web front-end's entry: the page calls main once its code is compiled; the game then
// runs from the browser's animation frames.

#include "app/web/Browser.hpp"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {
std::unique_ptr<tb::web::Browser> browser;
}

extern "C" {
// Called by the page.
EMSCRIPTEN_KEEPALIVE void tb_web_back()
{
    if (browser)
        browser->back();
}
EMSCRIPTEN_KEEPALIVE const char* tb_web_hook() { return browser ? browser->hook().c_str() : "null"; }
EMSCRIPTEN_KEEPALIVE const char* tb_web_frame_times() { return browser ? browser->frameTimes().c_str() : "null"; }
}

int main()
{
    browser = std::make_unique<tb::web::Browser>();
    std::string error;
    if (!browser->open(error)) {
        std::fprintf(stderr, "turnbuckle: %s\n", error.c_str());
        browser.reset();
        return 1;
    }
    browser->start();
    return 0;
}
