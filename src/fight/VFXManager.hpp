#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/audio/AudioClip.hpp"

#include <vector>

namespace tb {

// Owns the fight's shared hit effects and two impact sounds.
class VFXManager : public Behaviour {
public:
    static inline Ref<VFXManager> vfx_Instance;

    Ref<Object> punch_VFX;
    Ref<Object> kick_VFX;
    Ref<Object> combo1_VFX;
    Ref<Object> combo2_VFX;
    Ref<Object> combo3_VFX;
    std::vector<Ref<Object>> comboEffects;
    ClipRef groundHitSound;
    ClipRef hitSound;
    Ref<Object> c_Attack;

    void HitSound();
    void GroundHitSound();

    // The one way effects are shown: the effect takes the point's position and rotation, is
    // activated, and its particle system plays from the start.
    static void playAt(Object& effect, const Object& point);

protected:
    void start() override;
};

} // namespace tb
