/*
 * Picks one of three moods for the crowd each frame, from the frame's fight events and the combo
 * manager's winner, and tells the stands only when the mood changes.
 */
#include "combo/CrowdReaction.hpp"

#include "combo/ComboManager.hpp"
#include "fight/FightEvents.hpp"
#include "platform/World.hpp"

namespace tb {

void CrowdReaction::lateUpdate()
{
    // An exchange at 10.0 keeps the stands up until 14.0; another at 12.0 moves that to 16.0, not
    // 18.0.
    const double now = world().time().time();
    if (const FightEvents* events = FightEvents::instance.get())
        for (const FightEvents::Event& e : events->thisFrame())
            if (e.kind == FightEvents::Kind::Exchange)
                risenUntil_ = now + kRiseSeconds;
    const ComboManager* combo = ComboManager::cm_Instance.get();
    const CrowdState::Moment moment = combo && !combo->winnerPerson.empty() ? CrowdState::Moment::Cheer
                                      : now < risenUntil_        ? CrowdState::Moment::Rise
                                                                 : CrowdState::Moment::Lull;
    if (moment == moment_)
        return;
    moment_ = moment;
    for (const Ref<CrowdState>& stand : stands)
        if (stand)
            stand->react(moment);
}

} // namespace tb
