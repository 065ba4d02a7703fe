/*
 * Translates each SDL event into calls on the engine's Input; keys and buttons that keyOf does not
 * map are dropped. pads_ and fingers_ keep what later events need: the open handles by instance
 * id, and the engine's id of each finger still down. The two axes and the trigger state are shared
 * by all pads, so the latest event wins and removing one pad resets them for the others too.
 */
#include "app/desktop/DeviceInput.hpp"

#include "app/desktop/SdlKeys.hpp"
#include "app/desktop/Window.hpp"
#include "platform/input/Input.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tb::desktop {
namespace {

constexpr float kStickDeadZone = 0.2f; // of the stick's full travel

} // namespace

DeviceInput::~DeviceInput()
{
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
}

bool DeviceInput::touchScreen(const Options& options)
{
    // An explicit choice on the command line wins over both the built-in player and the hardware.
    if (options.controls)
        return *options.controls == Controls::Touch;
    return options.builtInPlayer() || SDL_GetNumTouchDevices() > 0;
}

void DeviceInput::handle(const SDL_Event& e, Input& in, const Window& window)
{
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat is dropped so that one physical press reaches the game as one pressKey.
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
        // SDL gives fingers as fractions with y growing downwards; the game's pixels grow upwards.
        // On a 1920x1080 drawable, (0.25, 0.25) becomes (480, 810).
        const glm::vec2 p{e.tfinger.x * static_cast<float>(d.x), (1.0f - e.tfinger.y) * static_cast<float>(d.y)};
        if (e.type == SDL_FINGERDOWN) {
            // Ids count up and are not reused, so a new finger is not taken for a lifted one even
            // when SDL repeats a fingerId.
            const int id = nextFinger_++;
            fingers_[e.tfinger.fingerId] = id;
            in.touchDown(id, p);
            break;
        }
        auto it = fingers_.find(e.tfinger.fingerId);
        // A finger whose press was not seen has no id, so its moves and lift are ignored.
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
            // SDL reports an added pad by device index but a removed one by instance id, so the
            // map is keyed by the latter.
            pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            std::fprintf(stderr, "turnbuckle-desktop: gamepad %s\n", SDL_GameControllerName(pad));
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = pads_.find(e.cdevice.which);
        if (it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            // A pad pulled out in mid-push may send no centring event; without this reset the walk
            // would go on.
            in.setAxis("Horizontal", 0.0f);
            in.setAxis("Vertical", 0.0f);
            for (Key trigger : {Key::PadLeftTrigger, Key::PadRightTrigger})
                in.releaseKey(trigger);
            triggersHeld_ = {};
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        float v = static_cast<float>(e.caxis.value) / 32767.0f;
        // The raw range is lopsided: -32768 / 32767 falls just below -1.
        v = std::clamp(v, -1.0f, 1.0f);
        if (auto trigger = triggerKeyOf(static_cast<SDL_GameControllerAxis>(e.caxis.axis))) {
            bool& held = triggersHeld_[*trigger == Key::PadLeftTrigger ? 0 : 1];
            // Only crossing the threshold acts, so the many motion events of one pull make a
            // single press.
            if (held != (v >= kTriggerPressed)) {
                held = !held;
                held ? in.pressKey(*trigger) : in.releaseKey(*trigger);
            }
            break;
        }
        // The rest of the travel is not rescaled: 0.19 becomes 0, while 0.21 stays 0.21.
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
