/*
 * Runs a hammer attack as a chain of named steps, several of which schedule the next through
 * invoke. They share their state through the ComboManager: hammerPerson tells who swings, and
 * hammerAttackCount picks the close or heavy branch in ReactionOnHammerHit. Both branches lead to
 * OnHammerAttackHappend, which swaps the fighters back, releases the doubles and clears the
 * attack's flags. The sides are looked up anew in the steps that need them, because seconds can
 * pass in between.
 */
#include "weapons/HammerManager.hpp"

#include "combo/ComboManager.hpp"
#include "fight/HealthManagerAccordingLevel.hpp"
#include "fight/HitReaction.hpp"
#include "fight/User_Stats.hpp"
#include "fight/VFXManager.hpp"
#include "platform/anim/Animator.hpp"
#include "state/LevelManager.hpp"
#include "weapons/LetGo.hpp"

namespace tb {
namespace {

// Seconds after the impact, or after the step that schedules them.
constexpr float kReactionResetDelay = 0.1f; // "IdleStateAfterReaction"
// Counted from a close impact: the reaction resets at 0.1 s, the victim falls at 3.44 s, the
// attack ends at 9.44 s and DelayForHammerRegain runs at 13.44 s.
constexpr float kFallDelay = 3.44f;         // "GettingDownOnHammer", close swing
// Counted from a heavy impact: hammerPick clears at 2 s, the reaction resets at 2.1 s, the attack
// ends at 5 s and DelayForHammerRegain runs at 9 s.
constexpr float kHeavyEndDelay = 2.0f;      // "WaitForHeavyAttack"
constexpr float kBusyDelay = 4.0f;          // "WaitForHammerButtonTrue"
constexpr float kDownTime = 6.0f;           // "OnHammerAttackHappend" after the fall
constexpr float kHeavyReturnDelay = 3.0f;   // "OnHammerAttackHappend" after the heavy swing
constexpr float kRegainDelay = 4.0f;        // "DelayForHammerRegain"

constexpr float kSmallHitDamage = 2.0f; // health points of the close swing

// Both values are compared with hammerAttackCount and also written to "HammerReaction", where 0 is
// the reset value, so no swing may use 0.
constexpr int kCloseSwing = 1;
constexpr int kHeavySwing = 2;

// The two doubles of the attack, by who swings.
struct Sides {
    Ref<Object> playerDouble;
    Ref<Object> enemyDouble;
    Ref<Object> attacker; // empty, with the victim, when hammerPerson names neither side
    Ref<Object> victim;
    bool named = false;
};

// named only says that hammerPerson matched a side; the double itself can still be empty, so
// attacker and victim need their own test.
Sides sidesOf(const ComboManager& cm, const LevelManager& roster)
{
    Sides s;
    s.playerDouble = LevelManager::at(roster.comboPlayers, roster.playerRand);
    s.enemyDouble = LevelManager::at(roster.comboEnemy, roster.enemyRand_1);
    if (cm.hammerPerson == "Player") {
        s.named = true;
        s.attacker = s.playerDouble;
        s.victim = s.enemyDouble;
    } else if (cm.hammerPerson == "Enemy") {
        s.named = true;
        s.attacker = s.enemyDouble;
        s.victim = s.playerDouble;
    }
    return s;
}

// An empty reference and an object without an Animator both give null, so callers need a single
// check.
Animator* animatorOf(const Ref<Object>& o) { return o ? o->get<Animator>() : nullptr; }

Animator* pivotAnimator(const ComboManager& cm) { return animatorOf(cm.cameraPivot); }

// On a swing that names its sides, `set` goes to the animator of `who`, one of its doubles;
// false when that double has none, which ends the step. A swing naming neither side sets
// nothing and the step goes on.
template <class Set>
bool onNamedSide(const Sides& s, const Ref<Object>& who, Set set)
{
    if (!s.named)
        return true;
    Animator* anim = animatorOf(who);
    if (!anim)
        return false;
    set(*anim);
    return true;
}

} // namespace

void HammerManager::declare(Operations& ops)
{
    // Every step that invoke calls by name in this class is registered here; a new delayed step
    // needs its entry too.
    ops.on("HammerPicking", &HammerManager::HammerPicking);
    ops.on("HammerPicked", &HammerManager::HammerPicked);
    ops.on("ReactionOnHammerHit", &HammerManager::ReactionOnHammerHit);
    ops.on("SmallHitVFX", &HammerManager::SmallHitVFX);
    ops.on("LargeHitVFX", &HammerManager::LargeHitVFX);
    ops.on("IdleStateAfterReaction", &HammerManager::IdleStateAfterReaction);
    ops.on("GettingDownOnHammer", &HammerManager::GettingDownOnHammer);
    ops.on("WaitForHeavyAttack", &HammerManager::WaitForHeavyAttack);
    ops.on("WaitForHammerButtonTrue", &HammerManager::WaitForHammerButtonTrue);
    ops.on("OnHammerAttackHappend", &HammerManager::OnHammerAttackHappend);
    ops.on("DelayForHammerRegain", &HammerManager::DelayForHammerRegain);
}

void HammerManager::start()
{
    isLowerReaction = false;
    if (hammer)
        hammer->setActive(false);
}

void HammerManager::update()
{
    ComboManager* cm = ComboManager::cm_Instance.get();
    // Each double watches only the hammer in its own hand. Once that is hidden, drop does nothing
    // in later frames.
    if (cm && LetGo::roundOver(*cm))
        LetGo::drop(hammer, cm->hammerOnGround);
}

void HammerManager::HammerPicking()
{
    ComboManager* cm = ComboManager::cm_Instance.get();
    LevelManager* roster = LevelManager::level_Manager.get();
    if (!cm || !roster || !cm->hammerOnGround)
        return;
    cm->hammerOnGround->setActive(false);
    const Sides s = sidesOf(*cm, *roster);
    if (!s.named || !s.attacker)
        return;
    // The hammer is shown through the attacker's own HammerManager, so the result is the same
    // whichever double runs this step.
    HammerManager* hand = s.attacker->get<HammerManager>();
    if (!hand || !hand->hammer)
        return;
    hand->hammer->setActive(true);
}

void HammerManager::HammerPicked()
{
    ComboManager* cm = ComboManager::cm_Instance.get();
    LevelManager* roster = LevelManager::level_Manager.get();
    if (!cm || !roster)
        return;
    // Set before the doubles are checked, so the pick-up is recorded even when they cannot be
    // turned to each other.
    cm->ishammerPicked = true;
    const Sides s = sidesOf(*cm, *roster);
    if (!s.playerDouble || !s.enemyDouble)
        return;
    s.playerDouble->transform().lookAt(s.enemyDouble->transform().position());
    s.enemyDouble->transform().lookAt(s.playerDouble->transform().position());
}

// Picks the follow-up by hammerAttackCount. A count other than 1 or 2 schedules only
// WaitForHammerButtonTrue, and a named victim without an Animator ends the step with nothing
// scheduled.
void HammerManager::ReactionOnHammerHit()
{
    ComboManager* cm = ComboManager::cm_Instance.get();
    LevelManager* roster = LevelManager::level_Manager.get();
    if (!cm || !roster)
        return;
    const Sides s = sidesOf(*cm, *roster);
    if (cm->hammerAttackCount == kCloseSwing) {
        if (!onNamedSide(s, s.victim, [](Animator& a) { a.setInteger("HammerReaction", kCloseSwing); }))
            return;
        invoke("IdleStateAfterReaction", kReactionResetDelay);
        // A second impact event of the same swing must not schedule a second fall.
        if (!isLowerReaction) {
            // Stays set until OnHammerAttackHappend clears it, so it covers the victim's time on
            // the ground as well as the wait for the fall.
            isLowerReaction = true;
            invoke("GettingDownOnHammer", kFallDelay);
        }
    }
    if (cm->hammerAttackCount == kHeavySwing) {
        if (!onNamedSide(s, s.victim, [](Animator& a) { a.setInteger("HammerReaction", kHeavySwing); }))
            return;
        invoke("WaitForHeavyAttack", kHeavyEndDelay);
    }
    invoke("WaitForHammerButtonTrue", kBusyDelay);
}

void HammerManager::IdleStateAfterReaction()
{
    ComboManager* cm = ComboManager::cm_Instance.get();
    LevelManager* roster = LevelManager::level_Manager.get();
    if (!cm || !roster)
        return;
    // Serves both swings: the close one schedules it straight from the impact, the heavy one from
    // WaitForHeavyAttack.
    const Sides s = sidesOf(*cm, *roster);
    if (!onNamedSide(s, s.victim, [](Animator& a) { a.setInteger("HammerReaction", 0); }))
        return;
    Animator* pivot = pivotAnimator(*cm);
    if (!pivot)
        return;
    pivot->setInteger("Zoom", 1);
}

void HammerManager::GettingDownOnHammer()
{
    ComboManager* cm = ComboManager::cm_Instance.get();
    LevelManager* roster = LevelManager::level_Manager.get();
    if (!cm || !roster)
        return;
    const Sides s = sidesOf(*cm, *roster);
    if (!onNamedSide(s, s.victim, [](Animator& a) { a.setBool("LowReactionDown", true); }))
        return;
    // The close swing reaches its end through this call, so a fall that could not be set on a
    // named victim schedules no end either.
    invoke("OnHammerAttackHappend", kDownTime);
}

void HammerManager::WaitForHeavyAttack()
{
    ComboManager* cm = ComboManager::cm_Instance.get();
    LevelManager* roster = LevelManager::level_Manager.get();
    if (!cm || !roster)
        return;
    const Sides s = sidesOf(*cm, *roster);
    // This step addresses the attacker, not the victim: hammerPick is cleared on the double that
    // swung.
    if (!onNamedSide(s, s.attacker, [](Animator& a) { a.setBool("hammerPick", false); }))
        return;
    invoke("OnHammerAttackHappend", kHeavyReturnDelay);
    invoke("IdleStateAfterReaction", kReactionResetDelay);
}

void HammerManager::WaitForHammerButtonTrue()
{
    // The flag turns true 4 s after the impact and false again in OnHammerAttackHappend, 5 s after
    // a heavy impact or 9.44 s after a close one.
    if (ComboManager* cm = ComboManager::cm_Instance.get())
        cm->hammerButtonClick = true;
}

void HammerManager::hitVictim(const Ref<Object>& effect, float amount)
{
    // The effect is a condition for the damage: without it or vfxPoint, Health stays as it is.
    if (!effect || !vfxPoint)
        return;
    VFXManager::playAt(*effect, *vfxPoint);
    if (ComboManager* cm = ComboManager::cm_Instance.get())
        cm->PainByHammer();

    LevelManager* roster = LevelManager::level_Manager.get();
    if (!roster)
        return;
    // The side comes from this double's own tag, not from hammerPerson, so the step has to run on
    // the double that swings. Any tag other than "Player" hits the player's fighter.
    const Ref<Object> fighter = object().compareTag("Player") ? LevelManager::at(roster->enemy, roster->enemyRand_1)
                                                              : LevelManager::at(roster->players, roster->playerRand);
    if (!fighter)
        return;
    HitReaction* hit = fighter->get<HitReaction>();
    if (!hit || !hit->U_S)
        return;
    // Straight off the record: no block, reach or reaction, and no floor.
    hit->U_S->Health -= amount;
}

void HammerManager::SmallHitVFX()
{
    VFXManager* vfx = VFXManager::vfx_Instance.get();
    if (!vfx)
        return;
    hitVictim(vfx->combo3_VFX, kSmallHitDamage);
}

void HammerManager::LargeHitVFX()
{
    VFXManager* vfx = VFXManager::vfx_Instance.get();
    HealthManagerAccordingLevel* difficulty = HealthManagerAccordingLevel::h_Instance.get();
    if (!vfx || !difficulty)
        return;
    // The amount follows the difficulty, while the close swing takes a fixed 2 points.
    hitVictim(vfx->kick_VFX, difficulty->hammerPowerLess);
}

void HammerManager::OnHammerAttackHappend()
{
    ComboManager* cm = ComboManager::cm_Instance.get();
    LevelManager* roster = LevelManager::level_Manager.get();
    if (!cm || !roster)
        return;
    // Cleared before the check on the doubles, so an attack cut short by the round end does not
    // keep the next close swing from scheduling its fall.
    isLowerReaction = false;
    // An attack whose doubles the round end took has nothing left to give back.
    if (roster->doubles.heldByAnother(Exchange::Hammer))
        return;
    const Sides s = sidesOf(*cm, *roster);
    // Both doubles and both fighters must be there before anything is swapped or released.
    if (!s.playerDouble || !s.enemyDouble || !LevelManager::at(roster->players, roster->playerRand) ||
        !LevelManager::at(roster->enemy, roster->enemyRand_1))
        return;
    cm->swapBack();
    roster->doubles.release(Exchange::Hammer);

    if (s.named) {
        // The attacker needs no test of its own: on a named swing it is one of the two doubles
        // checked above.
        HammerManager* hand = s.attacker->get<HammerManager>();
        if (!hand || !hand->hammer)
            return;
        hand->hammer->setActive(false);
        if (cm->hammerPerson == "Player") {
            if (!cm->hammerOnGround)
                return;
            cm->hammerOnGround->setActive(false);
        }
    }

    cm->hammerButtonClick = false;
    cm->isEnemyAttacking = false;
    cm->hammerButtonClickByPlayer = false;
    cm->isHammerAttackHappend = false;
    // Must come after the last use of the sides. From here sidesOf reports no named side, so a
    // step still pending sets nothing on the doubles' animators.
    cm->hammerPerson = "";
    invoke("DelayForHammerRegain", kRegainDelay);
}

void HammerManager::DelayForHammerRegain()
{
    if (ComboManager* cm = ComboManager::cm_Instance.get())
        cm->hammerAttackHappening = false;
}

} // namespace tb
