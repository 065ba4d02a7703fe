#include "content/Build.hpp"
#include "platform/World.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"
#include "state/SceneNames.hpp"

#include <benchmark/benchmark.h>

namespace {

// Building the fight scene with everything in it, as the loading screen hands over to it.
void BM_LoadGamePlay(benchmark::State& state)
{
    tb::World world;
    tb::addBuild(world);
    world.prefs().setInt(tb::keys::Players, static_cast<int>(state.range(0)));
    world.prefs().setString(tb::keys::Enemy1, "E3");
    world.prefs().setString(tb::keys::Enemy2, "E5");
    world.prefs().setInt(tb::keys::S_Player, 1);
    world.prefs().setInt(tb::keys::Mode, 1);
    for (auto _ : state) {
        world.loadSceneNow(tb::scenes::GamePlay);
        world.tick(1.0 / 60.0);
    }
    state.counters["objects"] = static_cast<double>(world.scene().objects().size());
}
BENCHMARK(BM_LoadGamePlay)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
