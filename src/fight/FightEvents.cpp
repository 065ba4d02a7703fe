/*
 * Holds one frame's fight events in a single list, filled through the static report() and read
 * through thisFrame() and happened(). Each event is stamped with its frame number, and old ones
 * stay in the list until a later frame pushes its first.
 */
#include "fight/FightEvents.hpp"

#include "platform/Object.hpp"
#include "platform/World.hpp"

#include <algorithm>

namespace tb {

void FightEvents::awake() { claimSingleton(instance, *this); }

void FightEvents::report(World& world, Kind kind, Side side, std::string reason)
{
    if (FightEvents* queue = instance.get())
        queue->push(Event{kind, side, std::move(reason), world.time().frameCount()});
}

FightEvents::Side FightEvents::sideOf(const Object& fighter)
{
    return fighter.compareTag("Enemy") ? Side::Enemy : Side::Player;
}

void FightEvents::push(Event e)
{
    // Because of this clear, the front event's frame number speaks for the whole list.
    if (!events_.empty() && events_.front().frame != e.frame)
        events_.clear();
    events_.push_back(std::move(e));
}

const std::vector<FightEvents::Event>& FightEvents::thisFrame() const
{
    static const std::vector<Event> none;
    // In a frame that has queued nothing, the list may still hold an earlier frame's events.
    if (events_.empty() || events_.front().frame != world().time().frameCount())
        return none;
    return events_;
}

bool FightEvents::happened(Kind kind, Side side) const
{
    const std::vector<Event>& now = thisFrame();
    return std::any_of(now.begin(), now.end(), [&](const Event& e) { return e.kind == kind && e.side == side; });
}

} // namespace tb
