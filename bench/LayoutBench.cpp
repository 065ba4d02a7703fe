#include "state/ControlLayout.hpp"

#include <benchmark/benchmark.h>

namespace {

using tb::ControlLayout;
using tb::Rect;

// The fight's screen at 1920 x 1080: the stick's area and the seven buttons as the scene lays
// them, the pause button and the four portraits.
ControlLayout::Screen fightScreen()
{
    const auto button = [](const char* name, glm::vec2 min, glm::vec2 size) {
        return ControlLayout::Control{name, {min, min + size}, {min, min + size}};
    };
    ControlLayout::Screen s;
    s.canvas = {1920.0f, 1080.0f};
    s.safe = {glm::vec2(130.0f, 0.0f), s.canvas - glm::vec2(130.0f, 0.0f)};
    s.controls = {
        {"JoystickArea", {{280.0f, 90.0f}, {580.0f, 390.0f}}, {{130.0f, 0.0f}, {610.0f, 560.0f}}},
        button("PunchButton", {1540.0f, 40.0f}, {210.0f, 210.0f}),
        button("KickButton", {1306.0f, 40.0f}, {210.0f, 210.0f}),
        button("BlockButton", {1560.0f, 274.0f}, {170.0f, 150.0f}),
        button("DodgeButton", {1326.0f, 274.0f}, {170.0f, 150.0f}),
        button("ComboButton", {1112.0f, 40.0f}, {170.0f, 130.0f}),
        button("ObjectButton", {1112.0f, 194.0f}, {170.0f, 130.0f}),
        button("HammerButton", {1112.0f, 348.0f}, {170.0f, 130.0f}),
    };
    s.fixed = {{"PAUSE", {{900.0f, 750.0f}, {1020.0f, 870.0f}}},
               {"YOUR PORTRAIT", {{154.0f, 906.0f}, {304.0f, 1056.0f}}},
               {"TAG PORTRAIT", {{154.0f, 766.0f}, {278.0f, 890.0f}}},
               {"RIVAL'S PORTRAIT", {{1616.0f, 906.0f}, {1766.0f, 1056.0f}}},
               {"RIVAL'S PARTNER", {{1642.0f, 766.0f}, {1766.0f, 890.0f}}}};
    return s;
}

// What a new screen shape or a read from the store costs the layout: every control moved, two
// of them over others and one over the pause button, so three go back.
void BM_FitAWholeLayout(benchmark::State& state)
{
    const ControlLayout::Screen screen = fightScreen();
    ControlLayout moved;
    moved.place("PunchButton", {{0.5f, 0.5f}, 1.0f});
    moved.place("KickButton", {{0.52f, 0.5f}, 1.0f});
    moved.place("BlockButton", {{0.5f, 0.75f}, 1.0f});
    moved.place("DodgeButton", {{0.7f, 0.4f}, 1.0f});
    moved.place("JoystickArea", {{0.2f, 0.3f}, 1.2f});
    for (auto _ : state) {
        ControlLayout layout = moved;
        benchmark::DoNotOptimize(layout.fit(screen));
    }
}
BENCHMARK(BM_FitAWholeLayout);

// A drop judged while the finger lifts.
void BM_JudgeADrop(benchmark::State& state)
{
    const ControlLayout::Screen screen = fightScreen();
    const ControlLayout layout;
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.refusal(screen, "PunchButton", {{0.5f, 0.52f}, 1.3f}));
}
BENCHMARK(BM_JudgeADrop);

} // namespace
