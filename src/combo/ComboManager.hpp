#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

#include <string>

namespace tb {

// Runs every scripted exchange between the two fighters: combos, weapon and object attacks,
// tag calls and the round end. Each exchange swaps the fighters for their combo doubles and
// back, always in the same order (swapIn, swapBack).
class ComboManager : public Behaviour {
public:
    static inline Ref<ComboManager> cm_Instance;

    // Camera framing and reaction state shared with the real-time fight.
    Ref<Object> cameraPivot;
    int enemyComboCounter = 0;
    float cameraViewValue = 45.0f; // degrees, the fight's field of view
    std::string comboPerson;
    bool forEnemyReaction = false;
    bool forPlayerReaction = false;

    // Taunts.
    bool tauntOfEnemy = false;
    bool tauntOfPlayer = false;
    bool tauntDelay = false;

    // Weapons and objects.
    bool isHammerAttackHappend = false;
    bool chairAttackPressed = false;
    std::string chairTablePerson;

    // Round end.
    std::string winnerPerson;

    // A fighter's health ran out: stage the end of the round with `_winner` the winning side.
    void RoundEnd(const std::string& _winner);

    // The doubles take over at the fighters' poses, and give back at theirs.
    void swapIn();
    void swapBack();

protected:
    void start() override;
};

} // namespace tb
