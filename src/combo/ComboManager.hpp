#pragma once

#include "fight/ExchangeState.hpp"
#include "platform/Operations.hpp"
#include "platform/Routine.hpp"
#include "platform/anim/AnimGraph.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/tween/PositionTweener.hpp"
#include "platform/tween/RotationTweener.hpp"
#include "state/DoublesHold.hpp"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tb {

using GraphRef = std::shared_ptr<const AnimGraph>;

// Runs every scripted exchange between the two fighters: combos, weapon and object attacks,
// tag calls and the round end. Each exchange swaps the fighters for their combo doubles and
// back, always in the same order (swapIn, swapBack). The flags the fight shares with the
// exchanges sit in ExchangeState.
class ComboManager : public ExchangeState {
public:
    static inline Ref<ComboManager> cm_Instance;

    static void declare(Operations& ops);

    // Combo duel.
    std::vector<GraphRef> comboPlayersAnimator;
    std::vector<GraphRef> comboEnemiesAnimator;
    Ref<Object> playerComboButton;
    Ref<Object> fillButton;
    int randAnimator = 0;
    int comboRandForEnemy = 0;
    bool ComboDisabler = false;
    bool isComboActive = false;
    bool isPostioned = false;
    bool isComboOver = false;
    bool isEntryCombo = false;

    // Taunts and presence.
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
    bool isEnemyAttacking = false;
    bool isChairButtonPressed = false;
    bool isChairNear = false;
    bool isTableNear = false;
    bool isStairNear = false;
    bool isChairNear_Enemy = false;
    bool isTableNear_Enemy = false;
    bool isStairNear_Enemy = false;
    bool isEnemyChairAttack = false;
    bool IsAttackByEnemy = false;
    std::string hammerPerson;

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
    // A side's call made while another exchange held the doubles (a combo's start wait, say):
    // it is made once that exchange has ended and both fighters are back, unless the round
    // ends first.
    bool playerCallWaiting = false;
    bool enemyCallWaiting = false;
    int TempValue1st = 0;
    int TempValuse2nd = 0;
    int TempValue1st_E = 0;
    int TempValuse2nd_E = 0;
    Ref<RotationTweener> rot;
    Ref<PositionTweener> pos;

    // Ring entry walk.
    GraphRef entry;
    GraphRef entryRev;

    // Combo duel.
    void OnComboClick(const std::string& _comboPerson);
    // Both fighters in play are fit for a combo, hammer or prop attack.
    bool fightersFitForScriptedAttack() const;
    // An exchange control ("Combo", "Hammer", "Throw", "Partner") pressed when it cannot act.
    void ExchangeRefused(const std::string& control);
    void onAnimationComplete();
    void CameraZoomIn();
    void CameraZoomOut();
    void LookAtTarget();
    void PlayerComboButtonNonIteractive(float t);
    void AnimationSpeedSlower();
    void AnimationSpeedFaster();
    void WaitForHammer();

    // Taunts.
    void OnTauntCall();
    void EnemyTaunt();
    void PlayerTauntDelay();

    // Weapons and objects.
    void HammerAttack(const std::string& HammerAttackPerson);
    void ChairTableAttack(const std::string& HammerAttackPerson);
    void OnAttackComplete() override;
    void PainByHammer();
    void AttackByEnemy();
    void EnemyDelayForAttack();
    void AttackCallFunc_Enemy();
    void Wait();
    void WaitForHammerAttack();

    // Round end: a fighter's health ran out, `_winner` is the winning side.
    void RoundEnd(const std::string& _winner) override;
    void WaitForLoser();

    // Tag-partner calls.
    void SecondPlayerCall();
    void SecondEnemyCall() override;
    void SP_Entry();
    void SE_Entry();

    // The doubles take over at the fighters' poses, and give back at theirs.
    void swapIn();
    void swapBack();

protected:
    void start() override;
    void update() override;

private:
    // The per-frame step, in this order.
    void tagWatches();
    void comboButtonState();
    void comboMeeting();
    void opponentComboRoll();
    void taunts();
    void playerObjectProximity();
    void opponentObjectProximity();
    void hammerSwingChoice();
    void playerHammerButton();
    void opponentHammerApproach();
    void roundEndMeeting();

    // The tag watches, in this order.
    void playerSpotWatch();
    void playerEntryWatch();
    void enemySpotWatch();
    void enemyEntryWatch();
    void waitingCalls();
    // Whether a call refused now would wait: another exchange, not the round end nor a call,
    // holds the doubles.
    bool callWaits() const;

    void reportExchange(const std::string& side, std::string_view what);
    Routine comboStart(std::string attacker);
    Routine comboButtonLock(float lockSeconds);

    // Steps that end on their own missing references while the rest of their operation goes on.
    void showFightControls();
    void copyRosterIndices();
    void resetFighterTaunts();
    void readyComboHits();
    void assignComboGraphs(const std::string& attacker);
    void endOverlappedExchange(Exchange ended);
    void lowerVictimDouble();
    void startPlayerHammer();
    void startEnemyHammer();
    void tryEnemyHammer();
    void startPlayerObjectAttack();
    void startEnemyObjectAttack();
    void showGroundObjects();
    void placeOnRoundEndMarks(const std::string& _winner);
    void assignRoundEndGraphs(const std::string& _winner);
    void circleWinner();
    void startHandTouch(bool playerCalls);
    void moveCamera(const glm::vec3& position, const glm::vec3& angles);
    void glideCameraHome();
    void faceEachOther();
    void zoom(int framing, bool enablePivot);

    // The wrestlers in play now, read from the roster at the moment of use; null when missing.
    Object* playerFighter() const;
    Object* enemyFighter() const;
    Object* playerDouble() const;
    Object* enemyDouble() const;
    // The double of side "Player" or "Enemy"; null for any other string.
    Object* doubleOf(const std::string& side) const;
    Object* winnerDouble() const;
    Object* loserDouble() const;
};

} // namespace tb
