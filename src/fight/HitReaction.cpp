/*
 * Carries a blow from the attacker's animation to its target, and a fighter's loss of health to
 * the end of the round. SetDamage() works out what the blow is worth, HitReact() decides whether
 * it lands and applies it, and InitiationOfParticle() then shows the effect, so they need to run
 * in that order. They pass the result along in Damage and hitHappend. Apart from that, update()
 * watches this fighter's own health and starts the delayed knock-out steps through invoke(). The
 * reaction pauses are flags on the shared ExchangeState, raised by a hit and lowered by delayed
 * calls.
 */
#include "fight/HitReaction.hpp"

#include "ambience/RotateArounds.hpp"
#include "fight/CameraRig.hpp"
#include "fight/ExchangeState.hpp"
#include "fight/FightEvents.hpp"
#include "fight/UI.hpp"
#include "fight/User_Stats.hpp"
#include "fight/VFXManager.hpp"
#include "platform/World.hpp"
#include "platform/camera/Camera.hpp"
#include "state/AudioSwitch.hpp"
#include "state/HapticFeedback.hpp"

#include <algorithm>

namespace tb {
namespace {

// The knock-out timeline, seconds of game time after the knock-out.
constexpr float kBellDelay = 7.0f;
constexpr float kResultPanelDelay = 20.0f;
constexpr float kSlowMotionScale = 0.5f;
constexpr float kSlowMotionSeconds = 1.7f; // game time

constexpr float kSettleSeconds = 0.5f;          // after start, the reaction pauses are lifted
constexpr float kReactionPauseSeconds = 1.5f;   // "DelayForWhile", "DelayForWhileEnemy"
constexpr float kPlayerReactionSeconds = 2.0f;  // "DelayForWhilePlayer"

constexpr float kBlockStaminaPerDamage = 3.0f; // stamina points a block costs per damage point
constexpr float kHeavyBlowDamage = 5.0f;       // damage above this is a heavy blow

// Camera shake: strength, seconds.
constexpr float kHeavyShakePower = 0.03f;
constexpr float kHeavyShakeSeconds = 0.7f;
constexpr float kLightShakePower = 0.02f;
constexpr float kLightShakeSeconds = 0.6f;
constexpr float kHeavyImpactVolume = 1.0f;
constexpr float kLightImpactVolume = 0.7f;
constexpr float kBlockVolume = 1.0f;

// The result points into the caller's list, so it holds only while that list is unchanged. An
// empty list gives null, and the callers then play nothing.
const ClipRef* pick(const std::vector<ClipRef>& clips, Random& random)
{
    if (clips.empty())
        return nullptr;
    const int i = random.range(0, static_cast<int>(clips.size()));
    return &clips[static_cast<std::size_t>(i)];
}

} // namespace

// The delayed calls below name their methods with these same strings, so a renamed operation has
// to change in both places.
void HitReaction::declare(Operations& ops)
{
    ops.on("SetDamage", &HitReaction::SetDamage);
    ops.on("HitReact", &HitReaction::HitReact);
    ops.on("InitiationOfParticle", &HitReaction::InitiationOfParticle);
    ops.on("Wait", &HitReaction::Wait);
    ops.on("WaitForBell", &HitReaction::WaitForBell);
    ops.on("WinLoosePanel", &HitReaction::WinLoosePanel);
    ops.on("StopSlowMo", &HitReaction::StopSlowMo);
    ops.on("DelayForWhile", &HitReaction::DelayForWhile);
    ops.on("DelayForWhileEnemy", &HitReaction::DelayForWhileEnemy);
    ops.on("DelayForWhilePlayer", &HitReaction::DelayForWhilePlayer);
}

void HitReaction::start()
{
    U_S = object().get<User_Stats>();
    hitHappend = false;
    invoke("Wait", kSettleSeconds);
}

void HitReaction::update()
{
    SetupHealth();

    if (!U_S || !U_S->Target)
        return;
    Object& target = *U_S->Target;
    Animator* targetAnim = target.get<Animator>();
    if (!target.get<User_Stats>() || !targetAnim)
        return;
    stateInfo = targetAnim->currentState();
    // Refreshed every frame from the target's animation, so a target that is falling or getting up
    // cannot be hit. It starts false, so no blow lands before the first update that finds a
    // target.
    AllowHit = !stateInfo.isName("GetUpSupine") && !stateInfo.isName("GetUpProne") && !stateInfo.isName("Fall");
}

void HitReaction::SetupHealth()
{
    if (!U_S)
        return;
    // Health of exactly 5 already counts as out. Alive is not cleared here but in WaitForBell(),
    // when the bell is due.
    if (U_S->Health > kKnockOutHealth) {
        U_S->Alive = true;
        return;
    }
    knockOut();
}

void HitReaction::knockOut()
{
    // The hand-over below deactivates this fighter, which ends the watch; the latch keeps a
    // scene without a combo manager or doubles from starting the timeline every frame.
    if (knockOutStarted_)
        return;
    knockOutStarted_ = true;
    HapticFeedback::feel(world(), HapticFeedback::Feel::KnockOut);
    const bool isPlayer = object().compareTag("Player");
    if (ExchangeState* combo = ExchangeState::instance.get())
        combo->RoundEnd(isPlayer ? "Enemy" : "Player");
    // name keeps the loser, while RoundEnd above is given the opposite side. WinLoosePanel() reads
    // it later to choose the panel.
    name = isPlayer ? "Player" : "Enemy";
    invoke("WinLoosePanel", kResultPanelDelay);
    invoke("WaitForBell", kBellDelay);
}

// Takes the points as given, with no regard to guard, distance or the Damage member, and reports
// no event. If it brings the health to 5 or less, the next update() starts the knock-out.
void HitReaction::TakeDamage(float Damage)
{
    if (!U_S)
        return;
    U_S->Health -= Damage;
}

// Scales a blow by how evenly matched the attacker's own health and stamina are. With health 80
// and stamina 40 the ratio is 0.5, so a HitDamage of 10 gives 5; equal values above 0 give the
// full 10. The result stays in Damage until the next call, and HitReact() uses whatever is there.
void HitReaction::SetDamage(float HitDamage)
{
    if (!U_S)
        return;
    const float health = U_S->Health;
    const float stamina = U_S->Stamina;
    // The smaller over the larger; an exhausted or fallen fighter (a side at or below 0)
    // deals nothing rather than healing its target.
    float ratio = 0.0f;
    if (health < stamina)
        ratio = stamina > 0.0f ? health / stamina : 0.0f;
    else
        ratio = health > 0.0f ? stamina / health : 0.0f;
    Damage = std::clamp(ratio, 0.0f, 1.0f) * HitDamage;
}

void HitReaction::HitReact(int HitID)
{
    if (!U_S)
        return;
    if (U_S->Block || !U_S->Target)
        return;

    Object& target = *U_S->Target;
    const glm::vec3 offset = target.transform().position() - transform().position();
    User_Stats* victim = target.get<User_Stats>();
    Animator* victimAnim = target.get<Animator>();
    const FightEvents::Side side = FightEvents::sideOf(object());
    // Compares squares, so no root is needed; a target at exactly DistanceToReact is out of reach.
    // This comes before the checks on the victim, so a blow from too far away is reported even
    // when the target is down.
    if (!(glm::dot(offset, offset) < DistanceToReact * DistanceToReact)) {
        FightEvents::report(world(), FightEvents::Kind::OutOfReach, side);
        return;
    }
    if (!victim || !victimAnim || !AllowHit || !victim->Alive)
        return;

    Random& random = world().random();
    const glm::vec3 here = transform().position();

    // A guarded blow costs stamina and no health: a Damage of 4 takes 12 points. hitHappend is not
    // raised, so a block starts no hit effect of its own.
    if (victim->Block) {
        if (const ClipRef* clip = pick(BlockSFXlow, random))
            playEffectAt(world(), *clip, here, kBlockVolume);
        if (!Online)
            victim->Stamina -= kBlockStaminaPerDamage * Damage;
        FightEvents::report(world(), FightEvents::Kind::Blocked, side);
        return;
    }

    // A victim in the middle of its own attack is not interrupted, but still loses health below.
    // HitID is set before the trigger so that it is in place when the reaction starts.
    if (victimAnim->getFloat("Attacking") == 0.0f) {
        victimAnim->setFloat("HitID", static_cast<float>(HitID));
        victimAnim->setTrigger("Hit");
    }

    // Online, the blow changes no health, sets no pauses and reports no event; only the victim's
    // reaction, the shake and the sounds remain.
    if (Online) {
        hitHappend = false;
    } else {
        hitHappend = true;
        ExchangeState* combo = ExchangeState::instance.get();
        if (object().compareTag("Enemy")) {
            if (combo) {
                // FightCue shows this count by the opponent's portrait.
                combo->enemyComboCounter += 1;
                combo->forEnemyReaction = true;
                combo->tauntOfPlayer = true;
            }
            invoke("DelayForWhileEnemy", kReactionPauseSeconds);
        }
        if (object().compareTag("Player")) {
            if (combo) {
                combo->forPlayerReaction = true;
                combo->tauntOfEnemy = true;
                combo->forEnemyReaction = true;
            }
            // The pauses end whichever controls are shown: with the keyboard's hidden on-screen
            // controls nothing else would ever let the opponent move again.
            invoke("DelayForWhile", kReactionPauseSeconds);
            // A player's hit raises both reaction flags. The call above lowers forPlayerReaction
            // after 1.5 s, and this one lowers both after 2 s, so forEnemyReaction lasts the
            // longer.
            invoke("DelayForWhilePlayer", kPlayerReactionSeconds);
        }
        // Only the number changes here; the victim's own HitReaction notices a knock-out in its
        // update().
        victim->Health -= Damage;
        HapticFeedback::feel(world(), HapticFeedback::Feel::Blow);
        FightEvents::report(world(), FightEvents::Kind::Landed, side);
    }

    CameraRig* rig = U_S->UserCam ? U_S->UserCam->get<CameraRig>() : nullptr;
    // Damage is the scaled value, so a blow of 10 at half ratio is 5 and still counts as light.
    if (Damage > kHeavyBlowDamage) {
        playEffectAt(world(), HardHitBoom, here, kHeavyImpactVolume);
        if (const ClipRef* clip = pick(HitSFXlow, random))
            playEffectAt(world(), *clip, here, kHeavyImpactVolume);
        if (rig)
            rig->ShakeCamera(kHeavyShakePower, kHeavyShakeSeconds);
    } else {
        if (rig)
            rig->ShakeCamera(kLightShakePower, kLightShakeSeconds);
        if (const ClipRef* clip = pick(HitSFXlow, random))
            playEffectAt(world(), *clip, here, kLightImpactVolume);
    }
}

void HitReaction::InitiationOfParticle(const std::string& hitPoint)
{
    if (!hitHappend)
        return;
    // One hit gives at most one effect: the flag is used up here, even if hitPoint turns out to
    // name no known limb.
    hitHappend = false;
    VFXManager* vfx = VFXManager::vfx_Instance.get();
    if (!vfx)
        return;
    Ref<Object> effect;
    Ref<Object> point;
    if (hitPoint == "LeftLeg" || hitPoint == "RightLeg") {
        effect = vfx->kick_VFX;
        point = hitPoint == "LeftLeg" ? leftKickHit : rightKickHit;
    } else if (hitPoint == "LeftHand" || hitPoint == "RightHand") {
        effect = vfx->punch_VFX;
        point = hitPoint == "LeftHand" ? leftPunchHit : rightPunchHit;
    } else {
        return;
    }
    if (!effect || !point)
        return;
    VFXManager::playAt(*effect, *point);
}

void HitReaction::Wait()
{
    ExchangeState* combo = ExchangeState::instance.get();
    if (!combo)
        return;
    combo->forEnemyReaction = false;
    combo->forPlayerReaction = false;
}

void HitReaction::WaitForBell()
{
    Camera* mainCamera = Camera::main(scene());
    if (mainCamera)
        if (RotateArounds* circling = mainCamera->object().get<RotateArounds>())
            circling->setEnabled(false);
    if (!U_S)
        return;
    U_S->Alive = false;
    if (mainCamera)
        if (Animator* cameraAnim = mainCamera->object().getInParent<Animator>())
            cameraAnim->setTrigger("RoundEnd");
    if (SlowmotionKO && !appliedSlowmo) {
        world().time().setTimeScale(kSlowMotionScale);
        // The delay is in game time, which runs at half speed here, so 1.7 s lasts about 3.4 s for
        // the player.
        invoke("StopSlowMo", kSlowMotionSeconds);
    }
}

void HitReaction::WinLoosePanel()
{
    UI* panels = UI::ui_Intance.get();
    if (!panels)
        return;
    if (name == "Player")
        panels->onFail();
    else
        panels->onLevelComplete();
}

void HitReaction::ShowResultNow()
{
    // Acts only while the panel is still due, so a call before the knock-out or after the panel
    // has come does nothing. The pending call is cancelled first, or the panel would be raised a
    // second time.
    if (!world().scheduler().hasCall(*this, "WinLoosePanel"))
        return;
    cancelInvoke("WinLoosePanel");
    WinLoosePanel();
}

void HitReaction::StopSlowMo()
{
    world().time().setTimeScale(1.0f);
    // Set when the slow motion ends, and it keeps WaitForBell() from starting another.
    appliedSlowmo = true;
}

void HitReaction::DelayForWhile()
{
    if (ExchangeState* combo = ExchangeState::instance.get())
        combo->forPlayerReaction = false;
}

void HitReaction::DelayForWhileEnemy()
{
    if (ExchangeState* combo = ExchangeState::instance.get())
        combo->forEnemyReaction = false;
}

void HitReaction::DelayForWhilePlayer()
{
    if (ExchangeState* combo = ExchangeState::instance.get()) {
        combo->forEnemyReaction = false;
        combo->forPlayerReaction = false;
    }
}

} // namespace tb
