#pragma once

#include "content/ScrollList.hpp"
#include "platform/Behaviour.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/PointerHandler.hpp"

namespace tb {

// On a card of a scrolling list, beside the card's button and a pointer-event relay (or on
// the list's area round the cards, with no button): a finger that moves further than a tap
// would, in any direction, drags the list along with its sideways movement instead, and
// lifting it then is no tap on the card; lifted while moving fast, the list glides on.
class CardDrag : public Behaviour, public PointerHandler {
public:
    Ref<ScrollList> list;
    Ref<Button> button; // the card's own, which a drag must not click; none on the list's area

    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

protected:
    void update() override;

private:
    bool held_ = false;
    bool dragging_ = false;  // moved beyond a tap since the press
    float lastX_ = 0.0f;     // reference units, at the last move
    double lastTime_ = 0.0;  // real seconds, at the last move
    float speed_ = 0.0f;     // reference units a second, smoothed over the last moves
};

} // namespace tb
