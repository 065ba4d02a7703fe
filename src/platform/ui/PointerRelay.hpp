#pragma once

#include "platform/ui/PointerTarget.hpp"

#include <functional>

namespace tb {

// The pointer-event relay: hands the press, drag and release of the pointers that land on
// its object to every PointerHandler behaviour on the same object.
class PointerRelay : public PointerTarget {
protected:
    void pointerDown(const PointerEvent& e) override;
    void pointerDrag(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool over) override;

private:
    void forEachHandler(const std::function<void(PointerHandler&)>& deliver) const;
};

} // namespace tb
