#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace tb {

// Keeps one object shown exactly while another is: a screen part that lives elsewhere in the
// scene (a wrestler's portrait on its own canvas) comes and goes with the screen it belongs
// to; or exactly while the other is hidden (the line-up's wrestlers leave when the fight is
// shown). Checked after every per-frame step, so it follows the leader in the frame it changed.
class ShownWith : public Behaviour {
public:
    Ref<Object> leader; // shown in the hierarchy: `shown` is shown
    Ref<Object> shown;
    bool whileLeaderHidden = false;

protected:
    void lateUpdate() override;
};

} // namespace tb
