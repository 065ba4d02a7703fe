/*
 * Prepares the fight scene, then each frame ties the portraits and the opponent's call for its
 * partner to the state of the match. One condition drives most of the per-frame part: a tag match
 * whose two chosen fighters are active while neither combo counterpart is. It is worked out afresh
 * from the LevelManager roster, so no stored copy can go stale. When it holds and the opponent's
 * health is low enough, the second enemy is called through ExchangeState, with enemyIsCalled as
 * the latch that start() clears.
 */
#include "fight/LevelSelection.hpp"

#include "fight/ExchangeState.hpp"
#include "fight/User_Stats.hpp"
#include "platform/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"

namespace tb {
namespace {

constexpr float kSecondOpponentHealth = 50.0f; // the opponent calls its partner at or below this

bool isActive(const Ref<Object>& o) { return o && o->activeInHierarchy(); }

} // namespace

void LevelSelection::onEnable()
{
    claimSingleton(levelSelection_Instance, *this);
    if (mobileController)
        mobileController->setActive(true);
    if (mobileControllerDummy)
        mobileControllerDummy->setActive(false);
    world().time().setTimeScale(1.0f);
    if (world().prefs().getInt(keys::Players) == keys::OneAgainstOne)
        for (const Ref<Image>* portrait : {&p2, &E2})
            if (*portrait)
                (*portrait)->setEnabled(false);
}

void LevelSelection::start()
{
    for (const Ref<Object>& arena : levels)
        if (arena)
            arena->setActive(false);
    Preferences& prefs = world().prefs();
    // Written just before it is read back, so the lookup below uses 0 whatever was stored earlier.
    prefs.setInt(keys::levelNumber, 0);
    if (Ref<Object> arena = LevelManager::at(levels, prefs.getInt(keys::levelNumber)))
        arena->setActive(true);
    enemyIsCalled = false;
    if (const auto* mode = modes::keysOf(prefs.getInt(keys::Mode)); mode && countsStart)
        world().analytics().event(std::string(mode->prefix) + "LevelStart", {{"GamePlay", prefs.getInt(mode->levelNumber)}});
}

bool LevelSelection::normalFightOn() const
{
    const LevelManager* roster = LevelManager::level_Manager.get();
    if (!roster || world().prefs().getInt(keys::Players) != keys::TagMatch)
        return false;
    // The same index picks a fighter and its combo counterpart. A missing object counts as
    // inactive, so a missing fighter makes this false while a missing counterpart does not.
    return isActive(LevelManager::at(roster->enemy, roster->enemyRand_1)) &&
           isActive(LevelManager::at(roster->players, roster->playerRand)) &&
           !isActive(LevelManager::at(roster->comboEnemy, roster->enemyRand_1)) &&
           !isActive(LevelManager::at(roster->comboPlayers, roster->playerRand));
}

void LevelSelection::update()
{
    if (isActive(fade))
        fade->setActive(false);
    const bool on = normalFightOn();
    for (const Ref<Image>* portrait : {&p1, &E1, &E2})
        if (*portrait)
            (*portrait)->raycastTarget = on;
    // The partner's portrait takes every touch of a tag match: out of the normal fight it
    // cannot act, looks it, and a tap says why.
    if (p2) {
        p2->raycastTarget = world().prefs().getInt(keys::Players) == keys::TagMatch;
        if (Button* tag = p2->object().get<Button>())
            tag->interactable = on;
    }
    // Past this point normalFightOn() has found a roster and an active opponent, which is why
    // neither is tested for null below.
    if (!on || enemyIsCalled)
        return;
    const LevelManager* roster = LevelManager::level_Manager.get();
    const Ref<Object> opponent = LevelManager::at(roster->enemy, roster->enemyRand_1);
    const User_Stats* stats = opponent->get<User_Stats>();
    // Health of exactly 50 makes the call; 50.5 does not.
    if (!stats || stats->Health > kSecondOpponentHealth)
        return;
    enemyIsCalled = true;
    if (ExchangeState* combo = ExchangeState::instance.get())
        combo->SecondEnemyCall();
}

} // namespace tb
