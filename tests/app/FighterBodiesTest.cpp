// Whole headless matches, watched frame by frame: the two fighters stand as solid bodies and
// never walk into each other while the fight is open (the scripted exchanges place their
// doubles themselves).

#include "app/headless/Run.hpp"
#include "platform/Object.hpp"
#include "platform/World.hpp"
#include "platform/physics/Collider.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"
#include "state/SceneNames.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tb {
namespace {

// How far two bodies may sink into each other, metres: a frame's step at a run.
constexpr float kTolerance = 0.05f;

struct Outing {
    int level;
    std::uint64_t seed;
    bool mobile;
};
// Easy levels with the keyboard and the on-screen controls; level 5 is a tag match.
constexpr Outing kOutings[] = {{1, 3, false}, {1, 7, true}, {2, 11, false}, {4, 5, false}, {5, 9, false}, {7, 2, true}};

float bodyRadius(const Object& fighter)
{
    const Collider* body = fighter.get<Collider>();
    return body ? body->radius : 0.0f;
}

// The closest the two fighters in play came while both stood in the open fight.
struct Closest {
    float overlap = -1.0f; // metres the bodies sank into each other, at worst
    double atSecond = 0.0;
    long framesWatched = 0;
};

void watch(World& world, Closest& closest)
{
    if (world.scene().name() != scenes::GamePlay)
        return;
    const LevelManager* roster = LevelManager::level_Manager.get();
    if (!roster || !roster->doubles.free())
        return;
    const Ref<Object> player = LevelManager::at(roster->players, roster->playerRand);
    const Ref<Object> enemy = LevelManager::at(roster->enemy, roster->enemyRand_1);
    if (!player || !enemy || !player->activeInHierarchy() || !enemy->activeInHierarchy())
        return;
    glm::vec3 apart = player->transform().position() - enemy->transform().position();
    apart.y = 0.0f;
    const float overlap = bodyRadius(*player) + bodyRadius(*enemy) - glm::length(apart);
    ++closest.framesWatched;
    if (overlap > closest.overlap) {
        closest.overlap = overlap;
        closest.atSecond = world.time().time();
    }
}

TEST(FighterBodies, NeverOverlapInTheOpenFight)
{
    for (const Outing& outing : kOutings) {
        SCOPED_TRACE("level " + std::to_string(outing.level) + " seed " + std::to_string(outing.seed));
        headless::Options options;
        options.task = headless::Task::Play;
        options.level = outing.level;
        options.seed = outing.seed;
        options.mobile = outing.mobile;
        options.quiet = true;
        // Every level of the mode open, so the bot goes straight to the one asked for.
        const std::vector<Preferences::Entry> start{{std::string(keys::E_UnlockLevel), Preferences::Entry::Type::Int, keys::LevelsPerMode, ""}};
        Closest closest;
        headless::RunHooks hooks;
        hooks.beforeTick = [&](World& world, autoplay::InputPort&, const autoplay::MatchRecord*) { watch(world, closest); };
        const headless::RunOutcome outcome = headless::playRun(options, start, nullptr, hooks);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.problem;
        EXPECT_GT(closest.framesWatched, 600) << "the fight was hardly watched";
        EXPECT_LE(closest.overlap, kTolerance) << "at " << closest.atSecond << " s";
    }
}

} // namespace
} // namespace tb
