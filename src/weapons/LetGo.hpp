#pragma once

#include "platform/Object.hpp"

namespace tb {

class ComboManager;

// A weapon held when the round ends is let go: the knock-out stops the attack's animation
// before the event that would throw or put it down, and a winner must not celebrate with a
// chair over their head. The held copy hides and the ground object lies where it fell, under
// the hand, at the ground's own height.
class LetGo {
public:
    // The round end has been staged: the combo manager knows its winner.
    static bool roundOver(const ComboManager& cm);
    // Lets go of `held` if it is shown; true when it was.
    static bool drop(const Ref<Object>& held, const Ref<Object>& ground);
};

} // namespace tb
