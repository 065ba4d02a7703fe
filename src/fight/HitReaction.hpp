#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioClip.hpp"

#include <string>
#include <vector>

namespace tb {

class User_Stats;

// A fighter's damage path: its own attack animations call it at the frame of contact, and it
// decides whether the blow lands on the target, what it costs, and which reactions, sounds,
// shakes and pauses follow. It also watches its own fighter's health and starts the end of
// the round on a knock-out.
class HitReaction : public Behaviour {
public:
    static constexpr float kKnockOutHealth = 5.0f; // health points; at or below, the fighter is out

    bool SlowmotionKO = false;
    Ref<User_Stats> U_S;
    AnimStateInfo stateInfo;
    float DistanceToReact = 0.5f;
    std::vector<ClipRef> HitSFXlow;
    std::vector<ClipRef> BlockSFXlow;
    ClipRef HardHitBoom;
    bool appliedSlowmo = false;
    bool AllowHit = false;
    bool Online = false;
    float Damage = 0.0f;
    bool hitHappend = false;
    std::string name;
    Ref<Object> leftPunchHit;
    Ref<Object> rightPunchHit;
    Ref<Object> leftKickHit;
    Ref<Object> rightKickHit;

    static void declare(Operations& ops);

    void TakeDamage(float Damage);
    // This fighter has lost the round (its health ran out, or the clock ran out on it): the
    // round end at once, the bell at 7 s, the result panel at 20 s; once per fighter.
    void knockOut();
    void InitiationOfParticle(const std::string& hitPoint);
    void SetDamage(float HitDamage);
    void HitReact(int HitID);

    void Wait();
    void WaitForBell();
    void WinLoosePanel();
    // The result panel this fighter's knock-out has due, at once: the end screen skipped.
    void ShowResultNow();
    void StopSlowMo();
    void DelayForWhile();
    void DelayForWhileEnemy();
    void DelayForWhilePlayer();

protected:
    void start() override;
    void update() override;

private:
    void SetupHealth();

    bool knockOutStarted_ = false; // the knock-out timeline runs once per fighter
};

} // namespace tb
