/*
 * Each frame, pushes the active player and opponent back into a square around the ring's centre
 * object.
 */
#include "fight/RingBounds.hpp"

#include "state/LevelManager.hpp"

#include <algorithm>

namespace tb {

void RingBounds::lateUpdate()
{
    const LevelManager* roster = LevelManager::level_Manager.get();
    if (!roster || !centre)
        return;
    const glm::vec3 middle = centre->transform().position();
    for (const Ref<Object>& fighter : {LevelManager::at(roster->players, roster->playerRand),
                                       LevelManager::at(roster->enemy, roster->enemyRand_1)}) {
        if (!fighter || !fighter->activeInHierarchy())
            continue;
        glm::vec3 p = fighter->transform().position();
        // With the centre at x = 1 and halfSize 2.7, x stays within -1.7 to 3.7, so 4.2 becomes
        // 3.7; height is untouched.
        const glm::vec3 kept{std::clamp(p.x, middle.x - halfSize, middle.x + halfSize), p.y,
                             std::clamp(p.z, middle.z - halfSize, middle.z + halfSize)};
        if (kept != p)
            fighter->transform().setPosition(kept);
    }
}

} // namespace tb
