#include "autoplay/InputNoise.hpp"

#include "state/KeyBindings.hpp"

#include <algorithm>

namespace tb::autoplay {
namespace {

// Out of 64 draws a frame: how many start each kind of action (the rest do nothing, so a
// finger stays down a few frames and drags).
constexpr std::uint32_t kActions = 64;
constexpr std::uint32_t kTouchDown = 3, kTouchMove = 6, kTouchUp = 3, kTouchCancel = 1;
constexpr std::uint32_t kMouse = 3, kKey = 4;
// Fingers the hand may hold at once (more than a hand has: the input must bound them).
constexpr std::size_t kMostFingers = 12;
// Its fingers' ids start here, clear of the built-in player's.
constexpr int kFirstId = 1000;
// The longest drag step, pixels.
constexpr std::uint32_t kDragPixels = 240;
// Out of this many key presses, one is any key at all; the rest are keys the game binds, so
// the fight's actions are pressed as often as a player would.
constexpr std::uint32_t kAnyKeyOneIn = 4;

// The fight's keys and pad buttons as the game starts with them, and the back key.
std::vector<Key> gameKeys()
{
    const KeyBindings bindings = KeyBindings::defaults();
    std::vector<Key> keys{KeyBindings::kBackKey};
    for (const KeyBindings::Named& a : KeyBindings::kActions)
        for (std::size_t slot = 0; slot < KeyBindings::kSlots; ++slot)
            if (const std::optional<Key> key = bindings.key(a.action, slot); key && std::find(keys.begin(), keys.end(), *key) == keys.end())
                keys.push_back(*key);
    return keys;
}

} // namespace

InputNoise::InputNoise(InputPort& port, glm::ivec2 screen, Draw draw)
    : port_(port), screen_(glm::max(screen, glm::ivec2(1))), draw_(std::move(draw)), gameKeys_(gameKeys()),
      nextId_(kFirstId)
{
}

glm::vec2 InputNoise::anywhere()
{
    // A little past every edge too: devices report fingers sliding off the glass.
    const auto x = static_cast<int>(draw_() % static_cast<std::uint32_t>(screen_.x + 40)) - 20;
    const auto y = static_cast<int>(draw_() % static_cast<std::uint32_t>(screen_.y + 40)) - 20;
    return {static_cast<float>(x), static_cast<float>(y)};
}

void InputNoise::report(InputEvent e)
{
    e.frame = frame_;
    port_.report(e);
}

void InputNoise::beforeTick(std::uint64_t frame)
{
    frame_ = frame;
    std::uint32_t pick = draw_() % kActions;
    auto within = [&pick](std::uint32_t n) {
        if (pick < n)
            return true;
        pick -= n;
        return false;
    };
    if (within(kTouchDown)) {
        if (fingers_.size() >= kMostFingers)
            return;
        Finger f{nextId_++, anywhere()};
        fingers_.push_back(f);
        report({0, InputEvent::Kind::TouchDown, Key::Escape, f.id, f.at});
    } else if (within(kTouchMove)) {
        if (fingers_.empty())
            return;
        Finger& f = fingers_[draw_() % fingers_.size()];
        const auto dx = static_cast<float>(draw_() % (2 * kDragPixels + 1)) - static_cast<float>(kDragPixels);
        const auto dy = static_cast<float>(draw_() % (2 * kDragPixels + 1)) - static_cast<float>(kDragPixels);
        f.at += glm::vec2(dx, dy);
        report({0, InputEvent::Kind::TouchMove, Key::Escape, f.id, f.at});
    } else if (within(kTouchUp) || within(kTouchCancel)) {
        if (fingers_.empty())
            return;
        const std::size_t i = draw_() % fingers_.size();
        const bool cancel = draw_() % 4 == 0;
        report({0, cancel ? InputEvent::Kind::TouchCancel : InputEvent::Kind::TouchUp, Key::Escape, fingers_[i].id,
                fingers_[i].at});
        fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (within(kMouse)) {
        mouseAt_ = mouseHeld_ && draw_() % 2 == 0 ? mouseAt_ + glm::vec2(20.0f, -10.0f) : anywhere();
        const std::uint32_t what = draw_() % 3;
        const InputEvent::Kind kind = what == 0 ? InputEvent::Kind::MouseMove
                                      : mouseHeld_ ? InputEvent::Kind::MouseUp
                                                   : InputEvent::Kind::MouseDown;
        if (kind != InputEvent::Kind::MouseMove)
            mouseHeld_ = !mouseHeld_;
        report({0, kind, Key::Escape, 0, mouseAt_});
    } else if (within(kKey)) {
        const std::uint32_t pick = draw_();
        const Key key = pick % kAnyKeyOneIn == 0
                            ? static_cast<Key>(draw_() % static_cast<std::uint32_t>(Key::Count))
                            : gameKeys_[draw_() % static_cast<std::uint32_t>(gameKeys_.size())];
        const auto held = std::find(keys_.begin(), keys_.end(), key);
        if (held == keys_.end()) {
            keys_.push_back(key);
            report({0, InputEvent::Kind::KeyDown, key, 0, glm::vec2(0.0f)});
        } else {
            keys_.erase(held);
            report({0, InputEvent::Kind::KeyUp, key, 0, glm::vec2(0.0f)});
        }
    }
}

void InputNoise::releaseAll(std::uint64_t frame)
{
    frame_ = frame;
    for (const Finger& f : fingers_)
        report({0, InputEvent::Kind::TouchUp, Key::Escape, f.id, f.at});
    fingers_.clear();
    if (mouseHeld_)
        report({0, InputEvent::Kind::MouseUp, Key::Escape, 0, mouseAt_});
    mouseHeld_ = false;
    for (Key k : keys_)
        report({0, InputEvent::Kind::KeyUp, k, 0, glm::vec2(0.0f)});
    keys_.clear();
}

} // namespace tb::autoplay
