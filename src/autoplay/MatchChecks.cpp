/*
 * Reads the fight's global managers and turns broken match rules into readable text, with several
 * findings joined by commas. Both checks also return an empty string when their manager does not
 * exist, so a caller has to know by other means that a fight is loaded. The two small readers at
 * the end take their numbers from the saved preferences instead.
 */
#include "autoplay/MatchChecks.hpp"

#include "combo/ComboManager.hpp"
#include "platform/World.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"

#include <array>
#include <utility>
#include <vector>

namespace tb::autoplay {
namespace {

// Null entries are skipped. Only the object's own flag counts, so an inactive parent does not
// lower the number.
int activeIn(const std::vector<Ref<Object>>& list)
{
    int n = 0;
    for (const Ref<Object>& o : list)
        n += o && o->activeSelf() ? 1 : 0;
    return n;
}

} // namespace

std::string flagsLeftSet()
{
    if (!ComboManager::cm_Instance)
        return {};
    const ComboManager& cm = *ComboManager::cm_Instance;
    // isSecondCall is reported only while isPlayerEnter is set too; alone it counts as down.
    const std::array<std::pair<const char*, bool>, 7> flags{{
        {"isComboActive", cm.isComboActive},
        {"hammerAttackHappening", cm.hammerAttackHappening},
        {"hammerButtonClick", cm.hammerButtonClick},
        {"isChairButtonPressed", cm.isChairButtonPressed},
        {"chairAttackPressed", cm.chairAttackPressed},
        {"isEnemyChairAttack", cm.isEnemyChairAttack},
        {"isSecondCall", cm.isSecondCall && cm.isPlayerEnter},
    }};
    std::string set;
    for (const auto& [name, value] : flags)
        if (value)
            set += std::string(set.empty() ? "" : ", ") + name;
    return set;
}

std::string sidesNotStandingOnce(bool tag)
{
    if (!LevelManager::level_Manager)
        return {};
    const LevelManager& r = *LevelManager::level_Manager;
    std::string wrong;
    auto side = [&](const char* name, const std::vector<Ref<Object>>& fighters, const std::vector<Ref<Object>>& doubles,
                    const std::vector<Ref<Object>>& partners) {
        const int f = activeIn(fighters);
        const int d = activeIn(doubles);
        const int p = activeIn(partners);
        // In a match without tag, 1 fighter, 0 doubles and 0 partners passes, while 1 active
        // partner is already too many. Three zeros are reported in either kind of match.
        if (f > 1 || d > 1 || p > (tag ? 1 : 0) || f + d + p == 0)
            wrong += std::string(wrong.empty() ? "" : ", ") + name + " side has " + std::to_string(f) + " fighters, " +
                     std::to_string(d) + " doubles and " + std::to_string(p) + " partners active";
    };
    side("the player's", r.players, r.comboPlayers, r.s_Player);
    side("the enemy's", r.enemy, r.comboEnemy, r.s_Enemy);
    return wrong;
}

int entryPlayed(World& world) { return world.prefs().getInt(keys::Entry); }

int playersPlayed(World& world) { return world.prefs().getInt(keys::Players); }

} // namespace tb::autoplay
