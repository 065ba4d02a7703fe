/*
 * Forwards the three pointer events to the handlers on its object, all through one helper that
 * leaves out inactive ones.
 */
#include "platform/ui/PointerRelay.hpp"

#include "platform/Object.hpp"

namespace tb {

void PointerRelay::pointerDown(const PointerEvent& e)
{
    forEachHandler([&](PointerHandler& h) { h.onPointerDown(e); });
}

void PointerRelay::pointerDrag(const PointerEvent& e)
{
    forEachHandler([&](PointerHandler& h) { h.onDrag(e); });
}

void PointerRelay::pointerUp(const PointerEvent& e, bool)
{
    forEachHandler([&](PointerHandler& h) { h.onPointerUp(e); });
}

void PointerRelay::forEachHandler(const std::function<void(PointerHandler&)>& deliver) const
{
    object().eachOf<PointerHandler>([&](PointerHandler& handler) {
        // PointerHandler is not a Component, so a cross-cast is needed to ask whether the handler
        // is active.
        const auto* component = dynamic_cast<const Component*>(&handler);
        if (component && component->isActiveAndEnabled())
            deliver(handler);
    });
}

} // namespace tb
