#pragma once

#include "autoplay/Bot.hpp"
#include "autoplay/InputPort.hpp"
#include "platform/World.hpp"
#include "render/FrameStep.hpp"
#include "render/Renderer.hpp"

#include <emscripten/html5.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tb::web {

// The game in a browser page: a WebGL2 context on the page's canvas, one frame of the game
// per animation frame, the page's touches, mouse and keys reported to the engine's input,
// the mixer's sound queued to Web Audio, the store in browser storage.
class Browser {
public:
    Browser() = default;
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    // False, with the reason, when the page gives no WebGL2 context or the shaders fail.
    bool open(std::string& error);
    void start();

    // The page's back button: the game's back key.
    void back();
    // The read-only hook of the page, as JSON.
    const std::string& hook();
    // The frames so far, the seconds spent ticking and drawing them, the seconds of play they
    // stood for (each frame's real time, as the world clamps it), and the wasm memory's size in
    // bytes (it only grows, so this is its peak), as JSON for a measuring page.
    const std::string& frameTimes();

private:
    static EM_BOOL onFrame(double millis, void* self);
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);

    void frame(double millis);
    void pumpAudio();
    glm::ivec2 drawable() const;
    float pixelsPerCss() const;
    glm::vec2 toPixels(double cssX, double cssY) const;

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<World> world_;
    std::unique_ptr<FrameStep> frameStep_;
    std::unique_ptr<autoplay::InputPort> botPort_;
    std::unique_ptr<autoplay::Bot> bot_; // the built-in player, with ?autoplay
    std::map<long, int> fingers_;        // the page's touch identifiers to the game's touch ids
    int nextFinger_ = 1;
    std::optional<double> lastMillis_;   // none after a hidden spell: the next frame counts as new
    bool firstFrameTold_ = false;
    std::vector<float> mixBuffer_;
    long frames_ = 0;
    double tickSeconds_ = 0, drawSeconds_ = 0;
    std::string hook_; // the last JSON handed to the page
};

} // namespace tb::web
