#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace tb {

// On every combo double: carries out a hammer attack once the combo manager has started it,
// from the pick-up to the fighters' return, through the hammer animations' events and its
// own delayed calls.
class HammerManager : public Behaviour {
public:
    Ref<Object> hammer;   // the hammer in this double's hand
    Ref<Object> vfxPoint; // where the hit effects show
    bool isLowerReaction = false;

    static void declare(Operations& ops);

    void HammerPicking();
    void HammerPicked();
    void ReactionOnHammerHit();
    void SmallHitVFX();
    void LargeHitVFX();
    void IdleStateAfterReaction();
    void GettingDownOnHammer();
    void WaitForHeavyAttack();
    void WaitForHammerButtonTrue();
    void OnHammerAttackHappend();
    void DelayForHammerRegain();

protected:
    void start() override;
    void update() override;

private:
    void hitVictim(const Ref<Object>& effect, float amount);
};

} // namespace tb
