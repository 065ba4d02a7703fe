#include "TickTally.hpp"

#include "combo/ComboManager.hpp"
#include "platform/World.hpp"
#include "state/LevelManager.hpp"
#include "support/FightScene.hpp"
#include "support/Sparring.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace tb::test {
namespace {

constexpr int kWrestlersPerSide = 11; // the full roster, as the game builds it
// Thirty-two beats of the bout (the opponent's combos among them): every list has grown to its size.
constexpr int kSettleFrames = 32 * 240;
constexpr int kCountedFrames = 4 * 240;
constexpr int kLongestComboFrames = 60 * 60;
constexpr int kRoundMinutes = 60; // the bout outlasts every case: the clock never ends the round
constexpr int kWarmUpCombos = 3; // the combo graphs are drawn at random: by then each has played

class SteadyFightAllocationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hook sees only this binary's own allocations; a build that swaps the allocator
        // away underneath (a sanitizer's replacement of operator new) would count nothing.
        if (!heap::working())
            GTEST_SKIP() << "the allocation hook is not in use in this build; nothing to measure";
        world.log().setCapacity(1000);
        world.audio().setHistoryCapacity(256);
        world.random().reseed(1);
        fight = std::make_unique<FightScene>(
            world, FightSetup{.wrestlersPerSide = kWrestlersPerSide, .playerId = kWrestlersPerSide / 2,
                              .opponent = kWrestlersPerSide - 1, .roundMinutes = kRoundMinutes});
        sparring = std::make_unique<Sparring>(world, *fight);
        sparring->warmUp();
        for (int i = 0; i < kSettleFrames; ++i)
            sparring->tick();
    }

    // Starts the player's combo once no other exchange holds the doubles (the opponent's own
    // combos come in the bout) and plays it to its end, counting each tick after the click.
    void playCombo(TickTally& tally)
    {
        ComboManager& combo = fight->combo();
        const DoublesHold& doubles = fight->handles().roster->doubles;
        for (int i = 0; i < kLongestComboFrames && !(doubles.free() && combo.comboPerson.empty()); ++i)
            sparring->tick();
        ASSERT_TRUE(doubles.free()) << "an exchange never gave the doubles back";
        combo.OnComboClick("Player"); // the exchange's routine begins here, before the count
        bool started = false;
        for (int i = 0; i < kLongestComboFrames && (!started || !combo.comboPerson.empty()); ++i) {
            tally.count(world, i, [&] { world.tick(Sparring::kFrame); });
            started = started || combo.comboPerson == "Player";
        }
        ASSERT_TRUE(started) << "the player's combo did not start";
        ASSERT_TRUE(combo.comboPerson.empty()) << "the combo did not end";
        for (int i = 0; i < kSettleFrames; ++i)
            sparring->tick();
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
        tally.count(world, i, [&] { sparring->tick(); });
    EXPECT_GT(sparring->blows(), blowsBefore) << "the fighters did not trade blows";
    EXPECT_GT(tally.steadyTicks(), kCountedFrames / 2);
    EXPECT_EQ(tally.total(), 0) << tally.describe();
    EXPECT_EQ(world.log().contentErrors(), 0u);
}

TEST_F(SteadyFightAllocationTest, AComboAllocatesNothing)
{
    for (int i = 0; i < kWarmUpCombos; ++i) {
        TickTally warmUp; // the first ones size the lists a combo uses
        playCombo(warmUp);
    }
    TickTally counted;
    playCombo(counted);
    EXPECT_GT(counted.steadyTicks(), 0);
    EXPECT_EQ(counted.total(), 0) << counted.describe();
    EXPECT_EQ(world.log().contentErrors(), 0u);
}

} // namespace
} // namespace tb::test
