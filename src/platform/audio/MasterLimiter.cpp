#include "platform/audio/MasterLimiter.hpp"

#include <algorithm>
#include <cmath>

namespace tb {

void MasterLimiter::configure(int sampleRate)
{
    rate_ = sampleRate;
    window_ = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(kLookAheadSeconds * sampleRate)));
    at_ = 0;
    delayed_.assign(window_, 0.0f);
    smoothed_.assign(window_, 1.0f);
    smoothedSum_ = static_cast<double>(window_);
    minAt_.assign(window_ + 1, 0);
    minGain_.assign(window_ + 1, 1.0f);
    minFront_ = minSize_ = 0;
    gain_ = 1.0f;
    releaseStep_ = static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * sampleRate)));
}

float MasterLimiter::gainNeeded(float level)
{
    if (level <= kKnee)
        return 1.0f;
    const float room = kCeiling - kKnee;
    return (kKnee + room * std::tanh((level - kKnee) / room)) / level;
}

void MasterLimiter::process(float* samples, std::size_t count, int sampleRate)
{
    if (sampleRate <= 0)
        return;
    if (sampleRate != rate_)
        configure(sampleRate);
    const std::size_t ring = window_ + 1;
    for (std::size_t i = 0; i < count; ++i, ++at_) {
        const float in = samples[i] * kHeadroom;
        // The smallest gain any sample of the window needs, the newest one's included.
        const float needed = gainNeeded(std::abs(in));
        while (minSize_ > 0 && minGain_[(minFront_ + minSize_ - 1) % ring] >= needed)
            --minSize_;
        minAt_[(minFront_ + minSize_) % ring] = at_;
        minGain_[(minFront_ + minSize_) % ring] = needed;
        ++minSize_;
        while (at_ - minAt_[minFront_] >= window_) {
            minFront_ = (minFront_ + 1) % ring;
            --minSize_;
        }
        const float held = minGain_[minFront_];
        // Down at once, back up over the release; then averaged over the window, so the gain
        // slides down ahead of a peak. Every gain averaged is at most what the oldest sample
        // of the window needs, the one that leaves now.
        gain_ = held < gain_ ? held : gain_ + (held - gain_) * releaseStep_;
        const std::size_t slot = at_ % window_;
        smoothedSum_ += static_cast<double>(gain_) - smoothed_[slot];
        smoothed_[slot] = gain_;
        delayed_[slot] = in;
        const float leaving = delayed_[(slot + 1) % window_]; // the window's oldest sample
        samples[i] = leaving * static_cast<float>(smoothedSum_ / static_cast<double>(window_));
    }
}

} // namespace tb
