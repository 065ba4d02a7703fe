#include "content/ScrollList.hpp"

#include "menus/DistanceFinder.hpp"
#include "platform/Object.hpp"
#include "platform/World.hpp"

#include <cmath>
#include <limits>

namespace tb {
namespace {

constexpr float kFlingSpeed = 500.0f;    // reference units a second: a slower lift is a plain drag
constexpr float kGlideFriction = 4.0f;   // per second: the glide loses this share of its speed
constexpr float kGlideStop = 0.05f;      // scroll value a second below which the glide ends
constexpr float kSettleRate = 10.0f;     // per second, easing onto the nearest card
constexpr float kSettled = 0.0005f;      // scroll value close enough to the card

} // namespace

void ScrollList::awake()
{
    if (const auto* rect = object().get<RectTransform>())
        restX_ = rect->anchoredPosition.x;
}

void ScrollList::hold()
{
    velocity_ = 0.0f;
    settling_ = false;
}

void ScrollList::drag(float dx)
{
    hold();
    if (!bar || travel <= 0.0f)
        return;
    bar->setValue(bar->value() - dx / travel);
}

void ScrollList::release(float speed)
{
    hold();
    if (travel <= 0.0f || std::abs(speed) < kFlingSpeed)
        return; // the cards' own snap takes the list to the card in the middle
    velocity_ = -speed / travel;
}

void ScrollList::glide(float dt)
{
    if (!bar)
        return;
    if (velocity_ != 0.0f) {
        const float before = bar->value();
        bar->setValue(before + velocity_ * dt);
        velocity_ *= std::exp(-kGlideFriction * dt);
        const bool stopped = bar->value() == before && dt > 0.0f; // against an end of the bar
        if (std::abs(velocity_) >= kGlideStop && !stopped)
            return;
        velocity_ = 0.0f;
        // Settle on the card whose snap value is nearest.
        float best = std::numeric_limits<float>::max();
        for (const Object* card : object().transform().children())
            if (const auto target = DistanceFinder::snapTarget(card->tag());
                target && std::abs(*target - bar->value()) < best) {
                best = std::abs(*target - bar->value());
                settleTarget_ = *target;
            }
        settling_ = best != std::numeric_limits<float>::max();
    }
    if (settling_) {
        const float eased = bar->value() + (settleTarget_ - bar->value()) * (1.0f - std::exp(-kSettleRate * dt));
        settling_ = std::abs(settleTarget_ - eased) > kSettled;
        bar->setValue(settling_ ? eased : settleTarget_);
    }
}

void ScrollList::holdCardSnaps()
{
    for (Object* card : object().transform().children())
        if (auto* finder = card->get<DistanceFinder>())
            finder->stopAllRoutines();
}

void ScrollList::place()
{
    auto* rect = object().get<RectTransform>();
    if (!rect || !bar)
        return;
    rect->anchoredPosition.x = restX_ - bar->value() * travel;
    if (!handle)
        return;
    const float from = bar->value() * (1.0f - bar->size());
    handle->anchorMin = {from, 0.0f};
    handle->anchorMax = {from + bar->size(), 1.0f};
}

void ScrollList::update()
{
    if (gliding())
        glide(world().time().deltaTime());
    place();
}

void ScrollList::lateUpdate()
{
    if (gliding())
        holdCardSnaps();
    place();
}

} // namespace tb
