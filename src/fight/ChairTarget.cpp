/*
 * Passes a finished animation on to the exchange manager, and does nothing while no manager is
 * registered.
 */
#include "fight/ChairTarget.hpp"

#include "fight/ExchangeState.hpp"

namespace tb {

void ChairTarget::declare(Operations& ops) { ops.on("AnimationComplete", &ChairTarget::AnimationComplete); }

void ChairTarget::AnimationComplete()
{
    if (ExchangeState* cm = ExchangeState::instance.get())
        cm->OnAttackComplete();
}

} // namespace tb
