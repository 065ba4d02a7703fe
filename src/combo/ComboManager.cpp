#include "combo/ComboManager.hpp"

#include "state/LevelManager.hpp"

namespace tb {
namespace {

struct Pair {
    Ref<Object> fighter;
    Ref<Object> double_;
};

// The fighters and doubles in play now, read from the roster at the moment of use.
bool inPlay(Pair& player, Pair& enemy)
{
    LevelManager* roster = LevelManager::level_Manager.get();
    if (!roster)
        return false;
    player = {LevelManager::at(roster->players, roster->playerRand), LevelManager::at(roster->comboPlayers, roster->playerRand)};
    enemy = {LevelManager::at(roster->enemy, roster->enemyRand_1), LevelManager::at(roster->comboEnemy, roster->enemyRand_1)};
    return player.fighter && player.double_ && enemy.fighter && enemy.double_;
}

void takePose(Object& to, const Object& from)
{
    to.transform().setPosition(from.transform().position());
    to.transform().setRotation(from.transform().rotation());
}

} // namespace

void ComboManager::start()
{
    claimSingleton(cm_Instance, *this);
    forEnemyReaction = false;
    forPlayerReaction = false;
    tauntOfEnemy = false;
    tauntOfPlayer = false;
    tauntDelay = false;
    isHammerAttackHappend = false;
    chairAttackPressed = false;
    cameraViewValue = 47.0f;
    enemyComboCounter = 0;
    comboPerson = "Player";
}

void ComboManager::swapIn()
{
    Pair player;
    Pair enemy;
    if (!inPlay(player, enemy))
        return;
    takePose(*player.double_, *player.fighter);
    takePose(*enemy.double_, *enemy.fighter);
    player.double_->setActive(true);
    player.fighter->setActive(false);
    enemy.double_->setActive(true);
    enemy.fighter->setActive(false);
}

void ComboManager::swapBack()
{
    Pair player;
    Pair enemy;
    if (!inPlay(player, enemy))
        return;
    takePose(*player.fighter, *player.double_);
    takePose(*enemy.fighter, *enemy.double_);
    player.fighter->setActive(true);
    player.double_->setActive(false);
    enemy.fighter->setActive(true);
    enemy.double_->setActive(false);
}

void ComboManager::RoundEnd(const std::string& _winner)
{
    winnerPerson = _winner;
    swapIn();
}

} // namespace tb
