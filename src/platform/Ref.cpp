#include "platform/Ref.hpp"

#include <vector>

namespace tb {
namespace {

struct Slot {
    Trackable* target = nullptr;
    std::uint32_t generation = 1;
};

// Slot 0 stays empty so a default Ref never matches anything.
struct Table {
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> free;
};

Table& table()
{
    static Table t;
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
        t.slots.push_back(Slot{});
    }
    t.slots[slot].target = target;
    return slot;
}

} // namespace

Trackable::Trackable() : slot_(acquire(this)) {}

Trackable::Trackable(const Trackable&) : slot_(acquire(this)) {}

Trackable::~Trackable()
{
    Slot& s = table().slots[slot_];
    s.target = nullptr;
    ++s.generation;
    table().free.push_back(slot_);
}

std::uint32_t Trackable::trackGeneration() const { return table().slots[slot_].generation; }

namespace detail {

Trackable* lookupTrackable(std::uint32_t slot, std::uint32_t generation)
{
    const Table& t = table();
    if (slot == 0 || slot >= t.slots.size())
        return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.target : nullptr;
}

} // namespace detail
} // namespace tb
