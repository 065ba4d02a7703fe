#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tb {

// A sound: mono float samples at a sample rate, under the name the content gives it. Clips
// are immutable and shared (`std::shared_ptr<const AudioClip>`) by every source that plays them.
class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    // A clip of `seconds` of silence, for content that only needs a length.
    static std::shared_ptr<const AudioClip> silence(std::string name, float seconds, int sampleRate);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    std::size_t frames() const { return samples_.size(); }
    // Seconds.
    float length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }

private:
    std::string name_;
    int sampleRate_ = 1;
    std::vector<float> samples_;
};

using ClipRef = std::shared_ptr<const AudioClip>;

} // namespace tb
