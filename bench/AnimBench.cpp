/*
 * Measures what it costs to animate a crowd of figures that share one walk graph. Each benchmark
 * builds a fresh world and fills it before timing starts, then steps it by 1/60 s per iteration:
 * the whole frame, the frame with bodies and colliders, the frame plus pose reads, or the
 * animation step by itself. Every figure carries a listener beside its Animator, because the walk
 * clip holds named events.
 */
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/World.hpp"
#include "platform/anim/AnimClipBuilder.hpp"
#include "platform/anim/AnimGraphBuilder.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Hears the walk cycle's footsteps, as a fighter's sound behaviour would.
class Footsteps : public tb::Behaviour {
public:
    static void declare(tb::Operations& ops)
    {
        // These names must match the event names in fighterGraph's clip; the strings are the only
        // link between the two.
        ops.on("Step", &Footsteps::Step);
        ops.on("Swing", &Footsteps::Swing);
    }
    // Sums the event arguments rather than counting calls: the clip carries 1 and 2, so a full
    // walk cycle amounts to 3.
    void Step(int foot) { steps += foot; }
    void Swing() { ++swings; }

    int steps = 0;
    int swings = 0;
};

std::shared_ptr<const tb::AnimGraph> fighterGraph()
{
    tb::Pose lean;
    lean.setEuler(tb::Joint::Chest, {10.0f, 0.0f, 0.0f}).setEuler(tb::Joint::LeftThigh, {-30.0f, 0.0f, 0.0f});
    // One loop lasts 0.8 s, or 48 frames of 1/60 s. Its three events sit at 0.1, 0.5 and 0.7 s, so
    // most frames cross none.
    const auto walk = tb::AnimClipBuilder("walk", 0.8f)
                          .loop()
                          .rootMotion(0.6f, 0.05f)
                          .event(0.1f, "Step", tb::OpArg::ofInt(1))
                          .event(0.5f, "Step", tb::OpArg::ofInt(2))
                          .event(0.7f, "Swing")
                          .curve("Attacking", {{0.0f, 0.0f}, {0.4f, 1.0f}, {0.8f, 0.0f}})
                          .pose(0.0f, tb::Pose{})
                          .pose(0.4f, lean)
                          .build();
    // The only state has no transition out, so a figure keeps walking however long the benchmark
    // runs.
    return tb::AnimGraphBuilder("walker")
        .floatParam("Attacking")
        .floatParam("X")
        .state("Walk", walk)
        .build();
}

void BM_AnimatedFiguresTick(benchmark::State& state)
{
    tb::World world;
    const auto graph = fighterGraph();
    const int figures = static_cast<int>(state.range(0));
    for (int i = 0; i < figures; ++i) {
        tb::Object& o = world.scene().create("figure" + std::to_string(i));
        o.add<Footsteps>();
        o.add<tb::Animator>().setGraph(graph);
    }
    for (auto _ : state)
        world.tick(1.0 / 60.0);
    // Counts figure-frames: 1000 iterations with 40 figures make 40,000 items, so rates stay
    // comparable when the figure count changes.
    state.SetItemsProcessed(state.iterations() * figures);
}
BENCHMARK(BM_AnimatedFiguresTick)->Arg(40);

// A whole frame of 40 walking figures, 20 of them with a body and a collider (half of those
// triggers, as presence volumes and markers are), as in a busy fight scene.
void BM_AnimatedFiguresWithColliders(benchmark::State& state)
{
    tb::World world;
    const auto graph = fighterGraph();
    const int figures = static_cast<int>(state.range(0));
    for (int i = 0; i < figures; ++i) {
        tb::Object& o = world.scene().create("figure" + std::to_string(i));
        // Rows of eight, one unit apart, using integer division for the row: i = 13 stands at x =
        // 5, z = 1.
        o.transform().setPosition({static_cast<float>(i % 8), 0.0f, static_cast<float>(i / 8)});
        o.add<Footsteps>();
        o.add<tb::Animator>().setGraph(graph);
        if (i % 2 == 0) {
            o.add<tb::Rigidbody>().isKinematic = true;
            // Of the even figures, 0, 4, 8 and so on become triggers, while 2, 6, 10 and so on
            // stay solid. The centre at half the height puts the capsule's foot at the figure's
            // origin.
            o.add<tb::Collider>().asCapsule(0.3f, 1.8f, {0.0f, 0.9f, 0.0f}).isTrigger = i % 4 == 0;
        }
    }
    for (auto _ : state)
        world.tick(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * figures);
}
BENCHMARK(BM_AnimatedFiguresWithColliders)->Arg(40);

// The same with every pose read afterwards, as the renderer does each drawn frame.
void BM_AnimatedFiguresTickAndPose(benchmark::State& state)
{
    tb::World world;
    const auto graph = fighterGraph();
    const int figures = static_cast<int>(state.range(0));
    // Collected during setup so that the timed loop does no component lookup; the pointers belong
    // to the world and must not be used after it.
    std::vector<tb::Animator*> animators;
    for (int i = 0; i < figures; ++i) {
        tb::Object& o = world.scene().create("figure" + std::to_string(i));
        o.add<Footsteps>();
        animators.push_back(&o.add<tb::Animator>());
        animators.back()->setGraph(graph);
    }
    for (auto _ : state) {
        world.tick(1.0 / 60.0);
        // Reading one rotation is enough to request the pose, and DoNotOptimize keeps the compiler
        // from dropping the unused result.
        for (const tb::Animator* a : animators)
            benchmark::DoNotOptimize(a->pose().rotations[0]);
    }
    state.SetItemsProcessed(state.iterations() * figures);
}
BENCHMARK(BM_AnimatedFiguresTickAndPose)->Arg(40);

// The animation step alone, without the rest of the frame.
void BM_AnimationAdvance(benchmark::State& state)
{
    tb::World world;
    const auto graph = fighterGraph();
    const int figures = static_cast<int>(state.range(0));
    for (int i = 0; i < figures; ++i) {
        tb::Object& o = world.scene().create("figure" + std::to_string(i));
        o.add<Footsteps>();
        o.add<tb::Animator>().setGraph(graph);
    }
    for (auto _ : state) {
        // Both calls are timed together, in this order, and world.tick is left out.
        world.animation().advance(world.scene(), 1.0f / 60.0f);
        world.animation().solveIk(world.scene());
    }
    state.SetItemsProcessed(state.iterations() * figures);
}
BENCHMARK(BM_AnimationAdvance)->Arg(40);

} // namespace
