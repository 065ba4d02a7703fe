#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tb {

// A sound: mono float samples at a sample rate, under the name the content gives it. Clips
// are immutable and shared (`std::shared_ptr<const AudioClip>`) by every source that plays them.
//
// A clip can also be made on demand: its length is known at once, its samples are made by its
// maker the first time anything reads them (the mixer mixing it into a backend's output), and
// kept from then on. A scene that only holds the clip, or a headless run whose mixer only
// counts time, never waits for it to be made.
class AudioClip {
public:
    using Maker = std::function<std::vector<float>()>;

    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    // `frames` long; `make` runs once, on the first read of the samples. What it returns is cut
    // or padded with silence to `frames`, so the length never changes once the clip exists.
    AudioClip(std::string name, int sampleRate, std::size_t frames, Maker make);

    // A clip of `seconds` of silence, for content that only needs a length.
    static std::shared_ptr<const AudioClip> silence(std::string name, float seconds, int sampleRate);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    // Makes the samples first when the clip is made on demand and nothing has read them yet.
    const std::vector<float>& samples() const;
    std::size_t frames() const { return frames_; }
    // Seconds.
    float length() const { return static_cast<float>(frames_) / static_cast<float>(sampleRate_); }

private:
    std::string name_;
    int sampleRate_ = 1;
    std::size_t frames_ = 0;
    Maker make_;
    mutable std::once_flag made_;
    mutable std::vector<float> samples_;
};

using ClipRef = std::shared_ptr<const AudioClip>;

} // namespace tb
