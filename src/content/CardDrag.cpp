#include "content/CardDrag.hpp"

#include "platform/World.hpp"

#include <cmath>

namespace tb {
namespace {

constexpr float kTapSlop = 24.0f;        // reference units a finger may wander in a tap
constexpr float kSpeedSmoothing = 0.5f;  // share of the newest move in the speed
constexpr double kStillSeconds = 0.1;    // a finger resting this long before lifting has no speed

} // namespace

void CardDrag::onPointerDown(const PointerEvent& e)
{
    held_ = true;
    dragging_ = false;
    lastX_ = e.position.x;
    lastTime_ = world().time().realTime();
    speed_ = 0.0f;
    if (list)
        list->hold();
}

void CardDrag::onDrag(const PointerEvent& e)
{
    if (!held_)
        return;
    // A finger that wanders beyond a tap in any direction is no tap, though only its
    // movement along the list moves the list.
    if (!dragging_ && glm::length(e.position - e.pressPosition) > kTapSlop) {
        dragging_ = true;
        if (button)
            button->interactable = false; // the lift that ends this drag clicks nothing
    }
    if (!dragging_)
        return;
    const float dx = e.position.x - lastX_;
    const double now = world().time().realTime();
    if (now > lastTime_)
        speed_ += (dx / static_cast<float>(now - lastTime_) - speed_) * kSpeedSmoothing;
    lastX_ = e.position.x;
    lastTime_ = now;
    if (list)
        list->drag(dx);
}

void CardDrag::onPointerUp(const PointerEvent& e)
{
    if (!held_)
        return;
    if (e.position.x != lastX_)
        onDrag(e);
    held_ = false;
    if (!dragging_ || !list)
        return;
    const bool still = world().time().realTime() - lastTime_ > kStillSeconds;
    list->release(still ? 0.0f : speed_);
}

void CardDrag::update()
{
    // After the lift's frame has decided the click, the card takes taps again.
    if (!held_ && dragging_) {
        dragging_ = false;
        if (button)
            button->interactable = true;
    }
}

} // namespace tb
