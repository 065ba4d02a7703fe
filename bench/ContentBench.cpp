#include "content/Build.hpp"
#include "fight/TouchLayout.hpp"
#include "platform/Object.hpp"
#include "platform/Scene.hpp"
#include "platform/World.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"
#include "state/SceneNames.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <ctime>
#include <string>

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// Building a scene with everything in it and its first frame, as a load at the end of a frame
// hands over to it; the fight as a one-on-one (1) and a tag match (2). "cold_ms" is the CPU
// time of the first load of the scene in this process: the benchmarks run the scenes in the
// order a player meets them, so it is what a player's first visit costs, when the benchmarks
// run from the start (no filter that skips earlier scenes).
void BM_LoadScene(benchmark::State& state, std::string_view scene, int players, std::size_t slot)
{
    static std::array<double, tb::scenes::BuildOrder.size() + 1> firstLoadMs{};
    tb::World world;
    tb::addBuild(world);
    world.prefs().setInt(tb::keys::Players, players);
    world.prefs().setString(tb::keys::Enemy1, "E3");
    world.prefs().setString(tb::keys::Enemy2, "E5");
    world.prefs().setInt(tb::keys::S_Player, 1);
    world.prefs().setInt(tb::keys::Mode, 1);
    const auto load = [&] {
        world.loadSceneNow(scene);
        world.tick(kFrameSeconds);
    };
    if (firstLoadMs[slot] == 0.0) {
        const std::clock_t begin = std::clock();
        load();
        firstLoadMs[slot] = 1000.0 * static_cast<double>(std::clock() - begin) / CLOCKS_PER_SEC;
    }
    for (auto _ : state)
        load();
    if (world.scene().name() != scene || world.log().contentErrors() != 0)
        state.SkipWithError(("the scene '" + std::string(scene) + "' did not load cleanly").c_str());
    state.counters["cold_ms"] = firstLoadMs[slot];
    state.counters["objects"] = static_cast<double>(world.scene().objects().size());
}

// What the fight camera asks of the controls every frame: the part of the screen they leave
// free, cut around the controls, the portraits, the bars and the key hints of the built fight
// scene on a phone's screen.
void BM_FreeView(benchmark::State& state)
{
    tb::World world;
    tb::addBuild(world);
    world.input().setScreenSize({2340, 1080});
    world.input().setTouchScreen(true);
    world.loadSceneNow(tb::scenes::GamePlay);
    world.tick(kFrameSeconds);
    // Shown as during a round: the fight's root, its screen and the touch controls.
    const tb::TouchLayout* layout = nullptr;
    for (const auto& o : world.scene().objects()) {
        if (o->name() == "TouchControls")
            o->setActive(true);
        if (o->name() == "FightControls")
            layout = o->get<tb::TouchLayout>();
    }
    for (tb::Object* up = layout ? &layout->object() : nullptr; up; up = up->transform().parent())
        up->setActive(true);
    if (!layout || !layout->object().activeInHierarchy()) {
        state.SkipWithError("no fight controls");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(layout->freeView());
}
BENCHMARK(BM_FreeView)->Unit(benchmark::kMicrosecond);

// In the order a player meets the scenes.
const bool kRegistered = [] {
    std::size_t slot = 0;
    for (std::string_view scene : tb::scenes::BuildOrder)
        benchmark::RegisterBenchmark(("BM_LoadScene/" + std::string(scene)).c_str(), BM_LoadScene, scene, 1, slot++)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LoadScene/GamePlay tag match", BM_LoadScene, tb::scenes::GamePlay, 2, slot)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
