#pragma once

#include "platform/Component.hpp"

namespace tb {

// A fighter's ragdoll: the four settings the fight keeps in step with the fighter's state.
// Nothing is simulated from them yet; a renderer may read them (to let a dead fighter fall).
class RagdollController : public Component {
public:
    // In normal mode the figure follows its animation exactly (kinematic) rather than by forces.
    bool normalModeKinematic = false;
    // Whether bumping into static scenery may knock the figure loose from its animation.
    bool activateOnStaticCollisions = false;
    // How far (world units) the figure may be pushed off its animated pose before it is knocked out.
    float knockOutDistance = 1.0f;
    bool alive = true;
};

} // namespace tb
