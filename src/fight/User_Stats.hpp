#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/anim/Animator.hpp"

#include <cstdint>

namespace tb {

class HitReaction;

// A fighter's record: health, stamina, whom it faces, and the intentions of the moment that
// whoever drives it writes (keyboard, on-screen controls or the opponent logic). Every frame
// it turns them into animation parameters; at every fixed step it keeps the fighter spaced
// and facing, and runs the stamina economy.
class User_Stats : public Behaviour {
public:
    // At or below this stamina the keys start no punch or kick, and a touch's blow is spent.
    static constexpr float kExhaustedStamina = 10.0f;

    Ref<Animator> anim;
    AnimStateInfo stateInfo;
    Ref<HitReaction> HIT_React;
    bool SetInput = false;
    bool SetStamina = false;
    bool InvertedControl = false;
    Ref<Object> Target;
    Ref<Object> UserCam;       // carries the fight camera rig
    Ref<Object> CameraTracker; // the fight camera follows its rotation
    Ref<Object> CineTracker;   // where the cinematic camera stands for intro and end shots
    float DistanceToStay = 0.8f;
    float Speed = 0.0f;
    float Dir = 0.0f;
    bool Dodge = false;
    bool Block = false;
    bool Punch = false;
    bool Kick = false;
    int actionID = 0;
    int styleID = 0;
    float Health = 100.0f;
    float Stamina = 100.0f;
    bool Alive = true;
    float staminaReductionValue = 0.0f;

    // The fighter can no longer strike from the controls: its stamina is at or below the line
    // an attack must pass, and resting cannot lift it over (stamina refills only up to health,
    // by at most one step past it).
    bool spent() const;

protected:
    void start() override;
    void update() override;
    void fixedUpdate() override;

private:
    void chooseTarget();
    void AssignStats();
    void ActionDetail();
    void InputStats();
    void MoveBack();
    void MoveForward();
    void PlayerRetargetting();
    void StaminaSystem();
    void stepBackFromTarget();
    void latchPresses();

    // Keyboard presses: the first fixed step of a frame takes that frame's presses, and a
    // frame without a fixed step keeps them for the next one; a guard key held only in such
    // a frame (a tap) still guards for one step.
    std::uint64_t inputFrame_ = 0;
    bool punchPending_ = false;
    bool kickPending_ = false;
    bool blockPending_ = false;
    bool dodgePending_ = false;
};

} // namespace tb
