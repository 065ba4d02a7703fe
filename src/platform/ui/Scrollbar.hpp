#pragma once

#include "platform/ui/Selectable.hpp"

namespace tb {

// A horizontal scroll bar: `value` 0..1 is the scroll position (0 at the left), `size`
// 0..1 the handle's share of the bar. Pressed or dragged while interactable, it centres the
// handle under the pointer.
class Scrollbar : public Selectable {
public:
    float value() const { return value_; }
    void setValue(float value);
    float size() const { return size_; }
    void setSize(float size);

protected:
    void pressed(const PointerEvent& e) override { follow(e); }
    void dragged(const PointerEvent& e) override { follow(e); }

private:
    void follow(const PointerEvent& e);

    float value_ = 0.0f;
    float size_ = 0.2f;
};

} // namespace tb
