/*
 * Forwards the AnimationComplete operation to ComboManager::OnAttackComplete, and does nothing
 * while there is no combo manager.
 */
#include "weapons/ChairTarget.hpp"

#include "combo/ComboManager.hpp"

namespace tb {

void ChairTarget::declare(Operations& ops) { ops.on("AnimationComplete", &ChairTarget::AnimationComplete); }

void ChairTarget::AnimationComplete()
{
    if (ComboManager* cm = ComboManager::cm_Instance.get())
        cm->OnAttackComplete();
}

} // namespace tb
