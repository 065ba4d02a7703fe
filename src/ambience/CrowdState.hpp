#pragma once

#include "platform/Behaviour.hpp"
#include "platform/anim/Animator.hpp"

namespace tb {

// Sets one crowd block's animation: clapping, which idle, celebrating. Its own mood is the
// one it keeps in a lull; a big moment of the fight brings it to its feet or has it cheer.
class CrowdState : public Behaviour {
public:
    enum class Moment { Lull, Rise, Cheer };

    int ID = 0;
    bool Clap = false;
    bool Celeberate = false;
    Ref<Animator> Anim;

    void react(Moment moment);

protected:
    void start() override;
};

} // namespace tb
