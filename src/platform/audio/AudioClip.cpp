/*
 * Builds clips from ready samples or from a maker that runs when the samples are first read. The
 * frame count is fixed at construction either way.
 */
#include "platform/audio/AudioClip.hpp"

#include <algorithm>
#include <cmath>

namespace tb {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(std::max(sampleRate, 1)), frames_(samples.size()), samples_(std::move(samples))
{
}

AudioClip::AudioClip(std::string name, int sampleRate, std::size_t frames, Maker make)
    : name_(std::move(name)), sampleRate_(std::max(sampleRate, 1)), frames_(frames), make_(std::move(make))
{
}

const std::vector<float>& AudioClip::samples() const
{
    // Threads that read at the same time wait here for one maker run. If the maker throws, the
    // next read tries again.
    std::call_once(made_, [this] {
        if (!make_)
            return;
        samples_ = make_();
        samples_.resize(frames_, 0.0f);
    });
    return samples_;
}

std::shared_ptr<const AudioClip> AudioClip::silence(std::string name, float seconds, int sampleRate)
{
    const int rate = std::max(sampleRate, 1);
    // Rounded to the nearest frame: 0.5 s at 44100 gives 22050.
    const auto frames = static_cast<std::size_t>(std::lround(std::max(seconds, 0.0f) * static_cast<float>(rate)));
    return std::make_shared<const AudioClip>(std::move(name), rate, std::vector<float>(frames, 0.0f));
}

} // namespace tb
