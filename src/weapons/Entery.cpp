#include "weapons/Entery.hpp"

#include "combo/ComboManager.hpp"
#include "platform/anim/Animator.hpp"
#include "state/LevelManager.hpp"

#include <glm/glm.hpp>

#include <utility>

namespace tb {
namespace {

constexpr float kFirstTick = 0.0001f;   // seconds until the walk's first "TargetFinder"
constexpr float kTickInterval = 0.1f;   // seconds between "TargetFinder" ticks
constexpr float kMeetDistance = 1.2f;   // metres between the doubles that end the walk
constexpr float kArriveDistance = 0.8f; // metres from `target` at which the walker stops
constexpr float kRegainDelay = 4.0f;    // "DelayForHammerRegain" after the walk

struct Doubles {
    Ref<Object> player;
    Ref<Object> enemy;
};

// The doubles in play, and whether the fighters they stand in for are there too.
bool doublesInPlay(Doubles& d)
{
    const LevelManager* roster = LevelManager::level_Manager.get();
    if (!roster)
        return false;
    d.player = LevelManager::at(roster->comboPlayers, roster->playerRand);
    d.enemy = LevelManager::at(roster->comboEnemy, roster->enemyRand_1);
    return d.player && d.enemy && LevelManager::at(roster->players, roster->playerRand) &&
           LevelManager::at(roster->enemy, roster->enemyRand_1);
}

Animator* pivotOf(const ComboManager& cm) { return cm.cameraPivot ? cm.cameraPivot->get<Animator>() : nullptr; }

// The doubles meet facing the ring's middle, not each other: the fighters back in their
// places turn to each other about the vertical, so the fight picks up face to face.
void faceEachOther()
{
    const LevelManager* roster = LevelManager::level_Manager.get();
    if (!roster)
        return;
    const Ref<Object> player = LevelManager::at(roster->players, roster->playerRand);
    const Ref<Object> enemy = LevelManager::at(roster->enemy, roster->enemyRand_1);
    if (!player || !enemy)
        return;
    for (auto [who, at] : {std::pair{player, enemy}, std::pair{enemy, player}}) {
        glm::vec3 point = at->transform().position();
        point.y = who->transform().position().y;
        who->transform().lookAt(point);
    }
}

} // namespace

void Entery::declare(Operations& ops)
{
    ops.on("EntryForPlayer", &Entery::EntryForPlayer);
    ops.on("EntryForEnemy", &Entery::EntryForEnemy);
    ops.on("TargetFinder", &Entery::TargetFinder);
    ops.on("DelayForHammerRegain", &Entery::DelayForHammerRegain);
}

void Entery::start()
{
    enemyCenterTarget = true;
    playerCenterTarget = true;
}

void Entery::onCollisionEnter(Object& other)
{
    if (!other.compareTag("Player") && !other.compareTag("Enemy"))
        return;
    if (transform().childCount() == 0)
        return;
    const Transform& mark = transform().child(0).transform();
    other.transform().setPositionAndRotation(mark.position(), mark.rotation());
}

void Entery::EntryForPlayer() { beginWalk(true); }

void Entery::EntryForEnemy() { beginWalk(false); }

// EntryForPlayer walks the opponent's double in, EntryForEnemy the player's; the walker
// always plays `entryRev`.
void Entery::beginWalk(bool playerEnters)
{
    ComboManager* cm = ComboManager::cm_Instance.get();
    Doubles d;
    if (!cm || !doublesInPlay(d) || !LevelManager::level_Manager->doubles.take(Exchange::EntryWalk))
        return;
    cm->swapIn();

    Animator* playerAnim = d.player->get<Animator>();
    Animator* enemyAnim = d.enemy->get<Animator>();
    if (!playerAnim || !enemyAnim || !cm->entry || !cm->entryRev)
        return;
    enemyAnim->setGraph(playerEnters ? cm->entryRev : cm->entry);
    playerAnim->setGraph(playerEnters ? cm->entry : cm->entryRev);

    if (!target)
        return;
    const glm::vec3 goal = target->transform().position();
    d.player->transform().lookAt(goal);
    d.enemy->transform().lookAt(goal);

    Animator* pivot = pivotOf(*cm);
    if (!pivot)
        return;
    pivot->setInteger("Zoom", 2);
    if (playerEnters) {
        playerCenterTarget = false;
        enemyAnim->setBool("IsEnter", true);
    } else {
        enemyCenterTarget = false;
        playerAnim->setBool("IsEnter", true);
    }
    invokeRepeating("TargetFinder", kFirstTick, kTickInterval);
}

void Entery::TargetFinder()
{
    ComboManager* cm = ComboManager::cm_Instance.get();
    Doubles d;
    if (!cm || !doublesInPlay(d))
        return;
    // The round end took the doubles: the walk is over without giving them back.
    if (LevelManager::level_Manager->doubles.heldByAnother(Exchange::EntryWalk)) {
        cancelInvoke("TargetFinder");
        return;
    }

    if (glm::distance(d.enemy->transform().position(), d.player->transform().position()) < kMeetDistance) {
        Animator* pivot = pivotOf(*cm);
        if (!pivot)
            return;
        pivot->setInteger("Zoom", 1);
        cancelInvoke("TargetFinder");
        invoke("DelayForHammerRegain", kRegainDelay);
        cm->isEntryCombo = false;
        cm->swapBack();
        LevelManager::level_Manager->doubles.release(Exchange::EntryWalk);
        faceEachOther();
    }

    // The rest runs in the ending tick too, on the doubles just switched off.
    if (!target)
        return;
    const glm::vec3 goal = target->transform().position();
    if (!enemyCenterTarget)
        d.player->transform().lookAt(goal);
    if (!playerCenterTarget)
        d.enemy->transform().lookAt(goal);

    if (glm::distance(d.enemy->transform().position(), goal) < kArriveDistance) {
        Animator* enemyAnim = d.enemy->get<Animator>();
        if (!enemyAnim)
            return;
        enemyAnim->setBool("IsEnter", false);
        enemyCenterTarget = true;
    }
    if (glm::distance(d.player->transform().position(), goal) < kArriveDistance) {
        Animator* playerAnim = d.player->get<Animator>();
        if (!playerAnim)
            return;
        playerAnim->setBool("IsEnter", false);
        playerCenterTarget = true;
    }
}

void Entery::DelayForHammerRegain()
{
    if (ComboManager* cm = ComboManager::cm_Instance.get())
        cm->hammerAttackHappening = false;
}

} // namespace tb
