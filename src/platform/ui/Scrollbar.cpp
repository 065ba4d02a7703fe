/*
 * Turns a pointer's canvas position into a scroll value, clamping the value and the handle size to
 * 0..1 as they are set.
 */
#include "platform/ui/Scrollbar.hpp"

#include "platform/ui/RectTransform.hpp"

#include <algorithm>

namespace tb {

void Scrollbar::setValue(float value) { value_ = std::clamp(value, 0.0f, 1.0f); }

void Scrollbar::setSize(float size) { size_ = std::clamp(size, 0.0f, 1.0f); }

void Scrollbar::follow(const PointerEvent& e)
{
    const Rect r = RectTransform::placementOf(object()).rect();
    const float handle = r.size().x * size_;
    const float travel = r.size().x - handle;
    // On a bar 200 wide with size 0.2, the handle is 40 and the travel 160, so a pointer 100 from
    // the left gives 0.5.
    if (travel > 0.0f)
        setValue((e.position.x - r.min.x - handle * 0.5f) / travel);
}

} // namespace tb
