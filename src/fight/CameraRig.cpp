#include "fight/CameraRig.hpp"

#include "fight/ChairTarget.hpp"
#include "fight/ExchangeState.hpp"
#include "fight/FKManage.hpp"
#include "fight/User_Stats.hpp"
#include "platform/PerFrame.hpp"
#include "platform/Scene.hpp"
#include "platform/World.hpp"
#include "state/LevelManager.hpp"

#include <algorithm>

namespace tb {
namespace {

// Fractions of the remaining turn per frame at 60 frames a second.
constexpr float kFightTurnEase = 0.03f;  // real-time fight
constexpr float kComboTurnEase = 0.015f; // on the doubles
constexpr float kTurnSeconds = 1.0f;     // of an object attack: turning toward the victim
constexpr float kHoldSeconds = 3.0f;     // then holding still

glm::quat nlerp(const glm::quat& from, glm::quat to, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(from, to) < 0.0f)
        to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}

glm::vec3 midpoint(const Object& a, const Object& b)
{
    const glm::vec3 pb = b.transform().position();
    return (a.transform().position() - pb) * 0.5f + pb;
}

} // namespace

void CameraRig::ShakeCamera(float ShakePwr, float ShakeDur)
{
    ShakeAmount = ShakePwr;
    ShakeTimer = ShakeDur;
}

void CameraRig::start()
{
    if (Ref<Object> settings = scene().findWithTag(FKManage::kTag))
        GameSets = settings->get<FKManage>();
    isRotate = false;
}

Routine CameraRig::rotationHold()
{
    co_await seconds(kTurnSeconds);
    isRotate = true;
    co_await seconds(kHoldSeconds);
    isRotate = false;
}

void CameraRig::update()
{
    if (!GameSets || !GameSets->enabled())
        return;

    if (!Player || !Enemy) {
        if (!Player)
            Player = GameSets->LocalPlayer;
        if (!Enemy)
            Enemy = GameSets->Enemy;
    } else if (!frame()) {
        return;
    }

    if (ShakeTimer < 0.0f) {
        if (!MainCamHolder)
            return;
        Transform& holder = MainCamHolder->transform();
        holder.setLocalPosition(holder.localPosition() * (1.0f - perFrame::ease(MoveSpeed, world().time().deltaTime())));
    }
}

bool CameraRig::frame()
{
    Player = GameSets->LocalPlayer;
    Enemy = GameSets->Enemy;

    ExchangeState* cm = ExchangeState::instance.get();
    LevelManager* roster = LevelManager::level_Manager.get();
    if (!cm || !roster)
        return false;
    Transform& rig = transform();
    const float dt = world().time().deltaTime();
    const auto easePosition = [&](const glm::vec3& goal) {
        rig.setPosition(rig.position() + (goal - rig.position()) * perFrame::ease(MoveSpeed, dt));
    };
    const auto easeRotation = [&](const glm::quat& goal, float factor) {
        rig.setRotation(nlerp(rig.rotation(), goal, perFrame::ease(factor, dt)));
    };
    const Ref<Object> comboPlayer = LevelManager::at(roster->comboPlayers, roster->playerRand);
    const Ref<Object> comboEnemy = LevelManager::at(roster->comboEnemy, roster->enemyRand_1);

    if (cm->isHammerAttackHappend) {
        if (!comboPlayer || !comboEnemy)
            return false;
        easePosition(midpoint(*comboPlayer, *comboEnemy));
    } else if (cm->tauntDelay) {
        // Held still during a taunt: only the follow below.
    } else {
        const Ref<Object> fighter = LevelManager::at(roster->players, roster->playerRand);
        if (!fighter)
            return false;
        if (fighter->activeInHierarchy()) {
            if (!Player || !Enemy)
                return false;
            User_Stats* stats = Player->get<User_Stats>();
            if (!stats || !stats->CameraTracker)
                return false;
            easeRotation(stats->CameraTracker->transform().rotation(), kFightTurnEase);
            easePosition(midpoint(*Player, *Enemy));
        } else {
            if (!comboPlayer || !comboEnemy)
                return false;
            if (cm->comboPerson == "Enemy") {
                easeRotation(comboPlayer->transform().rotation(), kComboTurnEase);
            } else if (!cm->chairAttackPressed) {
                easeRotation(comboEnemy->transform().rotation(), kComboTurnEase);
            } else if (!isRotate) {
                // One more hold per frame until the first sets isRotate; see rotationHold.
                startRoutine(rotationHold());
                const Ref<Object>& victim = cm->chairTablePerson == "Player" ? comboEnemy : comboPlayer;
                ChairTarget* target = victim->get<ChairTarget>();
                if (!target || !target->cameraTarget)
                    return false;
                easeRotation(target->cameraTarget->transform().rotation(), kComboTurnEase);
            }
            easePosition(midpoint(*comboPlayer, *comboEnemy));
        }
    }

    if (!Player)
        return false;
    easePosition(Player->transform().position());
    return true;
}

} // namespace tb
