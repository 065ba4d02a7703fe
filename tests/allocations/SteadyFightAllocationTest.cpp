#include "platform/World.hpp"
#include "support/FightScene.hpp"
#include "support/Sparring.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <vector>

// Every allocation in this test binary goes through these, so a tick can be watched for any.
// They forward to malloc and free, under AddressSanitizer too (whose checks of malloc stay on).
namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* allocate(std::size_t size, std::size_t alignment = 0)
{
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0)
        size = 1;
    void* p = alignment > alignof(std::max_align_t) ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                                                    : std::malloc(size);
    if (!p)
        throw std::bad_alloc();
    return p;
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return allocate(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocate(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace tb::test {
namespace {

constexpr int kWrestlersPerSide = 11; // the full roster, as the game builds it
// Thirty-two beats of the bout (the opponent's combos among them): every list has grown to its size.
constexpr int kSettleFrames = 32 * 240;
constexpr int kCountedFrames = 4 * 240;

// Allocations made by one call.
template <class Step>
long allocationsIn(Step&& step)
{
    g_allocations.store(0);
    g_counting.store(true);
    step();
    g_counting.store(false);
    return g_allocations.load();
}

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

class SteadyFightAllocationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hook sees only this binary's own allocations; a build that swaps the allocator
        // away underneath (a sanitizer's replacement of operator new) would count nothing.
        const long probe = allocationsIn([] { delete new int(1); });
        if (probe != 1)
            GTEST_SKIP() << "the allocation hook is not in use in this build (it counted " << probe
                         << " for one new); nothing to measure";
        world.log().setCapacity(1000);
        world.audio().setHistoryCapacity(256);
        world.random().reseed(1);
        fight = std::make_unique<FightScene>(
            world, FightSetup{.wrestlersPerSide = kWrestlersPerSide, .playerId = kWrestlersPerSide / 2,
                              .opponent = kWrestlersPerSide - 1});
        sparring = std::make_unique<Sparring>(world, *fight);
        sparring->warmUp();
        for (int i = 0; i < kSettleFrames; ++i)
            sparring->tick();
    }

    // One tick of `step`, counted.
    template <class Step>
    void countTick(TickTally& tally, int tick, Step&& step)
    {
        const std::size_t objects = world.scene().objects().size();
        const std::size_t routines = world.scheduler().routineCount();
        const long allocations = allocationsIn(step);
        tally.add(tick, allocations,
                  world.scene().objects().size() != objects || world.scheduler().routineCount() > routines);
    }

    World world;
    std::unique_ptr<FightScene> fight;
    std::unique_ptr<Sparring> sparring;
};

TEST_F(SteadyFightAllocationTest, TradingBlowsAllocatesNothing)
{
    const long blowsBefore = sparring->blows();
    TickTally tally;
    for (int i = 0; i < kCountedFrames; ++i)
        countTick(tally, i, [&] { sparring->tick(); });
    EXPECT_GT(sparring->blows(), blowsBefore) << "the fighters did not trade blows";
    EXPECT_GT(tally.steadyTicks(), kCountedFrames / 2);
    EXPECT_EQ(tally.total(), 0) << tally.describe();
    EXPECT_EQ(world.log().contentErrors(), 0u);
}

} // namespace
} // namespace tb::test
