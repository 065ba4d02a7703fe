/*
 * Measures the fixed cost of a world tick, once with many small behaviours and once with a long
 * queue of delayed calls. Busy supplies the work for both: its per-frame overrides load the first,
 * and its Nudge operation, called by name, is the target of the second.
 */
#include "platform/Object.hpp"
#include "platform/World.hpp"

#include <benchmark/benchmark.h>

namespace {

// A behaviour that does a little per-frame and fixed-step work, like a fighter's bookkeeping.
class Busy : public tb::Behaviour {
public:
    static void declare(tb::Operations& ops) { ops.on("Nudge", &Busy::Nudge); }
    void Nudge() { transform().translate({0.0f, 0.0f, 0.001f}); }

protected:
    // Velocity shrinks by 1% per fixed step, so the objects slow down but the work per frame stays
    // the same.
    void fixedUpdate() override { velocity_ *= 0.99f; }
    void update() override { transform().translate(velocity_ * world().time().deltaTime()); }
    void lateUpdate() override { facing_ = transform().forward(); }

private:
    glm::vec3 velocity_{0.1f, 0.0f, 0.0f};
    glm::vec3 facing_{0.0f};
};

void BM_TickScene(benchmark::State& state)
{
    tb::World world;
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        tb::Object& o = world.scene().create("o" + std::to_string(i));
        for (int b = 0; b < 3; ++b)
            o.add<Busy>();
    }
    for (auto _ : state)
        world.tick(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * objects * 3);
}
BENCHMARK(BM_TickScene)->Arg(300);

void BM_TickWithPendingDelayedCalls(benchmark::State& state)
{
    tb::World world;
    tb::Object& o = world.scene().create("caller");
    Busy& busy = o.add<Busy>();
    // The delays start at 1000 s, so with 1000 pending the first falls due only after about 60,000
    // ticks.
    const int pending = static_cast<int>(state.range(0));
    // Spread over a long horizon, with one falling due every frame and re-armed.
    for (int i = 0; i < pending; ++i)
        busy.invoke("Nudge", 1000.0f + static_cast<float>(i));
    busy.invokeRepeating("Nudge", 0.0f, 1.0f / 60.0f);
    for (auto _ : state)
        world.tick(1.0 / 60.0);
}
BENCHMARK(BM_TickWithPendingDelayedCalls)->Arg(1000);

} // namespace
