#pragma once

#include "platform/Behaviour.hpp"
#include "platform/anim/Animator.hpp"

namespace tb {

// Sets one crowd figure's animation: clapping, which idle, celebrating.
class CrowdState : public Behaviour {
public:
    int ID = 0;
    bool Clap = false;
    bool Celeberate = false;
    Ref<Animator> Anim;

protected:
    void start() override;
};

} // namespace tb
