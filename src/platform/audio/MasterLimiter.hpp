#pragma once

#include <cstddef>
#include <vector>

namespace tb {

// The last stage of the mix: every sound summed is turned down to leave headroom, then a
// limiter with a soft knee and a few milliseconds of look-ahead keeps the peaks under the
// ceiling. Below the knee a sample passes untouched; above it the level bends smoothly towards
// the ceiling and never reaches it. The gain falls ahead of a peak (the output comes the
// look-ahead late) and recovers over the release, so a hit over the music does not click.
class MasterLimiter {
public:
    static constexpr float kHeadroom = 0.7f;  // the mix's gain before the limiter (about -3 dB)
    static constexpr float kKnee = 0.5f;      // levels above this (about -6 dBFS) are bent
    static constexpr float kCeiling = 0.84f;  // what they bend towards (about -1.5 dBFS)
    static constexpr double kLookAheadSeconds = 0.003;
    static constexpr double kReleaseSeconds = 0.08;

    // Limits `count` mono samples in place at `sampleRate`; the state carries from call to
    // call (a change of rate starts it afresh). Allocates only when the rate changes.
    void process(float* samples, std::size_t count, int sampleRate);

private:
    void configure(int sampleRate);
    static float gainNeeded(float level);

    int rate_ = 0;
    std::size_t window_ = 1;     // look-ahead, samples
    std::size_t at_ = 0;         // samples processed since configure
    std::vector<float> delayed_; // the last window_ inputs, a ring
    std::vector<float> smoothed_; // the last window_ smoothed gains, a ring
    double smoothedSum_ = 0.0;
    // The smallest gain needed over the window: a queue of (sample, gain) rising from front
    // to back, a ring of window_ + 1.
    std::vector<std::size_t> minAt_;
    std::vector<float> minGain_;
    std::size_t minFront_ = 0, minSize_ = 0;
    float gain_ = 1.0f;        // after the release
    float releaseStep_ = 0.0f; // of the way back to the held gain, each sample
};

} // namespace tb
