/*
 * Passes each input event on by one of two routes, chosen by the constructor used: the caller's
 * function, or the matching call on the input object.
 */
#include "autoplay/InputPort.hpp"

namespace tb::autoplay {

void InputPort::report(const InputEvent& e)
{
    // Only the constructor taking an Input can set this, so events handed to a caller's function
    // are not kept here.
    if (keep_ == Keep::All)
        reported_.push_back(e);
    // Must return before the switch: input_ is null on this route.
    if (deliver_) {
        deliver_(e);
        return;
    }
    switch (e.kind) {
    case InputEvent::Kind::KeyDown: input_->pressKey(e.key); break;
    case InputEvent::Kind::KeyUp: input_->releaseKey(e.key); break;
    case InputEvent::Kind::TouchDown: input_->touchDown(e.id, e.position); break;
    case InputEvent::Kind::TouchMove: input_->touchMove(e.id, e.position); break;
    case InputEvent::Kind::TouchUp: input_->touchUp(e.id, e.position); break;
    case InputEvent::Kind::TouchCancel: input_->touchCancel(e.id); break;
    case InputEvent::Kind::MouseDown: input_->pressMouse(e.position); break;
    case InputEvent::Kind::MouseMove: input_->moveMouse(e.position); break;
    case InputEvent::Kind::MouseUp: input_->releaseMouse(e.position); break;
    }
}

} // namespace tb::autoplay
