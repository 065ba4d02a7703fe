#pragma once

#include "platform/Behaviour.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Scrollbar.hpp"

namespace tb {

// Slides a horizontal list's content with its scroll bar: at 0 the content sits where the
// scene put it, at 1 it has moved `travel` reference units to the left. Placed after every
// per-frame step and routine, so the list shows the frame's final scroll value.
class ScrollList : public Behaviour {
public:
    Ref<Scrollbar> bar;
    float travel = 0.0f; // reference units over the bar's whole range

protected:
    void awake() override;
    void lateUpdate() override;

private:
    float restX_ = 0.0f; // the content's position at scroll 0
};

} // namespace tb
