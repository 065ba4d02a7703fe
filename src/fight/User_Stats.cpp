#include "fight/User_Stats.hpp"

#include "fight/ExchangeState.hpp"
#include "fight/FightEvents.hpp"
#include "fight/HitReaction.hpp"
#include "platform/PerFrame.hpp"
#include "platform/World.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"

#include <glm/gtc/quaternion.hpp>

namespace tb {
namespace {

constexpr std::string_view kLocomotion = "Locomotion";

constexpr float kBackStepSpeed = 1.0f; // units per second, stepping away from the target
constexpr float kTurnRate = 1.5f;      // fraction of the remaining turn per second

// Forward step while attacking, units per second, by stamina.
constexpr float kTiredStaminaBelow = 40.0f;
constexpr float kTiredForwardSpeed = 0.2f;
constexpr float kWornStaminaBelow = 80.0f;
constexpr float kWornForwardSpeed = 0.4f;
constexpr float kFreshForwardSpeed = 0.6f;

// Stamina drain while attacking, points per second; rest regenerates this many times faster.
constexpr float kKickDrain = 35.0f;
constexpr float kHeavyPunchDrain = 35.0f; // punch damage above 3
constexpr float kMediumPunchDrain = 20.0f; // punch damage above 2
constexpr float kLightPunchDrain = 5.0f;
constexpr float kHeavyPunchDamage = 3.0f;
constexpr float kMediumPunchDamage = 2.0f;
constexpr float kRegenerationFactor = 5.0f;

constexpr int kAttackStyles = 5;          // "Style" 0..4

// Playback speed by stamina, each bound exclusive.
struct SpeedBand {
    float staminaBelow;
    float speed;
};
constexpr SpeedBand kSpeedBands[] = {{10.0f, 0.65f}, {20.0f, 0.7f}, {40.0f, 0.9f}, {60.0f, 1.0f}};
constexpr float kRestedSpeed = 1.2f;

// The Hard opponent's second wind: health points per frame at 60 frames a second.
constexpr float kRegenerationPerFrame = 0.01f;
constexpr float kRegenerationHealthBelow = 70.0f;

} // namespace

void User_Stats::start()
{
    anim = object().get<Animator>();
    HIT_React = object().get<HitReaction>();
    chooseTarget();
}

void User_Stats::update()
{
    AssignStats();
    ActionDetail();
    latchPresses();
}

void User_Stats::fixedUpdate()
{
    // Each step below ends on its own missing reference, so the target is chosen again even
    // while the fighter has none.
    if (SetInput) {
        InputStats();
        // Asked for no walk, the fighter turns to face its opponent, as the opponent does, so
        // a player at the keys never stands punching the ropes with the opponent behind.
        if (Speed == 0.0f && Dir == 0.0f && anim && stateInfo.isName(kLocomotion))
            PlayerRetargetting();
        MoveBack();
        MoveForward();
    } else if (anim) {
        stateInfo = anim->currentState();
        if (stateInfo.isName(kLocomotion))
            PlayerRetargetting();
    }
    if (SetStamina)
        StaminaSystem();
    stepBackFromTarget();
    chooseTarget();
}

void User_Stats::chooseTarget()
{
    LevelManager* roster = LevelManager::level_Manager.get();
    if (!roster)
        return;
    Target = object().compareTag("Player") ? LevelManager::at(roster->enemy, roster->enemyRand_1)
                                           : LevelManager::at(roster->players, roster->playerRand);
}

void User_Stats::AssignStats()
{
    if (!anim)
        return;
    stateInfo = anim->currentState();
    const float sign = InvertedControl ? -1.0f : 1.0f;
    anim->setFloat("X", sign * Speed);
    anim->setFloat("Y", sign * Dir);
    anim->setBool("Dodge", stateInfo.isName(kLocomotion));
    anim->setBool("Block", Block); // the guard the hit handler tests, shown
    // The player's dodge, shown: the opponent answers it (only kicks), so the player sees it held.
    anim->setBool("Dodging", Dodge && object().compareTag("Player"));
    if ((Punch && !anim->getBool("Punch")) || (Kick && !anim->getBool("Kick")))
        FightEvents::report(world(), FightEvents::Kind::Thrown, FightEvents::sideOf(object()));
    anim->setBool("Punch", Punch);
    anim->setBool("Kick", Kick);
    anim->setFloat("Style", static_cast<float>(styleID));
}

void User_Stats::ActionDetail()
{
    if (!anim)
        return;
    if (anim->getBool("Punch"))
        actionID = 0;
    if (anim->getBool("Kick")) {
        actionID = 1;
        staminaReductionValue = kKickDrain;
    } else if (actionID == 1) {
        staminaReductionValue = kKickDrain;
    } else if (actionID == 0) {
        if (!HIT_React)
            return;
        const float damage = HIT_React->Damage;
        staminaReductionValue = damage > kHeavyPunchDamage    ? kHeavyPunchDrain
                                : damage > kMediumPunchDamage ? kMediumPunchDrain
                                                              : kLightPunchDrain;
    }

    for (const SpeedBand& band : kSpeedBands)
        if (Stamina < band.staminaBelow) {
            anim->setSpeed(band.speed);
            return;
        }
    anim->setSpeed(kRestedSpeed);
    // Only a fighter still standing gets its second wind: one at or below the knock-out line is
    // out, whichever of this step and the knock-out watch runs first in the frame.
    if (Alive && Health > HitReaction::kKnockOutHealth && Health < kRegenerationHealthBelow &&
        object().compareTag("Enemy") && world().prefs().getInt(keys::Mode) == modes::Hard)
        Health += kRegenerationPerFrame * perFrame::frames(world().time().deltaTime());
}

void User_Stats::InputStats()
{
    Input& input = world().input();
    Speed = -input.getAxis("Vertical");
    Dir = input.getAxis("Horizontal");
    // Guarding is held, as the on-screen buttons hold it.
    Block = input.getButton("Block");
    Dodge = input.getButton("Dodge");

    const std::uint64_t frame = world().time().frameCount();
    const bool firstStepOfFrame = inputFrame_ != frame;
    bool punchPressed = false;
    bool kickPressed = false;
    if (firstStepOfFrame) {
        punchPressed = punchPending_ || input.getButtonDown("Punch");
        kickPressed = kickPending_ || input.getButtonDown("Kick");
        Block = Block || blockPending_;
        Dodge = Dodge || dodgePending_;
        punchPending_ = kickPending_ = blockPending_ = dodgePending_ = false;
        inputFrame_ = frame;
    }

    if (!anim)
        return;
    stateInfo = anim->currentState();
    if (anim->getFloat("Attacking") == 1.0f || Stamina <= kExhaustedStamina) {
        // A press the fighter is too spent to answer is refused where the player sees it.
        if ((punchPressed || kickPressed) && Stamina <= kExhaustedStamina)
            FightEvents::report(world(), FightEvents::Kind::Tired, FightEvents::sideOf(object()));
        Punch = false;
        Kick = false;
        return;
    }
    // Later fixed steps of the same frame leave the intentions as the first one set them, so
    // the frame's per-frame step still hands a press to the animation.
    if (!firstStepOfFrame)
        return;
    Punch = punchPressed && !Block;
    if (Punch)
        styleID = world().random().range(0, kAttackStyles);
    Kick = kickPressed;
    if (Kick)
        styleID = world().random().range(0, kAttackStyles);
}

void User_Stats::latchPresses()
{
    // A press made while paused is dropped, not kept for the resume.
    if (!SetInput || world().time().timeScale() <= 0.0f)
        return;
    if (inputFrame_ == world().time().frameCount())
        return; // a fixed step of this frame already read them
    const Input& input = world().input();
    punchPending_ = punchPending_ || input.getButtonDown("Punch");
    kickPending_ = kickPending_ || input.getButtonDown("Kick");
    blockPending_ = blockPending_ || input.getButton("Block");
    dodgePending_ = dodgePending_ || input.getButton("Dodge");
}

void User_Stats::MoveBack()
{
    if (!object().compareTag("Enemy") && !object().compareTag("Player"))
        return;
    ExchangeState* combo = ExchangeState::instance.get();
    if (!combo || combo->forEnemyReaction)
        return;
    if (!Target)
        return;
    const glm::vec3 offset = Target->transform().position() - transform().position();
    if (glm::dot(offset, offset) < DistanceToStay * DistanceToStay)
        transform().translate(-transform().forward() * (kBackStepSpeed * world().time().deltaTime()));
}

void User_Stats::MoveForward()
{
    const float factor = Stamina < kTiredStaminaBelow  ? kTiredForwardSpeed
                         : Stamina < kWornStaminaBelow ? kWornForwardSpeed
                                                       : kFreshForwardSpeed;
    if (!anim || anim->getFloat("Attacking") == 0.0f)
        return;
    ExchangeState* combo = ExchangeState::instance.get();
    if (!combo)
        return;
    bool step = false;
    if (object().compareTag("Enemy")) {
        if (!Target)
            return;
        const glm::vec3 offset = Target->transform().position() - transform().position();
        step = !combo->forEnemyReaction && glm::dot(offset, offset) > DistanceToStay * DistanceToStay;
    } else if (object().compareTag("Player")) {
        step = !combo->forPlayerReaction;
    }
    if (step)
        transform().translate(transform().forward() * (factor * world().time().deltaTime()));
}

void User_Stats::PlayerRetargetting()
{
    if (!Target)
        return;
    const glm::vec3 own = transform().position();
    const glm::vec3 target = Target->transform().position();
    const glm::vec3 toTarget = glm::vec3(target.x, own.y, target.z) - own;
    if (glm::dot(toTarget, toTarget) < 1e-8f)
        return; // standing on the target's spot: no direction to face
    const glm::quat wanted = rotation::look(toTarget);
    transform().setRotation(glm::slerp(transform().rotation(), wanted, world().time().deltaTime() * kTurnRate));
}

void User_Stats::StaminaSystem()
{
    if (!anim)
        return;
    const float rate = staminaReductionValue;
    const float dt = world().time().deltaTime();
    if (anim->getFloat("Attacking") == 0.0f) {
        if (Stamina <= Health)
            Stamina += dt * rate * kRegenerationFactor;
    } else if (Stamina >= 0.0f) {
        Stamina -= dt * rate;
    }
}

bool User_Stats::spent() const
{
    const float restGain = world().time().fixedDeltaTime() * staminaReductionValue * kRegenerationFactor;
    return Stamina <= kExhaustedStamina && Health + restGain <= kExhaustedStamina;
}

void User_Stats::stepBackFromTarget()
{
    if (!object().compareTag("Enemy") || !Target)
        return;
    if (glm::distance(Target->transform().position(), transform().position()) < DistanceToStay)
        transform().translate(-transform().forward() * (kBackStepSpeed * world().time().deltaTime()));
}

} // namespace tb
