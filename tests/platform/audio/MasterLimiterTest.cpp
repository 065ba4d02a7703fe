/*
 * Feeds synthetic signals through a MasterLimiter and checks three promises: a quiet mix is only
 * scaled and delayed, a loud one stays under the ceiling, and the gain drops before a peak and
 * returns after it. Signals are built whole, then processed in place block by block by one
 * limiter, whose state has to carry over from block to block. Because the output runs late by the
 * look-ahead, input sample i is compared with output sample i + kLate.
 */
#include "platform/audio/MasterLimiter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <numbers>
#include <vector>

namespace tb::test {
namespace {

constexpr int kRate = 48000;
// The delay as the tests index it, one sample less than the look-ahead's length.
const auto kLate = static_cast<std::size_t>(std::lround(MasterLimiter::kLookAheadSeconds * kRate)) - 1; // samples

// A sine that starts at zero, so the signal itself begins without a jump.
std::vector<float> tone(float amplitude, double seconds, double hertz = 440.0)
{
    std::vector<float> s(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hertz * static_cast<double>(i) / kRate));
    return s;
}

// Through a limiter in blocks as a device pulls them.
std::vector<float> limited(std::vector<float> s, std::size_t block = 800)
{
    // One limiter serves all blocks; a new one for each block would lose the delayed samples and
    // the current gain. The last block may be shorter. The default of 800 samples is 1/60 s at
    // this rate.
    MasterLimiter limiter;
    for (std::size_t at = 0; at < s.size(); at += block)
        limiter.process(s.data() + at, std::min(block, s.size() - at), kRate);
    return s;
}

// Covers from up to but not including to, cut at the end of the signal; an empty range gives 0.
float peakOf(const std::vector<float>& s, std::size_t from, std::size_t to)
{
    float peak = 0.0f;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i)
        peak = std::max(peak, std::abs(s[i]));
    return peak;
}

// Below the knee the mix passes untouched but for the headroom, the look-ahead late.
TEST(MasterLimiter, AQuietMixPassesAtTheHeadroomLate)
{
    const std::vector<float> in = tone(0.6f, 0.2);
    const std::vector<float> out = limited(in);
    // Output before kLate has no input sample to be compared with, so the check starts there.
    for (std::size_t i = kLate; i < out.size(); ++i)
        ASSERT_FLOAT_EQ(out[i], in[i - kLate] * MasterLimiter::kHeadroom) << "sample " << i;
}

struct Loud {
    const char* what;
    // A function and not the samples, so that a signal is built only when its test runs.
    std::function<std::vector<float>()> make;
};

// GoogleTest finds this overload by the argument's namespace and uses it to show the parameter by
// its description instead of its raw bytes.
void PrintTo(const Loud& l, std::ostream* os) { *os << l.what; }

class LoudMix : public ::testing::TestWithParam<Loud> {};

// However loud the sum, no sample reaches the ceiling.
TEST_P(LoudMix, StaysUnderTheCeiling)
{
    const std::vector<float> out = limited(GetParam().make());
    EXPECT_LT(peakOf(out, 0, out.size()), MasterLimiter::kCeiling);
}

INSTANTIATE_TEST_SUITE_P(MasterLimiter, LoudMix,
                         ::testing::Values(Loud{"a tone three times full scale", [] { return tone(3.0f, 0.3); }},
                                           Loud{"a click out of silence",
                                                [] {
                                                    // A tenth of a second of silence with a single
                                                    // sample of 4.0 in the middle: the gain has no
                                                    // earlier loud sample to react to.
                                                    std::vector<float> s(4800, 0.0f);
                                                    s[2400] = 4.0f;
                                                    return s;
                                                }},
                                           Loud{"hits on a bed of music", [] {
                                                    // Every 7919 samples a burst of 600 flips between
                                                    // +1.4 and -1.4 at each sample. On top of the 0.5
                                                    // tone, the sum can come close to 1.9.
                                                    std::vector<float> s = tone(0.5f, 1.0, 220.0);
                                                    for (std::size_t hit = 1000; hit < s.size(); hit += 7919)
                                                        for (std::size_t i = hit; i < std::min(hit + 600, s.size()); ++i)
                                                            s[i] += (i % 2 ? 1.0f : -1.0f) * 1.4f;
                                                    return s;
                                                }}));

// The gain falls ahead of a peak (no step at the peak itself) and comes back after the release.
TEST(MasterLimiter, TheGainFallsAheadOfAPeakAndRecovers)
{
    // The peak starts 0.2 s in and lasts 48 samples, or 1 ms.
    constexpr std::size_t kPeakAt = 9600;
    std::vector<float> in(static_cast<std::size_t>(kRate), 0.1f); // a steady level
    for (std::size_t i = kPeakAt; i < kPeakAt + 48; ++i)
        in[i] = 3.0f;
    const std::vector<float> out = limited(in);
    const float steady = 0.1f * MasterLimiter::kHeadroom;
    EXPECT_FLOAT_EQ(out[kPeakAt / 2], steady) << "long before the peak";
    // This output sample carries the last input sample of 0.1 before the peak, so any drop below
    // the steady level comes from gain lowered in advance.
    EXPECT_LT(out[kPeakAt - 1 + kLate], steady * 0.9f) << "the sample just before the peak is already turned down";
    EXPECT_LT(peakOf(out, kPeakAt, kPeakAt + 48 + kLate), MasterLimiter::kCeiling);
    // Six release times after the peak begins to leave the limiter. The index must stay inside the
    // one second of signal, so a kReleaseSeconds of about 0.13 or more would need a longer input
    // here.
    const auto released = static_cast<std::size_t>(6.0 * MasterLimiter::kReleaseSeconds * kRate);
    EXPECT_NEAR(out[kPeakAt + kLate + released], steady, steady * 0.01f) << "back after the release";
}

} // namespace
} // namespace tb::test
