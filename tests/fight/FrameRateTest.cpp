#include "fight/IKControl.hpp"
#include "fight/User_Stats.hpp"
#include "platform/World.hpp"
#include "platform/input/Input.hpp"
#include "support/FightScene.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tb::test {
namespace {

constexpr double kLength = 6.0;                         // seconds of game time
constexpr double kSampleEvery = 0.25;                   // seconds
constexpr double kKicksAt[] = {1.0, 2.0, 3.0, 4.0};     // seconds
constexpr float kHealthTolerance = 0.05f;               // health points
constexpr float kKickRestRefill = 175.0f;               // stamina points a second, resting after a kick
constexpr float kWeightTolerance = 0.03f;               // of full IK weight

struct Sample {
    float opponentHealth = 0.0f;
    float playerStamina = 0.0f;
    float opponentStamina = 0.0f;
    float weight = 0.0f;
};

// One Hard fight ticked at `rate` frames a second: no round starts, so the opponent stands and
// gets its second wind from 40 health while the player kicks the air four times, tiring and
// resting, and reaches its left hand out with its IK fading in.
std::vector<Sample> fightAt(double rate)
{
    World world;
    world.random().reseed(11);
    FightSetup setup;
    setup.mode = modes::Hard;
    setup.rounds = 0;
    FightScene fight(world, setup);
    const double dt = 1.0 / rate;
    world.tick(dt);
    fight.opponentStats().Health = 40.0f;
    IKControl* ik = fight.player().get<IKControl>();
    if (ik) {
        ik->WeightValue = 0.0f;
        ik->ikActive = true;
    }

    std::vector<Sample> samples;
    std::size_t kick = 0;
    double nextSample = kSampleEvery;
    while (world.time().time() < kLength) {
        const bool kicking = kick < std::size(kKicksAt) && world.time().time() >= kKicksAt[kick];
        if (kicking) {
            world.input().pressKey(Key::K);
            ++kick;
        }
        world.tick(dt);
        if (kicking)
            world.input().releaseKey(Key::K);
        if (world.time().time() + 1e-9 >= nextSample) {
            samples.push_back({fight.opponentStats().Health, fight.playerStats().Stamina,
                               fight.opponentStats().Stamina, ik ? ik->WeightValue : 0.0f});
            nextSample += kSampleEvery;
        }
    }
    return samples;
}

// The rules written per frame (Hard's second wind, the stamina economy, IK fades) follow game
// time: the same fight at any display rate draws the same health and stamina curves.
TEST(FrameRateTest, TheSameFightAtEveryDisplayRate)
{
    const std::vector<Sample> reference = fightAt(60.0);
    ASSERT_FALSE(reference.empty());
    EXPECT_GT(reference.back().opponentHealth, 42.0f) << "the second wind works";
    float lowest = 100.0f;
    for (const Sample& s : reference)
        lowest = std::min(lowest, s.playerStamina);
    EXPECT_LT(lowest, 95.0f) << "the kicks tire the player";

    for (double rate : {30.0, 120.0, 144.0}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(rate)) + " frames a second");
        const std::vector<Sample> curve = fightAt(rate);
        ASSERT_EQ(curve.size(), reference.size());
        // Stamina runs at the fixed step, but an attack is seen to start and end at frames: at
        // most about a frame and a half of this rate's rest refill apart.
        const float staminaTolerance = kKickRestRefill * 1.5f / static_cast<float>(rate);
        for (std::size_t i = 0; i < curve.size(); ++i) {
            SCOPED_TRACE("at " + std::to_string(static_cast<double>(i + 1) * kSampleEvery) + " s");
            EXPECT_NEAR(curve[i].opponentHealth, reference[i].opponentHealth, kHealthTolerance);
            EXPECT_NEAR(curve[i].playerStamina, reference[i].playerStamina, staminaTolerance);
            EXPECT_NEAR(curve[i].opponentStamina, reference[i].opponentStamina, staminaTolerance);
            EXPECT_NEAR(curve[i].weight, reference[i].weight, kWeightTolerance);
        }
    }
}

} // namespace
} // namespace tb::test
