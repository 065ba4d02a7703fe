#pragma once

namespace tb {

// The scripted exchanges that play on the combo doubles.
enum class Exchange { None, Combo, Hammer, Object, TagCall, RoundEnd, EntryWalk };

// Which exchange holds the fight's combo doubles: one at a time. An exchange takes them before
// it starts (a combo already at its request, for its start wait) and releases them however it
// ends; a request while they are held is refused like the exchange's other refusals. The
// round end alone takes them from whatever holds them, since a knock-out ends every exchange.
class DoublesHold {
public:
    // True when the doubles were free and `exchange` holds them now.
    bool take(Exchange exchange);
    // The round end's take: always succeeds and answers the exchange it ended.
    Exchange seize(Exchange exchange);
    // Frees the doubles when `exchange` holds them; a late step of an exchange that lost them
    // frees nothing.
    void release(Exchange exchange);

    bool holds(Exchange exchange) const { return holder_ == exchange; }
    bool free() const { return holder_ == Exchange::None; }
    // Another exchange holds the doubles: a late step of `exchange` (an end event, a delayed
    // call) finds them no longer its own and leaves them be.
    bool heldByAnother(Exchange exchange) const { return !free() && !holds(exchange); }
    Exchange holder() const { return holder_; }

private:
    Exchange holder_ = Exchange::None;
};

} // namespace tb
