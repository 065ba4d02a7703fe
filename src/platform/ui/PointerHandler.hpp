#pragma once

#include <glm/glm.hpp>

namespace tb {

// One moment of a pointer (a finger or the mouse) that pressed a widget.
struct PointerEvent {
    static constexpr int kMouse = -1; // the mouse's pointer id; touches keep their own ids

    int pointerId = 0;
    glm::vec2 screenPosition{0.0f}; // pixels, origin bottom-left, y up
    glm::vec2 position{0.0f};       // reference units on the canvas, origin bottom-left
    glm::vec2 pressPosition{0.0f};  // reference units, where this pointer went down
};

// A behaviour that wants the press, drag and release of the pointers that land on its
// object. It hears them only through a PointerRelay on the same object, and only while it
// is enabled on an active object. The pointer stays with it until released, wherever it goes.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual void onPointerDown(const PointerEvent&) {}
    // The pointer moved while held.
    virtual void onDrag(const PointerEvent&) {}
    // Released or cancelled, over the object or not.
    virtual void onPointerUp(const PointerEvent&) {}
};

} // namespace tb
