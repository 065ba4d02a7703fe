#include "platform/audio/AudioClip.hpp"

#include <algorithm>
#include <cmath>

namespace tb {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(std::max(sampleRate, 1)), samples_(std::move(samples))
{
}

std::shared_ptr<const AudioClip> AudioClip::silence(std::string name, float seconds, int sampleRate)
{
    const int rate = std::max(sampleRate, 1);
    const auto frames = static_cast<std::size_t>(std::lround(std::max(seconds, 0.0f) * static_cast<float>(rate)));
    return std::make_shared<const AudioClip>(std::move(name), rate, std::vector<float>(frames, 0.0f));
}

} // namespace tb
