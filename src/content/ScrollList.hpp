#pragma once

#include "platform/Behaviour.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Scrollbar.hpp"

namespace tb {

// Slides a horizontal list's content with its scroll bar: at 0 the content sits where the
// scene put it, at 1 it has moved `travel` reference units to the left. Placed in its own
// per-frame step, before its cards' (which it precedes in the scene) measure where they
// are, and again after every step and routine, so the list shows the frame's final value.
//
// A finger on the cards drags the list; lifted while moving fast, the list glides on and
// slows, then settles on the card nearest to the middle. While it glides and settles, the
// cards' own snaps (which act when a finger lifts) are held off.
class ScrollList : public Behaviour {
public:
    Ref<Scrollbar> bar;
    float travel = 0.0f;      // reference units over the bar's whole range
    Ref<RectTransform> handle; // drawn on the bar where the list stands, when given

    // A finger went down on the list: any glide stops.
    void hold();
    // The finger moved the list `dx` reference units to the right (negative: left).
    void drag(float dx);
    // The finger lifted while moving `speed` reference units a second to the right.
    void release(float speed);
    bool gliding() const { return velocity_ != 0.0f || settling_; }

protected:
    void awake() override;
    void update() override;
    void lateUpdate() override;

private:
    void place();
    void glide(float dt);
    void holdCardSnaps();

    float restX_ = 0.0f;        // the content's position at scroll 0
    float velocity_ = 0.0f;     // scroll value a second while gliding
    bool settling_ = false;     // easing onto settleTarget_
    float settleTarget_ = 0.0f;
};

} // namespace tb
