/*
 * Maps pointer x to a slider's value. Changes of range, rounding and position all go through
 * setValue(), which clamps first and then rounds.
 */
#include "platform/ui/Slider.hpp"

#include "platform/ui/RectTransform.hpp"

#include <algorithm>
#include <cmath>

namespace tb {

void Slider::setMinValue(float min)
{
    min_ = min;
    setValue(value_);
}

void Slider::setMaxValue(float max)
{
    max_ = max;
    setValue(value_);
}

void Slider::setWholeNumbers(bool whole)
{
    wholeNumbers_ = whole;
    setValue(value_);
}

void Slider::setValue(float value)
{
    // std::clamp needs its low limit first, while min_ may exceed max_, if only between the two
    // setters.
    value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    value_ = wholeNumbers_ ? std::round(value) : value;
}

float Slider::normalizedValue() const { return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_); }

void Slider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::pressed(const PointerEvent& e)
{
    pressedAt_ = normalizedValue();
    follow(e);
}

void Slider::follow(const PointerEvent& e)
{
    const Rect r = RectTransform::placementOf(object()).rect();
    if (r.size().x <= 0.0f)
        return;
    // With pressedAt_ at 0.5 on a bar 200 wide, a drag of 50 to the right gives 0.75.
    if (dragsFromValue)
        setNormalizedValue(pressedAt_ + (e.position.x - e.pressPosition.x) / r.size().x);
    else
        setNormalizedValue((e.position.x - r.min.x) / r.size().x);
}

} // namespace tb
