#include "app/web/Browser.hpp"

#include "app/web/BrowserLinks.hpp"
#include "app/web/BrowserStorage.hpp"
#include "app/web/BrowserVibration.hpp"
#include "autoplay/PageHook.hpp"
#include "content/Build.hpp"
#include "platform/services/Preferences.hpp"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kCanvas = "#canvas";
// Frames must come more often than this or the queue runs dry; a larger value would make new
// sounds start later.
constexpr double kAudioAheadSeconds = 0.1; // sound kept queued ahead of the speakers
constexpr int kChannels = 2;

// Seconds of sound queued ahead of the speakers, or -1 while the page has no running sound
// (before the first tap, or while the tab is hidden).
EM_JS(double, tb_audio_ahead, (), {
    const audio = Module.tbAudio;
    if (!audio || audio.state !== "running")
        return -1;
    Module.tbAudioNext = Math.max(Module.tbAudioNext || 0, audio.currentTime);
    return Module.tbAudioNext - audio.currentTime;
});
EM_JS(int, tb_audio_rate, (), { return Module.tbAudio ? Module.tbAudio.sampleRate : 48000; });
// Plays `frames` interleaved stereo samples right after what is queued already.
EM_JS(void, tb_audio_queue, (const float* samples, int frames), {
    const audio = Module.tbAudio;
    const buffer = audio.createBuffer(2, frames, audio.sampleRate);
    const left = buffer.getChannelData(0), right = buffer.getChannelData(1);
    const at = samples >> 2;
    for (let i = 0; i < frames; ++i) {
        left[i] = HEAPF32[at + 2 * i];
        right[i] = HEAPF32[at + 2 * i + 1];
    }
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    source.start(Module.tbAudioNext);
    Module.tbAudioNext += frames / audio.sampleRate;
});
EM_JS(int, tb_page_autoplay, (), { return new URLSearchParams(location.search).has("autoplay") ? 1 : 0; });
// The page's safe-area insets in drawable pixels: left, right, top, bottom.
EM_JS(double, tb_page_safe_area, (int side), {
    const insets = window.turnbuckle && window.turnbuckle.safeArea;
    return insets ? insets[side] : 0;
});
EM_JS(void, tb_page_first_frame, (), {
    if (Module.onFirstFrame)
        Module.onFirstFrame();
});
// The page is taller than wide: it covers the game with its "turn your phone" screen.
EM_JS(int, tb_page_portrait, (), { return window.turnbuckle && window.turnbuckle.portrait ? 1 : 0; });
// The game quit (EXIT, then YES): the page leaves to its goodbye page.
EM_JS(void, tb_page_quit, (), {
    if (Module.onQuit)
        Module.onQuit();
});
EM_JS(void, tb_page_log, (int level, const char* text), {
    const line = UTF8ToString(text);
    (level ? console.warn : console.log)("turnbuckle: " + line);
});

// The page's key codes (where the key sits, whatever the keyboard's language) as the engine's
// keys: every one the game can tell apart, so any of them can be bound to a fight action.
std::optional<tb::Key> keyOf(const char* code)
{
    using tb::Key;
    // Both Enter keys give the same Key. A code that is not listed gives nullopt, and onKey then
    // leaves the event to the browser.
    static const std::pair<const char*, Key> kKeys[] = {
        {"Escape", Key::Escape},       {"ArrowLeft", Key::Left},        {"ArrowRight", Key::Right},
        {"ArrowUp", Key::Up},          {"ArrowDown", Key::Down},        {"KeyA", Key::A},
        {"KeyB", Key::B},              {"KeyC", Key::C},                {"KeyD", Key::D},
        {"KeyE", Key::E},              {"KeyF", Key::F},                {"KeyG", Key::G},
        {"KeyH", Key::H},              {"KeyI", Key::I},                {"KeyJ", Key::J},
        {"KeyK", Key::K},              {"KeyL", Key::L},                {"KeyM", Key::M},
        {"KeyN", Key::N},              {"KeyO", Key::O},                {"KeyP", Key::P},
        {"KeyQ", Key::Q},              {"KeyR", Key::R},                {"KeyS", Key::S},
        {"KeyT", Key::T},              {"KeyU", Key::U},                {"KeyV", Key::V},
        {"KeyW", Key::W},              {"KeyX", Key::X},                {"KeyY", Key::Y},
        {"KeyZ", Key::Z},              {"Digit0", Key::Digit0},         {"Digit1", Key::Digit1},
        {"Digit2", Key::Digit2},       {"Digit3", Key::Digit3},         {"Digit4", Key::Digit4},
        {"Digit5", Key::Digit5},       {"Digit6", Key::Digit6},         {"Digit7", Key::Digit7},
        {"Digit8", Key::Digit8},       {"Digit9", Key::Digit9},         {"Space", Key::Space},
        {"Enter", Key::Enter},         {"NumpadEnter", Key::Enter},     {"Tab", Key::Tab},
        {"Backspace", Key::Backspace}, {"Insert", Key::Insert},         {"Delete", Key::Delete},
        {"Home", Key::Home},           {"End", Key::End},               {"PageUp", Key::PageUp},
        {"PageDown", Key::PageDown},   {"ShiftLeft", Key::LeftShift},   {"ShiftRight", Key::RightShift},
        {"ControlLeft", Key::LeftControl}, {"ControlRight", Key::RightControl}, {"AltLeft", Key::LeftAlt},
        {"AltRight", Key::RightAlt},   {"Minus", Key::Minus},           {"Equal", Key::Equals},
        {"BracketLeft", Key::LeftBracket}, {"BracketRight", Key::RightBracket}, {"Backslash", Key::Backslash},
        {"Semicolon", Key::Semicolon}, {"Quote", Key::Quote},           {"Comma", Key::Comma},
        {"Period", Key::Period},       {"Slash", Key::Slash},           {"Backquote", Key::Backquote},
        {"F1", Key::F1},               {"F2", Key::F2},                 {"F3", Key::F3},
        {"F4", Key::F4},               {"F5", Key::F5},                 {"F6", Key::F6},
        {"F7", Key::F7},               {"F8", Key::F8},                 {"F9", Key::F9},
        {"F10", Key::F10},             {"F11", Key::F11},               {"F12", Key::F12},
        {"Numpad0", Key::Numpad0},     {"Numpad1", Key::Numpad1},       {"Numpad2", Key::Numpad2},
        {"Numpad3", Key::Numpad3},     {"Numpad4", Key::Numpad4},       {"Numpad5", Key::Numpad5},
        {"Numpad6", Key::Numpad6},     {"Numpad7", Key::Numpad7},       {"Numpad8", Key::Numpad8},
        {"Numpad9", Key::Numpad9},     {"NumpadAdd", Key::NumpadPlus},  {"NumpadSubtract", Key::NumpadMinus},
        {"NumpadMultiply", Key::NumpadMultiply}, {"NumpadDivide", Key::NumpadDivide},
        {"NumpadDecimal", Key::NumpadPeriod},
    };
    for (const auto& [name, key] : kKeys)
        if (std::strcmp(code, name) == 0)
            return key;
    return std::nullopt;
}

// The standard gamepad's buttons, in the browser's order, as the engine's keys (Back is the
// back key, the pad's home button is the browser's).
constexpr std::array<std::optional<tb::Key>, 16> kPadButtons{
    tb::Key::PadA,          tb::Key::PadB,          tb::Key::PadX,           tb::Key::PadY,
    tb::Key::PadLeftShoulder, tb::Key::PadRightShoulder, tb::Key::PadLeftTrigger, tb::Key::PadRightTrigger,
    tb::Key::Escape,        tb::Key::PadStart,      tb::Key::PadLeftStick,   tb::Key::PadRightStick,
    tb::Key::PadUp,         tb::Key::PadDown,       tb::Key::PadLeft,        tb::Key::PadRight,
};
constexpr float kStickDeadZone = 0.2f; // of the stick's full travel

// Keys the browser keeps acting on while the game hears them too: its function keys (reload,
// full screen, its tools) and the modifiers of its shortcuts.
bool browserKeepsKey(tb::Key key)
{
    using tb::Key;
    switch (key) {
    case Key::F1: case Key::F2: case Key::F3: case Key::F4: case Key::F5: case Key::F6:
    case Key::F7: case Key::F8: case Key::F9: case Key::F10: case Key::F11: case Key::F12:
    case Key::LeftShift: case Key::RightShift: case Key::LeftControl: case Key::RightControl:
    case Key::LeftAlt: case Key::RightAlt: return true;
    default: return false;
    }
}

} // namespace

namespace tb::web {

bool Browser::open(std::string& error)
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // Without alpha the canvas is opaque, so alpha values the game leaves in the frame cannot let
    // the page show through.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    context_ = emscripten_webgl_create_context(kCanvas, &attributes);
    // A valid handle is positive; zero and negative values report failure.
    if (context_ <= 0) {
        error = "this browser gives no WebGL2 context";
        return false;
    }
    // GL calls go to the current context, so this has to come before the Renderer is made.
    emscripten_webgl_make_context_current(context_);
    renderer_ = std::make_unique<Renderer>();
    if (!renderer_->ok()) {
        error = "the renderer: " + renderer_->error();
        return false;
    }

    world_ = std::make_unique<World>();
    // Made from the world and the renderer, so it comes after both; Browser also declares it after
    // them, which destroys it before them.
    frameStep_ = std::make_unique<FrameStep>(*world_, *renderer_);
    World& w = *world_;
    // Set before the services and the build, so that warnings from their setup reach the page's
    // console. Info lines are dropped, and a level other than Info or Warning is shown as a
    // content error.
    w.log().setSink([](const Log::Line& line) {
        if (line.level != Log::Level::Info)
            tb_page_log(1, (std::string(line.level == Log::Level::Warning ? "warning: " : "content error: ") + line.text).c_str());
    });
    w.setPreferences(std::make_unique<Preferences>(w.log(), std::make_unique<BrowserStorage>()));
    w.setLinks(std::make_unique<BrowserLinks>(w.log()));
    w.setNetwork(std::make_unique<BrowserNetwork>());
    w.setHaptics(std::make_unique<BrowserVibration>());
    w.input().setScreenSize(drawable());
    w.input().setTouchScreen(true);
    w.audio().setPulledByOutput(true);
    addBuild(w);
    // The bot gets the same Input object that the page's events go to, and its lines go to the
    // console as plain messages.
    if (tb_page_autoplay()) {
        botPort_ = std::make_unique<autoplay::InputPort>(w.input());
        autoplay::Bot::Goal goal;
        goal.mobile = true;
        bot_ = std::make_unique<autoplay::Bot>(w, *botPort_, goal, 1, [](const std::string& text) {
            tb_page_log(0, ("autoplay: " + text).c_str());
        });
    }

    // Registered after the last step that can fail, so a failed open() leaves no callback holding
    // this object.
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, onMouse);
    // Release and movement are heard on the whole window: a drag that leaves the canvas is still
    // followed, and its release is not lost. A press counts only on the canvas.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
    return true;
}

void Browser::start()
{
    world_->loadScene(scenes::SplashBuildIndex);
    // This returns at once; the browser calls onFrame later, again and again for as long as it
    // returns true.
    emscripten_request_animation_frame_loop(onFrame, this);
}

void Browser::back()
{
    // Press and release are reported together, as the page's button sends no separate release and
    // Escape must not stay held.
    world_->input().pressKey(Key::Escape);
    world_->input().releaseKey(Key::Escape);
}

const std::string& Browser::hook()
{
    // The hook gets CSS pixels per drawable pixel, the inverse of pixelsPerCss(): 0.5 on a screen
    // with two pixels to each CSS pixel. The returned reference shows this text until the next
    // hook() or frameTimes(), which share hook_.
    hook_ = autoplay::pageHookJson(*world_, 1.0f / pixelsPerCss());
    return hook_;
}

const std::string& Browser::frameTimes()
{
    // Wasm memory is counted in pages of 65536 bytes, so 256 pages are 16777216 bytes.
    const unsigned long memory = static_cast<unsigned long>(__builtin_wasm_memory_size(0)) * 65536ul;
    // All values are numbers, so nothing needs escaping. The seconds carry six decimals, as
    // std::to_string writes them.
    hook_ = "{\"frames\":" + std::to_string(frames_) + ",\"tickSeconds\":" + std::to_string(tickSeconds_) +
            ",\"drawSeconds\":" + std::to_string(drawSeconds_) + ",\"playedSeconds\":" +
            std::to_string(world_->time().realTime()) + ",\"memoryBytes\":" + std::to_string(memory) + "}";
    return hook_;
}

glm::ivec2 Browser::drawable() const
{
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    // Neither side goes below 1, even when the canvas is collapsed or its size cannot be had, so
    // callers can divide by it.
    return {std::max(w, 1), std::max(h, 1)};
}

float Browser::pixelsPerCss() const
{
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    // One scale, taken from the widths, serves both directions: 1170 drawable pixels over 390 CSS
    // pixels give 3. A canvas with no CSS width gives 1 instead of a division by zero.
    return cssWidth > 0 ? static_cast<float>(drawable().x / cssWidth) : 1.0f;
}

// CSS pixels from the canvas's top-left corner to drawable pixels with the origin bottom-left.
glm::vec2 Browser::toPixels(double cssX, double cssY) const
{
    const float scale = pixelsPerCss();
    // With a drawable height of 800 and a scale of 2, the CSS point (10, 30) becomes (20, 740).
    return {static_cast<float>(cssX) * scale, static_cast<float>(drawable().y) - static_cast<float>(cssY) * scale};
}

EM_BOOL Browser::onFrame(double millis, void* self)
{
    Browser& b = *static_cast<Browser*>(self);
    b.frame(millis);
    if (!b.world_->quitRequested())
        return EM_TRUE;
    tb_page_quit(); // no more frames
    return EM_FALSE;
}

void Browser::frame(double millis)
{
    // The first frame, and the first after a hidden spell, counts as one frame of a 60 Hz screen.
    const double dt = lastMillis_ ? (millis - *lastMillis_) / 1000.0 : 1.0 / 60.0;
    lastMillis_ = millis;
    world_->input().setSafeArea({static_cast<float>(tb_page_safe_area(0)), static_cast<float>(tb_page_safe_area(1)),
                                 static_cast<float>(tb_page_safe_area(2)), static_cast<float>(tb_page_safe_area(3))});
    readGamepads();
    // Turned to portrait, the game is out of sight behind the page's turn screen: a fight
    // pauses as in a hidden tab (and one that begins meanwhile pauses at once), so turning
    // back shows the pause panel.
    if (tb_page_portrait())
        world_->input().reportOutOfSight();
    if (bot_ && world_->scene().name() == scenes::GamePlay)
        bot_->beforeTick();
    const FrameStep::Times times = frameStep_->step(dt, drawable());
    ++frames_;
    tickSeconds_ += times.tickSeconds;
    drawSeconds_ += times.drawSeconds;
    pumpAudio();
    if (!firstFrameTold_) {
        firstFrameTold_ = true;
        tb_page_first_frame();
    }
}

// The page's gamepads, polled once a frame: the buttons as keys of their own, the left stick
// as the walk axes. Pads the browser maps its own way are left out.
void Browser::readGamepads()
{
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS)
        return;
    std::array<bool, kPadButtons.size()> held{};
    glm::vec2 stick{0.0f};
    for (int i = 0; i < emscripten_get_num_gamepads(); ++i) {
        EmscriptenGamepadEvent pad;
        if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected ||
            std::strcmp(pad.mapping, "standard") != 0)
            continue;
        for (int b = 0; b < pad.numButtons && b < static_cast<int>(held.size()); ++b)
            held[static_cast<std::size_t>(b)] = held[static_cast<std::size_t>(b)] || pad.digitalButton[b];
        for (int axis = 0; axis < 2 && axis < pad.numAxes; ++axis) {
            const float v = static_cast<float>(pad.axis[axis]);
            if (std::abs(v) >= kStickDeadZone && std::abs(v) > std::abs(stick[axis]))
                stick[axis] = v;
        }
    }
    Input& in = world_->input();
    for (std::size_t b = 0; b < held.size(); ++b) {
        if (held[b] == padHeld_[b] || !kPadButtons[b])
            continue;
        held[b] ? in.pressKey(*kPadButtons[b]) : in.releaseKey(*kPadButtons[b]);
    }
    padHeld_ = held;
    if (stick != padStick_) {
        in.setAxis("Horizontal", stick.x);
        in.setAxis("Vertical", -stick.y); // the stick's y grows downwards
        padStick_ = stick;
    }
}

void Browser::pumpAudio()
{
    const double ahead = tb_audio_ahead();
    // Nothing is mixed while the page has no running sound (-1) or enough is queued already.
    if (ahead < 0.0 || ahead >= kAudioAheadSeconds)
        return;
    const int rate = tb_audio_rate();
    // Fills just the gap up to the target: at 48000 Hz an empty queue asks for 4800 frames, and
    // one holding 0.05 seconds asks for 2400.
    const int frames = static_cast<int>((kAudioAheadSeconds - ahead) * rate);
    // A gap shorter than one sample rounds down to zero, and Web Audio refuses to create an empty
    // buffer.
    if (frames <= 0)
        return;
    // Two floats go to each frame, so 4800 frames need 9600; the buffer starts out silent.
    mixBuffer_.assign(static_cast<std::size_t>(frames) * kChannels, 0.0f);
    world_->audio().mix(mixBuffer_.data(), frames, rate, kChannels);
    // The script copies the samples into a buffer of its own, so mixBuffer_ is free for the next
    // frame.
    tb_audio_queue(mixBuffer_.data(), frames);
}

EM_BOOL Browser::onTouch(int type, const EmscriptenTouchEvent* e, void* self)
{
    Browser& b = *static_cast<Browser*>(self);
    Input& in = b.world_->input();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists fingers that merely rest on the screen; isChanged marks those it is
        // about.
        if (!t.isChanged)
            continue;
        const glm::vec2 p = b.toPixels(t.targetX, t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // A browser may give a later finger an identifier it used before, so each touch gets a
            // new number from our own counter.
            const int id = b.nextFinger_++;
            b.fingers_[t.identifier] = id;
            in.touchDown(id, p);
            continue;
        }
        const auto it = b.fingers_.find(t.identifier);
        // A finger whose start did not reach the canvas has no number here and is passed over.
        if (it == b.fingers_.end())
            continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            in.touchMove(it->second, p);
            continue;
        }
        // What remains besides the end is touchcancel: the browser broke the touch off, and the
        // game hears of a cancel instead of a lift.
        if (type == EMSCRIPTEN_EVENT_TOUCHEND)
            in.touchUp(it->second, p);
        else
            in.touchCancel(it->second);
        // Forgotten after an end or a cancel, so the map does not keep fingers that are gone.
        b.fingers_.erase(it);
    }
    return EM_TRUE; // no scrolling, zooming or copied mouse events
}

EM_BOOL Browser::onMouse(int type, const EmscriptenMouseEvent* e, void* self)
{
    Browser& b = *static_cast<Browser*>(self);
    Input& in = b.world_->input();
    const glm::vec2 p = b.toPixels(e->targetX, e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        in.moveMouse(p);
        return EM_FALSE;
    }
    // Button 0 is the main one; the others do nothing in the game. Moves are handled before this
    // check, because their button field tells of no press.
    if (e->button != 0)
        return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
        in.pressMouse(p);
    else
        in.releaseMouse(p);
    return EM_FALSE;
}

EM_BOOL Browser::onKey(int type, const EmscriptenKeyboardEvent* e, void* self)
{
    Browser& b = *static_cast<Browser*>(self);
    const std::optional<Key> key = keyOf(e->code);
    if (!key)
        return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        // A held key sends keydown again and again, and only the first is a press. Repeats still
        // reach the return below, so the browser does not act on them either.
        if (!e->repeat)
            b.world_->input().pressKey(*key);
    } else {
        b.world_->input().releaseKey(*key);
    }
    // Returning true stops the browser's own action, such as scrolling on Space. With Ctrl, Alt or
    // Meta held the browser keeps its shortcut, though the game has already been told of the key.
    const bool shortcut = e->ctrlKey || e->altKey || e->metaKey;
    return shortcut || browserKeepsKey(*key) ? EM_FALSE : EM_TRUE;
}

// A hidden tab draws no frames: the game hears of it (a fight pauses), and the first frame
// back starts the clock afresh, so no game time piles up.
EM_BOOL Browser::onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self)
{
    Browser& b = *static_cast<Browser*>(self);
    if (e->hidden) {
        b.world_->input().reportOutOfSight();
        // Without this, a tab hidden for 30 seconds would come back with a dt of 30.
        b.lastMillis_.reset();
    }
    return EM_FALSE;
}

} // namespace tb::web
