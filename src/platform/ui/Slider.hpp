#pragma once

#include "platform/ui/Selectable.hpp"

namespace tb {

// A value between a minimum and a maximum, drawn as a bar filled from the left. The value
// always lies within the range (rounded to a whole number when `wholeNumbers`); changing
// the range or the rounding brings it back in. Pressed or dragged while interactable, it
// takes the value under the pointer; or, when `dragsFromValue` is set, a press leaves the
// value as it is and a drag carries it from there by the distance dragged.
class Slider : public Selectable {
public:
    bool dragsFromValue = false;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setMinValue(float min);
    void setMaxValue(float max);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool whole);

    float value() const { return value_; }
    void setValue(float value);
    // 0 at the minimum, 1 at the maximum.
    float normalizedValue() const;
    void setNormalizedValue(float t);

protected:
    void pressed(const PointerEvent& e) override;
    void dragged(const PointerEvent& e) override { follow(e); }

private:
    void follow(const PointerEvent& e);

    float pressedAt_ = 0.0f; // the value when the pointer went down
    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
};

} // namespace tb
