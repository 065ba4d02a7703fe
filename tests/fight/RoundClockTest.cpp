// The round clock running out: the wrestler with less health loses the round, as a knock-out
// would end it. Without it a fight of two worn-out wrestlers (stamina refilling only up to a
// health of 5 to 8, too little to attack with) never ends.

#include "combo/ComboManager.hpp"
#include "fight/FKManage.hpp"
#include "fight/User_Stats.hpp"
#include "support/FightScene.hpp"
#include "support/WorldFixture.hpp"

#include <string>

namespace tb::test {
namespace {

constexpr double kBell = 5.0;         // seconds from the scene's start to the round
constexpr double kResultPanel = 20.0; // seconds from the round's end to the win or fail panel
constexpr float kClockLeft = 0.5f;    // seconds left on the clock when a case sets it

struct ClockCase {
    const char* name;
    float playerHealth;
    float opponentHealth;
    const char* winner;
};

class RoundClockTest : public WorldFixture, public ::testing::WithParamInterface<ClockCase> {
protected:
    double now() const { return world.time().time(); }
    void until(double t)
    {
        while (now() < t - 1e-9)
            world.tick(kFrame);
    }
};

TEST_P(RoundClockTest, TheClockRunningOutGivesTheRoundToTheHealthierWrestler)
{
    const ClockCase& c = GetParam();
    FightScene fight(world, FightSetup{});
    until(kBell + 0.1);
    ASSERT_TRUE(fight.match().RoundStarted);
    // Worn out, far apart: no blow will decide this round.
    fight.playerStats().Health = c.playerHealth;
    fight.opponentStats().Health = c.opponentHealth;
    fight.playerStats().Stamina = fight.opponentStats().Stamina = 6.0f;
    fight.match().minutes = 0.0f;
    fight.match().seconds = kClockLeft;

    const double runsOut = now() + kClockLeft;
    until(runsOut - 0.1);
    EXPECT_TRUE(fight.combo().winnerPerson.empty()) << "the clock still runs";
    until(runsOut + 0.1);
    EXPECT_EQ(fight.combo().winnerPerson, c.winner);
    EXPECT_TRUE(fight.combo().isRoundEned || fight.playerDouble().activeSelf()) << "the round end is staged";

    until(runsOut + kResultPanel + 0.2);
    const bool playerWins = std::string(c.winner) == "Player";
    EXPECT_EQ(fight.handles().winPanel->activeSelf(), playerWins);
    EXPECT_EQ(fight.handles().failPanel->activeSelf(), !playerWins);
    EXPECT_TRUE(fight.match().MatchEnded);
}

INSTANTIATE_TEST_SUITE_P(Health, RoundClockTest,
                         ::testing::Values(ClockCase{"PlayerBehind", 6.2f, 7.5f, "Enemy"},
                                           ClockCase{"PlayerAhead", 7.5f, 6.2f, "Player"},
                                           ClockCase{"Level", 6.5f, 6.5f, "Player"}),
                         [](const auto& info) { return std::string(info.param.name); });

// An exchange under way when the clock runs out plays to its end; the round is decided as the
// fighters come back.
TEST(RoundClockExchangeTest, AComboUnderWayWhenTheClockRunsOutEndsFirst)
{
    World world;
    FightScene fight(world, FightSetup{});
    while (world.time().time() < kBell + 0.1)
        world.tick(1.0 / 60.0);
    fight.playerStats().Health = 40.0f;
    fight.opponentStats().Health = 60.0f;
    fight.combo().OnComboClick("Player");
    fight.match().minutes = 0.0f;
    fight.match().seconds = 0.1f;
    bool doublesSeenAtTimeUp = false;
    for (int i = 0; i < 60 * 30 && fight.combo().winnerPerson.empty(); ++i) {
        world.tick(1.0 / 60.0);
        if (fight.match().seconds <= 0.0f && fight.playerDouble().activeSelf() && fight.combo().isComboActive)
            doublesSeenAtTimeUp = true;
    }
    EXPECT_TRUE(doublesSeenAtTimeUp) << "the combo took the doubles before the clock ran out";
    EXPECT_EQ(fight.combo().winnerPerson, "Enemy");
    EXPECT_FALSE(fight.combo().isComboActive);
    EXPECT_TRUE(fight.combo().comboPerson.empty()) << "the combo ended before the round did";
}

} // namespace
} // namespace tb::test
