#include "support/FightScene.hpp"
#include "support/Sparring.hpp"

#include "fight/FKManage.hpp"
#include "platform/World.hpp"

#include <benchmark/benchmark.h>

namespace {

using tb::test::Sparring;

// A round far longer than any run of the bench (a year, in minutes), so every timed tick is
// a tick of the fight and none falls after the round's bell.
constexpr int kEndlessRoundMinutes = 365 * 24 * 60;

// One frame of the fight scene: the full roster is built (every wrestler as fighter, double,
// companion and waiting figure), all but the two fighting inactive.
void BM_FightTick(benchmark::State& state)
{
    tb::World world;
    world.log().setCapacity(1000);
    world.audio().setHistoryCapacity(256);
    world.random().reseed(1);
    const int perSide = static_cast<int>(state.range(0));
    tb::test::FightScene fight(world, {.wrestlersPerSide = perSide, .playerId = perSide / 2, .opponent = perSide - 1,
                                   .roundMinutes = kEndlessRoundMinutes});
    Sparring sparring(world, fight);
    sparring.warmUp();
    const long warmUpBlows = sparring.blows();
    const long warmUpSeparations = sparring.separations();
    for (auto _ : state)
        sparring.tick();
    if (fight.match().RoundEnded || fight.match().MatchEnded)
        state.SkipWithError("the round ended while the bench timed it");
    state.counters["objects"] = static_cast<double>(world.scene().objects().size());
    // Blows landed per second of fight, to show the two really trade them.
    state.counters["blowsPerFightSecond"] =
        static_cast<double>(sparring.blows() - warmUpBlows) / (static_cast<double>(state.iterations()) * Sparring::kFrame);
    state.counters["separations"] = static_cast<double>(sparring.separations() - warmUpSeparations);
}
BENCHMARK(BM_FightTick)->Arg(11)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
