#pragma once

#include "platform/Behaviour.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/physics/RagdollController.hpp"

namespace tb {

class User_Stats;

// Keeps a fighter's ragdoll in step with the fight: kinematic while standing, stiffer while
// attacking, dead once the fighter is down.
class User_StateModifier : public Behaviour {
public:
    Ref<Animator> anim;
    Ref<User_Stats> US_Script;
    Ref<RagdollController> ragdoll; // the ragdoll controller with its balance settings

protected:
    void start() override;
    void update() override;
};

} // namespace tb
