#include "platform/input/Input.hpp"

namespace tb {

void Input::pressKey(Key key) { keyEvents_.push_back({key, true}); }

void Input::releaseKey(Key key) { keyEvents_.push_back({key, false}); }

void Input::beginFrame()
{
    down_.fill(false);
    up_.fill(false);
    for (const KeyEvent& e : keyEvents_) {
        const std::size_t k = index(e.key);
        if (e.pressed && !held_[k])
            down_[k] = true;
        if (!e.pressed && held_[k])
            up_[k] = true;
        held_[k] = e.pressed;
    }
    keyEvents_.clear();
}

} // namespace tb
