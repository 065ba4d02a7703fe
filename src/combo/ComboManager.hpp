#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/anim/AnimGraph.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/tween/PositionTweener.hpp"
#include "platform/tween/RotationTweener.hpp"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tb {

using GraphRef = std::shared_ptr<const AnimGraph>;

// Runs every scripted exchange between the two fighters: combos, weapon and object attacks,
// tag calls and the round end. Each exchange swaps the fighters for their combo doubles and
// back, always in the same order (swapIn, swapBack).
class ComboManager : public Behaviour {
public:
    static inline Ref<ComboManager> cm_Instance;

    // Combo duel.
    std::vector<GraphRef> comboPlayersAnimator;
    std::vector<GraphRef> comboEnemiesAnimator;
    Ref<Object> cameraPivot;
    Ref<Object> playerComboButton;
    Ref<Object> fillButton;
    int enemyComboCounter = 0;
    int randAnimator = 0;
    int comboRandForEnemy = 0;
    bool ComboDisabler = false;
    bool isComboActive = false;
    bool isPostioned = false;
    bool isComboOver = false;
    bool isEntryCombo = false;
    float cameraViewValue = 45.0f; // degrees, the fight's field of view
    std::string comboPerson;
    bool forEnemyReaction = false;
    bool forPlayerReaction = false;

    // Taunts and presence.
    bool tauntOfEnemy = false;
    bool tauntOfPlayer = false;
    bool tauntDelay = false;
    bool isPlayerInside = false;
    bool isEnemyInside = false;

    // Weapons and objects.
    GraphRef hammerAttack;
    GraphRef hammerAttackRev;
    ClipRef hammerPain;
    GraphRef chairTableAttack;
    GraphRef chairTableAttackRev;
    Ref<Object> playerAttackButton;
    Ref<Object> hammerAttackButton;
    Ref<Object> chairOnGround;
    Ref<Object> stairOnGround;
    Ref<Object> tableOnGround;
    Ref<Object> hammerOnGround;
    int hammerAttackCount = 0;
    bool ishammerPicked = false;
    bool hammerAttackGreater1 = false;
    bool hammerButtonClick = false;
    bool hammerButtonClickByPlayer = false;
    bool hammerAttackHappening = false;
    bool isHammerAttackHappend = false;
    bool isEnemyAttacking = false;
    bool isChairButtonPressed = false;
    bool isChairNear = false;
    bool isTableNear = false;
    bool isStairNear = false;
    bool isChairNear_Enemy = false;
    bool isTableNear_Enemy = false;
    bool isStairNear_Enemy = false;
    bool chairAttackPressed = false;
    bool isEnemyChairAttack = false;
    bool IsAttackByEnemy = false;
    std::string hammerPerson;
    std::string chairTablePerson;

    // Round end.
    GraphRef winner;
    GraphRef loser;
    std::vector<Ref<Object>> roundEndPoints;
    Ref<Object> _Camera;
    bool isRoundEned = false;
    std::string winnerPerson;
    glm::vec3 lastPos{0.0f};
    glm::vec3 lastRot{0.0f}; // degrees about x, y, z

    // Tag-partner calls.
    GraphRef HandTouch;
    GraphRef EntryAfterHandTouch;
    GraphRef idleState;
    Ref<Object> tempPos;
    Ref<Object> tempPos_E;
    bool isSecondCall = false;
    bool isPlayerEnter = false;
    bool isSecondCallForEnemy = false;
    bool isEnemyEnter = false;
    int TempValue1st = 0;
    int TempValuse2nd = 0;
    int TempValue1st_E = 0;
    int TempValuse2nd_E = 0;
    Ref<RotationTweener> rot;
    Ref<PositionTweener> pos;

    // Ring entry walk.
    GraphRef entry;
    GraphRef entryRev;

    // A fighter's health ran out: stage the end of the round with `_winner` the winning side.
    void RoundEnd(const std::string& _winner);

    // The doubles take over at the fighters' poses, and give back at theirs.
    void swapIn();
    void swapBack();

protected:
    void start() override;
};

} // namespace tb
