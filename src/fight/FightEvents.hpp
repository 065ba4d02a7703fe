#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Ref.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace tb {

// What happened in the fight this frame, queued by the fight's steps as it happens and read
// after them (in an after-frame step) by whoever shows it: the coach, the cues on the controls.
// A frame's events are dropped when the next frame queues its first one, so a reader sees
// each event in the frame it happened and never again.
class FightEvents : public Behaviour {
public:
    static inline Ref<FightEvents> instance;

    enum class Side { Player, Enemy };
    enum class Kind {
        Thrown,     // a fighter started a punch or a kick
        Landed,     // its blow hit
        Blocked,    // its blow met a guard
        OutOfReach, // its blow struck the air: the target stood too far
        Tired,      // its press was refused, or its blow spent: too little stamina to strike
        Refused,    // an exchange control could not act now; `reason` says why
        Exchange,   // the side started an exchange (`reason` names it: "Combo", "Hammer", ...)
    };
    struct Event {
        Kind kind = Kind::Thrown;
        Side side = Side::Player;
        std::string reason;
        std::uint64_t frame = 0;
    };

    // Queues an event on the scene's queue, if the scene has one.
    static void report(World& world, Kind kind, Side side, std::string reason = {});
    static Side sideOf(const Object& fighter);

    // This frame's events, in the order they happened.
    const std::vector<Event>& thisFrame() const;
    bool happened(Kind kind, Side side) const;

protected:
    void awake() override;

private:
    void push(Event e);

    std::vector<Event> events_;
};

} // namespace tb
