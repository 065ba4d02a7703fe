#include "platform/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

#include <benchmark/benchmark.h>

namespace {

// A menu-sized canvas: a grid of buttons, each with a label, on a panel. The press lands on
// the last button drawn, so the hit test walks every widget.
void fillCanvas(tb::World& world, int buttons)
{
    tb::Object& root = world.scene().create("Canvas");
    root.add<tb::Canvas>();
    tb::Object& panel = world.scene().create("Panel", &root);
    panel.add<tb::Image>();
    for (int i = 0; i < buttons; ++i) {
        tb::Object& b = world.scene().create("Button " + std::to_string(i), &panel);
        auto& r = b.add<tb::RectTransform>();
        r.anchorMin = r.anchorMax = r.pivot = glm::vec2(0.0f);
        r.anchoredPosition = {static_cast<float>(i % 10) * 150.0f, static_cast<float>(i / 10) * 100.0f};
        r.sizeDelta = {140.0f, 90.0f};
        b.add<tb::Image>();
        b.add<tb::Button>();
        tb::Object& label = world.scene().create("Label", &b);
        label.add<tb::Text>().raycastTarget = false;
    }
}

void BM_HitTest(benchmark::State& state)
{
    tb::World world;
    const int buttons = static_cast<int>(state.range(0));
    fillCanvas(world, buttons);
    const glm::vec2 last{static_cast<float>((buttons - 1) % 10) * 150.0f + 70.0f,
                         static_cast<float>((buttons - 1) / 10) * 100.0f + 45.0f};
    for (auto _ : state)
        benchmark::DoNotOptimize(world.events().pressTargetAt(last));
    state.SetItemsProcessed(state.iterations() * buttons);
}
BENCHMARK(BM_HitTest)->Arg(100);

// A tap per frame: the frame's routing of a press and a release.
void BM_TapEveryFrame(benchmark::State& state)
{
    tb::World world;
    fillCanvas(world, 100);
    for (auto _ : state) {
        world.input().touchDown(0, {1420.0f, 945.0f});
        world.tick(1.0 / 60.0);
        world.input().touchUp(0, {1420.0f, 945.0f});
        world.tick(1.0 / 60.0);
    }
}
BENCHMARK(BM_TapEveryFrame);

} // namespace
