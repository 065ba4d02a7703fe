#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace tb {

// The presence volume in the arena: records on the combo manager whether each side's fighter
// (or its double, which carries the same tag) stands inside this object's trigger volume.
class InsideManager : public Behaviour {
protected:
    void onTriggerEnter(Object& other) override;
    void onTriggerExit(Object& other) override;

private:
    static void mark(const Object& other, bool inside);
};

} // namespace tb
