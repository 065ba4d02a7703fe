#pragma once

#include "platform/Component.hpp"
#include "platform/ui/PointerHandler.hpp"

namespace tb {

class EventSystem;

// A widget component that takes pointers: buttons, sliders, scroll bars and pointer-event relays.
// A press lands on the topmost graphic that accepts touches and goes to the nearest object at
// or above it that carries an active pointer target; every target on that object hears the
// press, then that pointer's drags and its release, until the finger lifts.
class PointerTarget : public Component {
protected:
    friend class EventSystem;

    virtual void pointerDown(const PointerEvent&) {}
    virtual void pointerDrag(const PointerEvent&) {}
    // `over`: released over the pressed object (a click); false when dragged off or cancelled.
    virtual void pointerUp(const PointerEvent&, bool /*over*/) {}
    // A press on this target makes its object the selected element.
    virtual bool selectsOnPress() const { return false; }
};

} // namespace tb
