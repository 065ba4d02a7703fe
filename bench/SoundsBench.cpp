#include "content/Sounds.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Making one of the game's sounds, as the first time a process plays it does (a fresh clip
// each time, made by reading its samples); "sound_s" is how long the sound lasts.
void BM_MakeSound(benchmark::State& state, std::size_t index)
{
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const tb::ClipRef clip = tb::sounds::freshClips()[index];
        state.ResumeTiming();
        benchmark::DoNotOptimize(clip->samples().data());
        seconds = clip->length();
    }
    state.counters["sound_s"] = seconds;
}

const bool kRegistered = [] {
    const std::vector<tb::ClipRef> clips = tb::sounds::everyClip();
    for (std::size_t i = 0; i < clips.size(); ++i)
        benchmark::RegisterBenchmark(("BM_MakeSound/" + clips[i]->name()).c_str(), BM_MakeSound, i)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
