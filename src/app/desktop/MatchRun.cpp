/*
 * Lets the bot play a match through SDL's event queue and reports how it went. The bot's events
 * reach send(), which pushes keys and fingers straight to SDL but lines mouse events up in
 * pointerQueue_. Each frame flushPointer() lets some of those go, run() polls SDL's queue back
 * into the world's input, and the world ticks. What the bot sends passes through push(), which
 * counts it while fightInput_ is on; run() sets that flag after each tick.
 */
#include "app/desktop/MatchRun.hpp"

#include "app/desktop/DeviceInput.hpp"
#include "app/desktop/SdlKeys.hpp"
#include "app/desktop/Game.hpp"
#include "app/desktop/Window.hpp"
#include "autoplay/Account.hpp"
#include "autoplay/Bot.hpp"
#include "autoplay/GameView.hpp"
#include "autoplay/InputPort.hpp"
#include "content/Build.hpp"
#include "platform/World.hpp"

#include <cstdio>
#include <string>

namespace tb::desktop {
namespace {

using autoplay::InputEvent;

constexpr double kTickSeconds = 1.0 / 60.0;
// A match from the splash to its result takes the bot well under this, game seconds.
constexpr double kResultWithinSeconds = 900.0;
// One frame in this many is drawn, so the window lives without the software GL's cost of
// drawing every one.
constexpr std::uint64_t kDrawEvery = 15;
// The result panel shows this long, frames, before the run ends.
constexpr std::uint64_t kResultFrames = 30;
constexpr SDL_TouchID kTouchDevice = 1;

const char* kindName(InputKind kind)
{
    switch (kind) {
    case InputKind::Keyboard: return "keyboard";
    case InputKind::Mouse: return "mouse";
    case InputKind::Touch: return "touch screen";
    }
    return "?";
}

} // namespace

void MatchRun::push(SDL_Event e)
{
    // The flag was set at the end of the previous frame, so events sent just ahead of the tick
    // that rings the bell are not counted.
    if (fightInput_) {
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP)
            ++keyEvents_;
        else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION)
            ++mouseEvents_;
        else
            ++fingerEvents_;
    }
    SDL_PushEvent(&e);
}

void MatchRun::send(const InputEvent& e)
{
    switch (e.kind) {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp: {
        SDL_Event k{};
        k.type = e.kind == InputEvent::Kind::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
        k.key.state = e.kind == InputEvent::Kind::KeyDown ? SDL_PRESSED : SDL_RELEASED;
        k.key.keysym.sym = keycodeOf(e.key);
        k.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        push(k);
        return;
    }
    case InputEvent::Kind::MouseDown: pointer(SDL_MOUSEBUTTONDOWN, e.position); return;
    case InputEvent::Kind::MouseMove: pointer(SDL_MOUSEMOTION, e.position); return;
    case InputEvent::Kind::MouseUp: pointer(SDL_MOUSEBUTTONUP, e.position); return;
    default: break;
    }
    // The remaining kinds are touches, and the chosen input decides what they become.
    // parseOptions() fills options_.input for a match script, so it can be dereferenced here.
    if (*options_.input == InputKind::Touch)
        sendFinger(e);
    else
        sendToPointer(e);
}

void MatchRun::sendFinger(const InputEvent& e)
{
    SDL_Event f{};
    switch (e.kind) {
    case InputEvent::Kind::TouchDown: f.type = SDL_FINGERDOWN; break;
    case InputEvent::Kind::TouchMove: f.type = SDL_FINGERMOTION; break;
    default: f.type = SDL_FINGERUP; break; // a cancelled touch leaves the screen as well
    }
    const glm::vec2 d(window_.drawable());
    f.tfinger.touchId = kTouchDevice;
    f.tfinger.fingerId = e.id;
    f.tfinger.x = e.position.x / d.x;
    // SDL's finger positions run from 0 to 1 with y going down, while these pixels count y
    // upwards: y = 180 in a drawable 720 high becomes 0.75.
    f.tfinger.y = 1.0f - e.position.y / d.y;
    f.tfinger.pressure = 1.0f;
    push(f);
}

void MatchRun::sendToPointer(const InputEvent& e)
{
    switch (e.kind) {
    case InputEvent::Kind::TouchDown:
        // There is one mouse button, so the old finger's press has to end, at its last known
        // place, before the new one starts. The old finger stays in fingers_, which lets
        // flushPointer() give it the pointer back later.
        if (pointerOwner_ >= 0 && pointerOwner_ != e.id)
            pointer(SDL_MOUSEBUTTONUP, fingers_[pointerOwner_].at);
        fingers_[e.id] = Finger{e.position, e.position};
        pointerOwner_ = e.id;
        // The move goes first so that the pointer is already in place when the button goes down.
        pointer(SDL_MOUSEMOTION, e.position);
        pointer(SDL_MOUSEBUTTONDOWN, e.position);
        break;
    case InputEvent::Kind::TouchMove:
        // A finger without the pointer sends nothing, but its place is still recorded for the time
        // it takes the pointer back.
        if (auto it = fingers_.find(e.id); it != fingers_.end()) {
            it->second.at = e.position;
            if (pointerOwner_ == e.id)
                pointer(SDL_MOUSEMOTION, e.position);
        }
        break;
    default:
        // Only the owner's lift releases the button. Any other finger is just forgotten, so it can
        // no longer claim the pointer.
        if (pointerOwner_ == e.id) {
            pointer(SDL_MOUSEBUTTONUP, e.position);
            pointerOwner_ = -1;
        }
        fingers_.erase(e.id);
        break;
    }
}

void MatchRun::pointer(Uint32 type, glm::vec2 pixels)
{
    // SDL's mouse events are in window coordinates, which differ from drawable pixels on a
    // high-density display.
    const glm::ivec2 at = window_.toWindow(pixels);
    SDL_Event m{};
    m.type = type;
    if (type == SDL_MOUSEMOTION) {
        m.motion.x = at.x;
        m.motion.y = at.y;
    } else {
        m.button.button = SDL_BUTTON_LEFT;
        m.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        m.button.clicks = 1;
        m.button.x = at.x;
        m.button.y = at.y;
    }
    // Queued rather than pushed, because flushPointer() decides in which frame it goes out.
    pointerQueue_.push_back(m);
}

void MatchRun::flushPointer()
{
    // Waiting for an empty queue means the last owner's release has gone out in an earlier frame.
    // With several fingers still held, the one with the lowest id gets the pointer, as the map is
    // ordered by id.
    if (pointerOwner_ < 0 && pointerQueue_.empty() && !fingers_.empty()) {
        const auto& [id, finger] = *fingers_.begin();
        pointerOwner_ = id;
        pointer(SDL_MOUSEMOTION, finger.down);
        pointer(SDL_MOUSEBUTTONDOWN, finger.down);
        pointer(SDL_MOUSEMOTION, finger.at);
    }
    // One press or release goes out per call, with the moves around it, so that each gets a tick
    // of its own. When finger 2 takes over from finger 1 the queue holds release, move, press:
    // this frame sends the release and the move, the next one the press.
    bool pressedOrReleased = false;
    while (!pointerQueue_.empty()) {
        const bool button = pointerQueue_.front().type != SDL_MOUSEMOTION;
        if (button && pressedOrReleased)
            break;
        pressedOrReleased = pressedOrReleased || button;
        push(pointerQueue_.front());
        pointerQueue_.pop_front();
    }
}

int MatchRun::run()
{
    World& world = game_.world();
    const bool touchControls = DeviceInput::touchScreen(options_);
    autoplay::InputPort port([this](const InputEvent& e) { send(e); });
    autoplay::Account account(world, nullptr);
    autoplay::Bot bot(world, port, autoplay::Bot::Goal{1, 1, 0, touchControls}, options_.seed, [](const std::string&) {});
    DeviceInput devices;
    world.loadScene(scenes::SplashBuildIndex);
    // About 54000 frames, 900 s at 60 a second; a match still without its result by then counts as
    // failed.
    const auto capFrames = static_cast<std::uint64_t>(kResultWithinSeconds / kTickSeconds);
    std::uint64_t resultFrames = 0;
    for (std::uint64_t frame = 0;; ++frame) {
        if (bot.givenUp() || world.quitRequested() || frame > capFrames) {
            std::fprintf(stderr, "turnbuckle-desktop: the match did not reach its result%s%s\n", bot.givenUp() ? ": " : "",
                         bot.givenUp() ? bot.givenUp()->c_str() : "");
            return 1;
        }
        const glm::ivec2 d = window_.drawable();
        world.input().setTouchScreen(touchControls);
        world.input().setScreenSize(d);
        // The bot acts on the world as the last tick left it, then the mouse queue is flushed and
        // SDL polled, all before the tick, so that input takes effect in the same frame.
        bot.beforeTick();
        flushPointer();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT)
                return 1;
            devices.handle(e, world.input(), window_);
        }
        world.tick(kTickSeconds);
        // Has to follow the tick: the match records read below come from here.
        account.afterTick();

        const autoplay::FightView v = autoplay::viewFight(world);
        const bool result = v.winShown() || v.failShown();
        const bool rang = !account.matches().empty() && account.matches().back().roundStart;
        fightInput_ = rang && !result;
        // Once the result shows, each frame is drawn, so the panel is on screen for all of its 30
        // frames.
        if (frame % kDrawEvery == 0 || result) {
            game_.renderer().draw(world.scene(), d.x, d.y);
            window_.present();
        }
        if (!result || ++resultFrames < kResultFrames)
            continue;
        const autoplay::MatchRecord& m = account.matches().back();
        std::printf("match: %s with the %s, %s against %s, level %d, %.1f s from the bell to the result\n",
                    v.winShown() ? "win" : "fail", kindName(*options_.input), m.player.c_str(), m.opponent.c_str(),
                    m.level, world.time().time() - *m.roundStart);
        std::printf("match: from the bell to the result the window got %llu key, %llu mouse and %llu touch events\n",
                    static_cast<unsigned long long>(keyEvents_), static_cast<unsigned long long>(mouseEvents_),
                    static_cast<unsigned long long>(fingerEvents_));
        return 0;
    }
}

} // namespace tb::desktop
