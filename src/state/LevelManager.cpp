/*
 * Resolves the stored match set-up into list indices when the fight scene starts, then shows the
 * figures those indices pick. The order in start matters: indices are looked up first, then
 * figures are switched off, then the chosen ones are switched on. Combo doubles are switched off
 * and not shown here.
 */
#include "state/LevelManager.hpp"

#include "platform/World.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"

namespace tb {
namespace {

// Goes through at, so an index past the end of a shorter list, or an empty entry, is passed over;
// that lets one loop serve several lists.
void setActive(const std::vector<Ref<Object>>& list, int index, bool active)
{
    if (Ref<Object> o = LevelManager::at(list, index))
        o->setActive(active);
}

} // namespace

Ref<Object> LevelManager::at(const std::vector<Ref<Object>>& list, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return {};
    return list[static_cast<std::size_t>(index)];
}

void LevelManager::onEnable() { claimSingleton(level_Manager, *this); }

// A hand-edited or stale store may hold an index beyond the roster; the fight then opens
// with wrestler 1 rather than with nobody.
int LevelManager::storedPlayerIndex(std::string_view key) const
{
    const int stored = world().prefs().getInt(key);
    // The bound is the size of playerSelector for the tag partner's index too, not that of
    // s_Player. With an empty playerSelector the result is 0, for which at finds nothing.
    if (stored >= 0 && static_cast<std::size_t>(stored) < playerSelector.size())
        return stored;
    world().log().info("Stored \"" + std::string(key) + "\" " + std::to_string(stored) + " is outside the roster of " +
                       std::to_string(playerSelector.size()) + "; using wrestler 1");
    return 0;
}

void LevelManager::start()
{
    Preferences& prefs = world().prefs();
    const int mode = prefs.getInt(keys::Players);
    if (mode == keys::OneAgainstOne) {
        playerRand = storedPlayerIndex(keys::PlayerID);
        const std::string first = prefs.getString(keys::Enemy1);
        // A name that matches no entry leaves enemyRand_1 at the value it had, 0 unless something
        // else set it.
        for (std::size_t j = 0; j < enemySelector.size(); ++j)
            if (enemySelector[j] && enemySelector[j]->name() == first)
                enemyRand_1 = static_cast<int>(j);
    } else if (mode == keys::TagMatch) {
        playerRand = storedPlayerIndex(keys::PlayerID);
        s_playerRand = storedPlayerIndex(keys::S_Player);
        const std::string first = prefs.getString(keys::Enemy1);
        const std::string second = prefs.getString(keys::Enemy2);
        // Both names are looked up in s_Enemy, yet enemyRand_1 goes on to index enemy and
        // enemySelector, so these lists have to keep the same order.
        for (std::size_t j = 0; j < s_Enemy.size(); ++j) {
            if (!s_Enemy[j])
                continue;
            if (s_Enemy[j]->name() == first)
                enemyRand_1 = static_cast<int>(j);
            if (s_Enemy[j]->name() == second)
                s_enemyRand = static_cast<int>(j);
        }
    }

    for (int i = 0; i < static_cast<int>(playerSelector.size()); ++i) {
        setActive(playerSelector, i, false);
        setActive(comboPlayers, i, false);
        setActive(players, i, false);
    }
    for (int j = 0; j < static_cast<int>(enemySelector.size()); ++j) {
        setActive(enemy, j, false);
        setActive(comboEnemy, j, false);
        setActive(enemySelector, j, false);
    }

    // Has to follow the loops above, which would otherwise switch the chosen figures off again.
    setActive(players, playerRand, true);
    setActive(playerSelector, playerRand, true);
    setActive(enemy, enemyRand_1, true);
    setActive(enemySelector, enemyRand_1, true);
    if (isTwoEnemy) {
        setActive(enemy, enemyRand_2, true);
        setActive(enemySelector, enemyRand_2, true);
    }

    for (int j = 0; j < static_cast<int>(s_Enemy.size()); ++j)
        setActive(s_Enemy, j, false);
    for (int i = 0; i < static_cast<int>(s_Player.size()); ++i)
        setActive(s_Player, i, false);
    if (prefs.getInt(keys::Players) == keys::TagMatch) {
        setActive(s_Enemy, s_enemyRand, true);
        setActive(s_Player, s_playerRand, true);
    }
}

} // namespace tb
