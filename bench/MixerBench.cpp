#include "platform/audio/Mixer.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// One backend buffer of stereo output with a fight's worth of sounds at once: clips at 22 kHz
// resampled to 48 kHz, long enough that none ends while measured.
void BM_MixVoices(benchmark::State& state)
{
    constexpr int kClipRate = 22050;
    constexpr int kOutputRate = 48000;
    constexpr int kBufferFrames = 1024;
    std::vector<float> samples(static_cast<std::size_t>(kClipRate) * 600);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.1f * std::sin(static_cast<float>(i) * 0.05f);
    const auto clip = std::make_shared<const tb::AudioClip>("crowd", kClipRate, std::move(samples));

    tb::Mixer mixer;
    mixer.setPulledByOutput(true);
    const int voices = static_cast<int>(state.range(0));
    for (int v = 0; v < voices; ++v)
        mixer.playClipAtPoint(clip, glm::vec3(0.0f), 0.5f);
    std::vector<float> out(kBufferFrames * 2);
    for (auto _ : state) {
        mixer.mix(out.data(), kBufferFrames, kOutputRate, 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBufferFrames * voices);
}
BENCHMARK(BM_MixVoices)->Arg(1)->Arg(16);

} // namespace
