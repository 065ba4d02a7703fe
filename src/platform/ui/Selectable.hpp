#pragma once

#include "platform/ui/PointerTarget.hpp"

#include <vector>

namespace tb {

// A widget the player presses and that can be the selected element: buttons, sliders and
// scroll bars. While not interactable it still takes the pointers that land on it (nothing
// under it gets them) but ignores their presses. A press it took is always followed by its
// release, even if it stopped being interactable in between, so press and release pair up.
class Selectable : public PointerTarget {
public:
    bool interactable = true;

    Selectable() = default;
    // A copy starts unpressed.
    Selectable(const Selectable& other);

    // Held down by at least one pointer.
    bool isPressed() const { return !presses_.empty(); }

protected:
    virtual void pressed(const PointerEvent&) {}
    virtual void dragged(const PointerEvent&) {}
    virtual void released(const PointerEvent&) {}
    // Released over the widget while interactable.
    virtual void clicked(const PointerEvent&) {}
    // Pressed while not interactable: the widget may say why it cannot act now.
    virtual void refused(const PointerEvent&) {}

    void onDisable() override;

private:
    void pointerDown(const PointerEvent& e) override;
    void pointerDrag(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool over) override;
    bool selectsOnPress() const override { return interactable; }

    bool holds(int pointerId) const;

    std::vector<int> presses_; // pointers whose press this widget took
};

} // namespace tb
