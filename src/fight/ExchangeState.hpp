#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

#include <string>

namespace tb {

// The scripted exchanges as the real-time fight sees them: the flags the fighters, the
// opponent's logic and the fight camera read and write, and the exchanges the fight starts
// (the round end at a knock-out, the opponent's partner call, the end of an object attack).
// The combo manager is the one that runs them; the fight reaches it through `instance`,
// which always names the same manager as `ComboManager::cm_Instance`.
class ExchangeState : public Behaviour {
public:
    static inline Ref<ExchangeState> instance;
    // The opponent's landed hits that roll for its combo (`enemyComboCounter` counts them).
    static constexpr int kOpponentHitsPerCombo = 2;

    Ref<Object> cameraPivot;
    float cameraViewValue = 45.0f; // degrees, the fight's field of view
    std::string comboPerson;
    int enemyComboCounter = 0;
    bool forEnemyReaction = false;
    bool forPlayerReaction = false;
    bool tauntOfEnemy = false;
    bool tauntOfPlayer = false;
    bool tauntDelay = false;
    bool isHammerAttackHappend = false;
    bool chairAttackPressed = false;
    std::string chairTablePerson;

    // Round end: a fighter's health ran out, `_winner` is the winning side.
    virtual void RoundEnd(const std::string& _winner) = 0;
    virtual void SecondEnemyCall() = 0;
    virtual void OnAttackComplete() = 0;
};

} // namespace tb
