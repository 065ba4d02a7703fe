// A match played headless by the built-in player while the input's bytes add taps, drags,
// mouse presses and keys through the fight, for a few thousand frames: nothing may crash,
// hang or raise a content error. The first bytes choose the seed, mode, level, wrestler and
// control scheme.

#include "app/headless/Run.hpp"
#include "autoplay/InputNoise.hpp"
#include "autoplay/SavedProgress.hpp"
#include "platform/World.hpp"
#include "state/SceneNames.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Game seconds of fight one input may play before the run stops it.
constexpr double kFightSeconds = 50.0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tb::headless;
    FuzzedDataProvider bytes(data, size);
    Options o;
    o.task = Task::Play;
    o.quiet = true;
    o.seed = bytes.ConsumeIntegral<std::uint8_t>();
    o.mode = bytes.ConsumeIntegralInRange(1, 3);
    o.level = bytes.ConsumeIntegralInRange(1, 10);
    o.wrestler = bytes.ConsumeIntegralInRange(1, 11);
    o.mobile = bytes.ConsumeBool();
    o.matchCapSeconds = kFightSeconds;
    std::vector<tb::Preferences::Entry> store = tb::autoplay::savedProgressAt(o.mode, o.level);
    store.push_back({"Coin", tb::Preferences::Entry::Type::Int, 1000000, {}});

    std::optional<tb::autoplay::InputNoise> noise;
    RunHooks hooks;
    hooks.beforeTick = [&](tb::World& world, tb::autoplay::InputPort& port, const tb::autoplay::MatchRecord*) {
        if (!noise)
            noise.emplace(port, world.input().screenSize(), [&bytes] { return bytes.ConsumeIntegral<std::uint32_t>(); });
        if (world.scene().name() == tb::scenes::GamePlay)
            noise->beforeTick(world.time().frameCount());
    };
    const RunOutcome out = playRun(o, store, nullptr, hooks);
    if (out.contentErrors > 0) {
        std::fprintf(stderr, "fight: %zu content errors, the first: %s\n", out.contentErrors, out.firstContentError.c_str());
        std::abort();
    }
    return 0;
}
