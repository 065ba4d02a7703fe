#include "app/desktop/DeviceInput.hpp"

#include "app/desktop/Window.hpp"
#include "platform/input/Input.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

namespace tb::desktop {
namespace {

constexpr float kStickDeadZone = 0.2f; // of the stick's full travel

// The keyboard's keys the game reads; the first key of each game key is the one the built-in
// player types.
constexpr std::pair<SDL_Keycode, Key> kKeys[] = {
    {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}, {SDLK_LEFT, Key::Left},   {SDLK_RIGHT, Key::Right},
    {SDLK_UP, Key::Up},         {SDLK_DOWN, Key::Down},      {SDLK_w, Key::W},         {SDLK_a, Key::A},
    {SDLK_s, Key::S},           {SDLK_d, Key::D},            {SDLK_j, Key::J},         {SDLK_k, Key::K},
    {SDLK_l, Key::L},           {SDLK_SPACE, Key::Space},    {SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter},
    {SDLK_u, Key::U},           {SDLK_o, Key::O},            {SDLK_h, Key::H},         {SDLK_t, Key::T},
    {SDLK_p, Key::P},           {SDLK_F3, Key::F3},          {SDLK_F11, Key::F11},
};

std::optional<Key> keyOf(SDL_Keycode k)
{
    for (const auto& [code, key] : kKeys)
        if (code == k)
            return key;
    return std::nullopt;
}

std::optional<Key> keyOf(SDL_GameControllerButton b)
{
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return Key::J; // punch
    case SDL_CONTROLLER_BUTTON_B: return Key::K; // kick
    case SDL_CONTROLLER_BUTTON_X: return Key::L;     // block
    case SDL_CONTROLLER_BUTTON_Y: return Key::Space; // dodge
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::U;  // combo
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::O; // throw
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return Key::H;    // hammer
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return Key::T;     // partner
    case SDL_CONTROLLER_BUTTON_START: return Key::P;         // pause
    case SDL_CONTROLLER_BUTTON_BACK: return Key::Escape;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
    default: return std::nullopt;
    }
}

} // namespace

DeviceInput::~DeviceInput()
{
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
}

SDL_Keycode DeviceInput::keycodeOf(Key key)
{
    for (const auto& [code, k] : kKeys)
        if (k == key)
            return code;
    return SDLK_UNKNOWN;
}

bool DeviceInput::touchScreen(const Options& options)
{
    if (options.controls)
        return *options.controls == Controls::Touch;
    return options.builtInPlayer() || SDL_GetNumTouchDevices() > 0;
}

void DeviceInput::handle(const SDL_Event& e, Input& in, const Window& window)
{
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat)
            break;
        const bool down = e.type == SDL_KEYDOWN;
        if (auto k = keyOf(e.key.keysym.sym))
            down ? in.pressKey(*k) : in.releaseKey(*k);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // A touch screen's fingers come as touch events; SDL's copies of them as a mouse are dropped.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
            break;
        if (e.type == SDL_MOUSEBUTTONDOWN)
            in.pressMouse(window.toPixels(e.button.x, e.button.y));
        else
            in.releaseMouse(window.toPixels(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID)
            break;
        in.moveMouse(window.toPixels(e.motion.x, e.motion.y));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const glm::ivec2 d = window.drawable();
        const glm::vec2 p{e.tfinger.x * static_cast<float>(d.x), (1.0f - e.tfinger.y) * static_cast<float>(d.y)};
        if (e.type == SDL_FINGERDOWN) {
            const int id = nextFinger_++;
            fingers_[e.tfinger.fingerId] = id;
            in.touchDown(id, p);
            break;
        }
        auto it = fingers_.find(e.tfinger.fingerId);
        if (it == fingers_.end())
            break;
        if (e.type == SDL_FINGERMOTION) {
            in.touchMove(it->second, p);
        } else {
            in.touchUp(it->second, p);
            fingers_.erase(it);
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            std::fprintf(stderr, "turnbuckle-desktop: gamepad %s\n", SDL_GameControllerName(pad));
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = pads_.find(e.cdevice.which);
        if (it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            in.setAxis("Horizontal", 0.0f);
            in.setAxis("Vertical", 0.0f);
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        float v = static_cast<float>(e.caxis.value) / 32767.0f;
        v = std::clamp(v, -1.0f, 1.0f);
        if (std::abs(v) < kStickDeadZone)
            v = 0.0f;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            in.setAxis("Horizontal", v);
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            in.setAxis("Vertical", -v); // the stick's y grows downwards
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (auto k = keyOf(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
            e.type == SDL_CONTROLLERBUTTONDOWN ? in.pressKey(*k) : in.releaseKey(*k);
        break;
    default: break;
    }
}

} // namespace tb::desktop
