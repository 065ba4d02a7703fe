#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace tb {

enum class Key : std::size_t { Escape, Left, Right, Up, Down, W, A, S, D, J, K, L, Space, Enter, F3, F11, Count };

// What the player's devices say this frame. Backends (and tests) report events between
// ticks; the frame's input step turns them into held state and this frame's edges.
class Input {
public:
    void pressKey(Key key);
    void releaseKey(Key key);

    bool getKey(Key key) const { return held_[index(key)]; }
    bool getKeyDown(Key key) const { return down_[index(key)]; }
    bool getKeyUp(Key key) const { return up_[index(key)]; }

    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }

    // The frame's input step.
    void beginFrame();

private:
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }

    struct KeyEvent {
        Key key;
        bool pressed;
    };

    std::vector<KeyEvent> keyEvents_;
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> up_{};
    bool cursorVisible_ = true;
};

} // namespace tb
