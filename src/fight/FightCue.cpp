/*
 * Turns the player's fight events into a short reason on the cue line and writes the opponent's
 * combo count beside it. Each lateUpdate reads the frame's queue from FightEvents, hands reasons
 * to say(), then clears the line once until_ has passed. The count comes from ExchangeState
 * instead, so it is handled last and on its own.
 */
#include "fight/FightCue.hpp"

#include "fight/ExchangeState.hpp"
#include "fight/FightEvents.hpp"
#include "platform/World.hpp"

namespace tb {
namespace {

constexpr double kCueSeconds = 1.5;  // a reason stays up this long after its press

constexpr std::string_view kOutOfReach = "OUT OF REACH: STEP IN";
constexpr std::string_view kTooTired = "TOO TIRED TO STRIKE: BREATHE";

} // namespace

void FightCue::start()
{
    say({});
}

const std::string& FightCue::reason() const
{
    // The static gives the returned reference a string that outlives the call.
    static const std::string none;
    return line && board && board->activeSelf() ? line->text : none;
}

void FightCue::lateUpdate()
{
    if (const FightEvents* events = FightEvents::instance.get())
        for (const FightEvents::Event& e : events->thisFrame()) {
            if (e.side != FightEvents::Side::Player)
                continue;
            if (e.kind == FightEvents::Kind::OutOfReach)
                say(kOutOfReach);
            else if (e.kind == FightEvents::Kind::Tired)
                say(kTooTired);
            else if (e.kind == FightEvents::Kind::Refused)
                say(e.reason);
            else if (e.kind == FightEvents::Kind::Landed || e.kind == FightEvents::Kind::Exchange)
                say({}); // it acted: the old reason no longer holds
        }
    // Tested after the events, so a reason said this frame has already moved until_ on: said at
    // 10.0, it goes on the first frame at or past 11.5.
    if (board && board->activeSelf() && world().time().time() >= until_)
        say({});

    const ExchangeState* exchanges = ExchangeState::instance.get();
    const int count = exchanges ? exchanges->enemyComboCounter : 0;
    // count_ starts at -1, so even a first count of 0 is written and clears the label.
    if (count == count_ || !opponentCount)
        return;
    count_ = count;
    opponentCount->text = count > 0 ? "HIS COMBO " + std::to_string(count) + "/" + std::to_string(ExchangeState::kOpponentHitsPerCombo) : std::string();
}

void FightCue::say(std::string_view reason)
{
    until_ = world().time().time() + kCueSeconds;
    if (line)
        line->text.assign(reason); // into the line's own room: a steady fight takes nothing from the heap
    if (board)
        board->setActive(!reason.empty());
}

} // namespace tb
