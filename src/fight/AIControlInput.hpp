#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/anim/Animator.hpp"

namespace tb {

class User_Stats;

// Plays the opponent: closes in, backs off, sidesteps punches, dodges kicks, strikes when the
// target is open, and waits the difficulty's delay between strikes.
class AIControlInput : public Behaviour {
public:
    Ref<Object> Target;
    float DistanceToKeep = 2.5f;
    bool punched = false;
    int DirDecision = 0;
    float Stamina = 0.0f; // own health/stamina balance, 0..1
    Ref<User_Stats> AS_Scripts;
    Ref<Animator> Anim;
    // What the opponent does: fight as the difficulty says, or, as the training room's dummy,
    // stand still or stand in its guard.
    enum class Drill { Fight, Stand, Guard };
    Drill drill = Drill::Fight;

    static void declare(Operations& ops);
    void RegainAttack();

protected:
    void start() override;
    void update() override;

private:
    // Both answer false when a missing reference ends the frame's work.
    bool MoveToTarget();
    bool Attack(User_Stats& target);
};

} // namespace tb
