/*
 * Tracks by id which pointers press a widget and turns raw pointer events into the press, drag,
 * release and click hooks. Drags and releases from pointers outside that list are dropped.
 */
#include "platform/ui/Selectable.hpp"

#include <algorithm>

namespace tb {

Selectable::Selectable(const Selectable& other) : PointerTarget(other), interactable(other.interactable) {}

void Selectable::onDisable() { presses_.clear(); }

bool Selectable::holds(int pointerId) const
{
    return std::find(presses_.begin(), presses_.end(), pointerId) != presses_.end();
}

void Selectable::pointerDown(const PointerEvent& e)
{
    if (holds(e.pointerId))
        return;
    if (!interactable) {
        refused(e);
        return;
    }
    presses_.push_back(e.pointerId);
    pressed(e);
}

void Selectable::pointerDrag(const PointerEvent& e)
{
    if (holds(e.pointerId))
        dragged(e);
}

void Selectable::pointerUp(const PointerEvent& e, bool over)
{
    if (!holds(e.pointerId))
        return;
    // Erased before the hooks run, so isPressed() no longer counts this pointer inside released()
    // and clicked().
    std::erase(presses_, e.pointerId);
    released(e);
    if (over && interactable)
        clicked(e);
}

} // namespace tb
