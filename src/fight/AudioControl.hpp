#pragma once

#include "platform/Behaviour.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioClip.hpp"

namespace tb {

// Plays the swing, get-up and pain sounds that a fighter's animations ask for.
class AudioControl : public Behaviour {
public:
    bool MovementSounds = false;
    ClipRef getupSFX;
    bool WeaponSounds = false;
    ClipRef swishSFX;
    ClipRef swashSFX;
    bool PainSounds = false;
    ClipRef pain1;
    ClipRef pain2;
    ClipRef pain3;
    Ref<Animator> anim;

    static void declare(Operations& ops);

    void SwishSFX();
    void SwashSFX();
    void GetUpSFX();
    void PainSFX1();
    void PainSFX2();
    void PainSFX3();

protected:
    void start() override;
};

} // namespace tb
