/*
 * Tells whether a winner is set, and swaps a shown held object for its ground counterpart.
 */
#include "weapons/LetGo.hpp"

#include "combo/ComboManager.hpp"

namespace tb {

bool LetGo::roundOver(const ComboManager& cm) { return !cm.winnerPerson.empty(); }

bool LetGo::drop(const Ref<Object>& held, const Ref<Object>& ground)
{
    if (!held || !held->activeSelf())
        return false;
    held->setActive(false);
    if (!ground)
        return true;
    Transform& lying = ground->transform();
    const glm::vec3 hand = held->transform().position();
    // Only the height stays: hand (1, 2, 3) and ground height 0 give (1, 0, 3).
    lying.setPosition({hand.x, lying.position().y, hand.z});
    ground->setActive(true);
    return true;
}

} // namespace tb
