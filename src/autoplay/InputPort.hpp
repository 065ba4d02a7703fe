#pragma once

#include "platform/input/Input.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tb::autoplay {

// One input event as a backend reports it, before the frame it belongs to.
struct InputEvent {
    enum class Kind { KeyDown, KeyUp, TouchDown, TouchMove, TouchUp, TouchCancel, MouseDown, MouseMove, MouseUp };

    std::uint64_t frame = 0; // ticks run before the event was reported
    Kind kind = Kind::KeyDown;
    Key key = Key::Escape;
    int id = 0;
    glm::vec2 position{0.0f}; // screen pixels
};

// Reports events to the world's input and, when asked, keeps them in order, so a run can be
// recorded.
// Every input of the built-in player goes through here, as does a replayed recording. A
// front-end may take the events instead, to send them through its own device mapping.
class InputPort {
public:
    using Deliver = std::function<void(const InputEvent&)>;

    // Whether the events reported are kept for reported(): only a run that records needs them.
    enum class Keep { None, All };

    explicit InputPort(Input& input, Keep keep = Keep::None) : input_(&input), keep_(keep) {}
    explicit InputPort(Deliver deliver) : deliver_(std::move(deliver)) {}

    void report(const InputEvent& e);
    // Events of this run, in order, when they are kept; else none.
    const std::vector<InputEvent>& reported() const { return reported_; }

private:
    Input* input_ = nullptr;
    Keep keep_ = Keep::None;
    Deliver deliver_;
    std::vector<InputEvent> reported_;
};

} // namespace tb::autoplay
