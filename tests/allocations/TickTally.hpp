#pragma once

#include "app/system/HeapCount.hpp"
#include "platform/World.hpp"

#include <sstream>
#include <string>

namespace tb::test {

// The ticks that allocated, for the failure message: "tick 12: 2". A tick in which the scene
// gains or loses objects (a hit's effect is copied in, or removed when it has played), or a
// routine begins (an exchange's script: its frame is allocated), may allocate for them; it is
// counted apart.
class TickTally {
public:
    void add(int tick, long allocations, bool somethingBegan)
    {
        ++ticks_;
        if (somethingBegan) {
            ++objectTicks_;
            return;
        }
        if (allocations == 0)
            return;
        total_ += allocations;
        if (++allocatingTicks_ <= kTicksShown)
            seen_ << "tick " << tick << ": " << allocations << "; ";
    }
    // Runs `step` (a tick, or a tick and its draw) and counts what it allocated.
    template <class Step>
    void count(World& world, int tick, Step&& step)
    {
        const std::size_t objects = world.scene().objects().size();
        const std::size_t routines = world.scheduler().routineCount();
        const long allocations = heap::allocationsIn(step);
        add(tick, allocations, world.scene().objects().size() != objects || world.scheduler().routineCount() > routines);
    }
    long total() const { return total_; }
    std::string describe() const
    {
        return std::to_string(total_) + " allocations over " + std::to_string(ticks_ - objectTicks_) + " ticks (" +
               seen_.str() + ")";
    }
    int steadyTicks() const { return ticks_ - objectTicks_; }

private:
    static constexpr int kTicksShown = 10;
    long total_ = 0;
    int ticks_ = 0;
    int objectTicks_ = 0;
    int allocatingTicks_ = 0;
    std::ostringstream seen_;
};

} // namespace tb::test
