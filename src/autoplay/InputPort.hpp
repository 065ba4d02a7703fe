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

// Reports events to the world's input and keeps them in order, so a run can be recorded.
// Every input of the built-in player goes through here, as does a replayed recording. A
// front-end may take the events instead, to send them through its own device mapping.
class InputPort {
public:
    using Deliver = std::function<void(const InputEvent&)>;

    explicit InputPort(Input& input) : input_(&input) {}
    explicit InputPort(Deliver deliver) : deliver_(std::move(deliver)) {}

    void report(const InputEvent& e);
    // Events of this run, in order.
    const std::vector<InputEvent>& reported() const { return reported_; }

private:
    Input* input_ = nullptr;
    Deliver deliver_;
    std::vector<InputEvent> reported_;
};

} // namespace tb::autoplay
