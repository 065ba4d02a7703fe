/*
 * Steers a computer-run fighter by writing movement and strike commands into its own User_Stats
 * each frame. The update reads the current target, then either holds a fixed drill pose or, while
 * the animator's Busy is zero, lets MoveToTarget choose by distance and by what the target is
 * doing. MoveToTarget hands over to Attack only when the target is neither punching nor kicking.
 * The punched flag links Attack and RegainAttack: a strike sets it, and the delayed operation
 * clears it.
 */
#include "fight/AIControlInput.hpp"

#include "fight/ExchangeState.hpp"
#include "fight/HealthManagerAccordingLevel.hpp"
#include "fight/User_Stats.hpp"
#include "platform/World.hpp"

#include <algorithm>

namespace tb {
namespace {

constexpr float kTooCloseSquared = 0.6f; // square metres: nearer than about 0.775 m it backs off
constexpr float kCloseInRatio = 0.3f;    // closes in only while health > this × stamina
constexpr float kLowBalance = 0.3f;      // at or below, a fighter that is too close does not strike
constexpr float kHurtHealth = 15.0f;     // at or below, the opponent only kicks

} // namespace

// Registered under the same name that Attack passes to invoke and cancelInvoke, so the strings
// must stay equal.
void AIControlInput::declare(Operations& ops) { ops.on("RegainAttack", &AIControlInput::RegainAttack); }

void AIControlInput::start()
{
    AS_Scripts = object().get<User_Stats>();
    Anim = object().get<Animator>();
}

void AIControlInput::update()
{
    if (!AS_Scripts)
        return;
    Target = AS_Scripts->Target;
    if (AS_Scripts->Health <= 0.0f)
        return;
    // Drills return before the animator check, so they work without one. Commands are rewritten
    // every frame, leaving none over from an earlier fight.
    if (drill != Drill::Fight) {
        User_Stats& self = *AS_Scripts;
        self.Speed = 0.0f;
        self.Dir = 0.0f;
        self.Punch = false;
        self.Kick = false;
        self.Dodge = false;
        self.Block = drill == Drill::Guard;
        return;
    }
    if (!Anim)
        return;
    if (Anim->getFloat("Busy") == 0.0f) {
        ExchangeState* cm = ExchangeState::instance.get();
        if (!cm)
            return;
        // While forEnemyReaction is set the decision is skipped and earlier commands stand, but
        // the balance below is still refreshed.
        if (!cm->forEnemyReaction && !MoveToTarget())
            return;
    }

    const float health = AS_Scripts->Health;
    const float stamina = AS_Scripts->Stamina;
    const float larger = std::max(health, stamina);
    // Smaller over larger, so either one running low drops it: health 80 with stamina 20 gives
    // 0.25, under kLowBalance. MoveToTarget has already run, so it sees the previous value.
    Stamina = larger > 0.0f ? std::clamp(std::min(health, stamina) / larger, 0.0f, 1.0f) : 0.0f;
}

bool AIControlInput::MoveToTarget()
{
    if (!Target)
        return false;
    User_Stats* target = Target->get<User_Stats>();
    if (!target)
        return false;
    User_Stats& self = *AS_Scripts;

    const glm::vec3 between = self.transform().position() - Target->transform().position();
    const float d2 = glm::dot(between, between);

    // Squares are compared to avoid a root: the default 2.5 means 6.25. If the health test fails,
    // Speed and Dir keep their last values.
    if (d2 > DistanceToKeep * DistanceToKeep) {
        // Written as a product: a fighter out of stamina has no ratio to divide by.
        if (self.Health > kCloseInRatio * self.Stamina) {
            self.Speed = 0.0f;
            self.Dir = 1.0f;
        }
        self.Punch = false;
        self.Kick = false;
        return true;
    }

    if (d2 < kTooCloseSquared) {
        self.Speed = 0.0f;
        self.Dir = -1.0f;
        self.Punch = false;
        self.Dodge = false;
        self.Kick = false;
        self.Block = false;
        // With a better balance control goes on, and the branches below replace this retreat.
        if (Stamina <= kLowBalance)
            return true;
    }

    if (!target->Punch && !target->Kick) {
        if (!Attack(*target))
            return false;
        self.Dodge = false;
        self.Speed = static_cast<float>(DirDecision);
        self.Dir = static_cast<float>(DirDecision);
        return true;
    }
    if (target->Punch) {
        self.Speed = -1.0f;
        self.Dir = 0.0f;
        self.Dodge = false;
    }
    // Tested after the punch, so the kick's answer wins if both flags are up.
    if (target->Kick) {
        self.Speed = 0.0f;
        self.Dir = -1.0f;
        self.Dodge = true;
    }
    return true;
}

// The wait is queued by the first call after a strike, not by the strike itself; that same call
// also lowers the strike flags.
bool AIControlInput::Attack(User_Stats& target)
{
    if (punched) {
        HealthManagerAccordingLevel* difficulty = HealthManagerAccordingLevel::h_Instance.get();
        if (!difficulty)
            return false;
        // One more request per call while waiting; the first to fire ends the wait.
        invoke("RegainAttack", difficulty->delayTime);
    } else {
        // Drops requests still queued from the last wait; left alone, they would clear punched
        // early after the next strike.
        cancelInvoke("RegainAttack");
    }

    User_Stats& self = *AS_Scripts;
    if (self.Health > kHurtHealth) {
        Animator* targetAnim = target.object().get<Animator>();
        if (!targetAnim)
            return false;
        const bool targetAttacking = targetAnim->getFloat("Attacking") != 0.0f;
        // A guarding target is answered only with kicks; an open one may also be punched.
        if (target.Block || target.Dodge) {
            if (!targetAttacking) {
                if (punched) {
                    self.Kick = false;
                    self.Punch = false;
                    self.Block = false;
                } else {
                    self.Kick = true;
                    self.Punch = false;
                    self.Block = false;
                    punched = true;
                }
            } else {
                self.Kick = false;
                self.Punch = false;
                self.Block = false;
                Anim->setTrigger("Reset");
            }
        } else {
            if (!targetAttacking) {
                if (punched) {
                    self.Kick = false;
                    self.Punch = false;
                    self.Block = false;
                } else {
                    const bool kick = world().random().range(0, 3) == 0;
                    self.Kick = kick;
                    self.Punch = !kick;
                    self.Block = false;
                    punched = true;
                }
            } else {
                self.Kick = false;
                self.Punch = false;
                self.Block = false;
            }
        }
    } else {
        // Badly hurt, it ignores the target's guard and attack state, and leaves Block as it was.
        if (punched) {
            self.Kick = false;
            self.Punch = false;
        } else {
            self.Kick = true;
            self.Punch = false;
            punched = true;
        }
    }
    return true;
}

void AIControlInput::RegainAttack()
{
    punched = false;
    // Drawn once per wait and used for both Speed and Dir, so the drift holds steady between
    // strikes.
    DirDecision = world().random().range(-1, 1);
}

} // namespace tb
