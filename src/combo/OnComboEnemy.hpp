#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace tb {

// On every combo double: deals the combo hit when the double's reaction state has blended in
// far enough, and receives the events of the combo clips.
class OnComboEnemy : public Behaviour {
public:
    Ref<Object> comboVFXPoint;
    bool isStateGet = false;

    static void declare(Operations& ops);

    void OnAnimationStart(int Number);
    void OnComboComplete();
    void Taunt();
    void PlayerLocate();
    void soundEffects();
    void OnComboAttack();

protected:
    void start() override;
    void update() override;
};

} // namespace tb
