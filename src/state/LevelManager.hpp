#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "state/DoublesHold.hpp"

#include <vector>

namespace tb {

// The fight scene's roster: every wrestler as fighter, combo double, companion and waiting
// figure, and the indices of those in play, resolved from the stored choices when it starts.
class LevelManager : public Behaviour {
public:
    // Starts before every other behaviour of the fight scene, which read the indices.
    static constexpr int kExecutionOrder = -1000;

    static inline Ref<LevelManager> level_Manager;

    std::vector<Ref<Object>> playerSelector;
    std::vector<Ref<Object>> players;
    std::vector<Ref<Object>> comboPlayers;
    std::vector<Ref<Object>> enemySelector;
    std::vector<Ref<Object>> enemy;
    std::vector<Ref<Object>> comboEnemy;
    std::vector<Ref<Object>> s_Player;
    std::vector<Ref<Object>> s_Enemy;
    bool isTwoEnemy = false;

    int playerRand = 0;
    int enemyRand_1 = 0;
    int enemyRand_2 = 0;
    int s_playerRand = 0;
    int s_enemyRand = 0;

    // The doubles above, held by one scripted exchange at a time.
    DoublesHold doubles;

    int executionOrder() const override { return kExecutionOrder; }

    // The entry `index` of a roster array, empty when the index is outside it.
    static Ref<Object> at(const std::vector<Ref<Object>>& list, int index);

protected:
    void onEnable() override;
    void start() override;

private:
    int storedPlayerIndex(std::string_view key) const;
};

} // namespace tb
