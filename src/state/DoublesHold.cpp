/*
 * Moves a single holder value between exchanges: take needs it free, even for the current holder,
 * seize overwrites it, and release clears it only for its owner.
 */
#include "state/DoublesHold.hpp"

namespace tb {

bool DoublesHold::take(Exchange exchange)
{
    if (!free())
        return false;
    holder_ = exchange;
    return true;
}

Exchange DoublesHold::seize(Exchange exchange)
{
    const Exchange ended = holder_;
    holder_ = exchange;
    return ended;
}

void DoublesHold::release(Exchange exchange)
{
    if (holds(exchange))
        holder_ = Exchange::None;
}

} // namespace tb
