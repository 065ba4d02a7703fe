/*
 * Hands each Trackable a slot in one process-wide table and takes it back on destruction, keeping
 * freed slots for reuse.
 */
#include "platform/Ref.hpp"

#include <vector>

namespace tb {
namespace detail {
constinit const TrackSlot* trackSlots = nullptr;
constinit std::uint32_t trackSlotCount = 0;
} // namespace detail

namespace {

using detail::TrackSlot;

struct Table {
    std::vector<TrackSlot> slots{TrackSlot{}};
    std::vector<std::uint32_t> free;
};

// Never freed: a Trackable with static storage may outlive every other static.
Table& table()
{
    static Table& t = *new Table;
    return t;
}

std::uint32_t acquire(Trackable* target)
{
    Table& t = table();
    std::uint32_t slot;
    if (!t.free.empty()) {
        slot = t.free.back();
        t.free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(TrackSlot{});
        // Growing the vector may move the slots, so the pointer that lookups read must be set
        // again.
        detail::trackSlots = t.slots.data();
        detail::trackSlotCount = static_cast<std::uint32_t>(t.slots.size());
    }
    t.slots[slot].target = target;
    return slot;
}

} // namespace

Trackable::Trackable() : slot_(acquire(this)) {}

Trackable::Trackable(const Trackable&) : slot_(acquire(this)) {}

Trackable::~Trackable()
{
    TrackSlot& s = table().slots[slot_];
    s.target = nullptr;
    // A Ref holding slot 3 at generation 1 finds generation 2 from here on and reads as empty,
    // even once slot 3 has a new target.
    ++s.generation;
    table().free.push_back(slot_);
}

std::uint32_t Trackable::trackGeneration() const { return detail::trackSlots[slot_].generation; }

} // namespace tb
