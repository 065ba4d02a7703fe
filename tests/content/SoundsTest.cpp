/*
 * Checks the synthesised sounds without a scene or an audio device, by reading the samples of the
 * clips. Some tests hold for any sound: its length, range and loudness, the same samples on each
 * synthesis, one shared clip per sound, and loops that join. Another compares each clip with a
 * table of measurements, using the small Fourier transform and spectrum helpers written here.
 * Clips are matched to that table by name, so it relies on the names being unique, which the first
 * test checks.
 */
#include "content/Sounds.hpp"
#include "content/gameplay/Sounds.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <set>
#include <string>

namespace tb::test {
namespace {

// The longest clip in the table below, music_2 with 105840 samples, lasts about 4.8 seconds.
constexpr float kLongestSeconds = 5.0f;
constexpr float kQuietest = 0.02f; // root mean square: anything below is as good as silent

// Sums in double so that long clips lose no precision. An empty list gives 0/0, which is not a
// number and so fails the comparisons made with it.
float rms(const std::vector<float>& s)
{
    double sum = 0.0;
    for (float v : s)
        sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

TEST(SoundsTest, EverySoundIsShortAudibleAndWithinRange)
{
    std::set<std::string> names;
    for (const ClipRef& clip : sounds::everyClip()) {
        ASSERT_TRUE(clip);
        SCOPED_TRACE(clip->name());
        names.insert(clip->name());
        EXPECT_EQ(clip->sampleRate(), sounds::kSampleRate);
        EXPECT_GT(clip->length(), 0.02f);
        EXPECT_LE(clip->length(), kLongestSeconds);
        const auto& s = clip->samples();
        // Tests for finite values as well as the range, and allows exactly 1 and -1.
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v) && std::abs(v) <= 1.0f; }));
        EXPECT_GT(rms(s), kQuietest);
    }
    // The set drops repeated names, so its size falls short when two clips share one.
    EXPECT_EQ(names.size(), sounds::everyClip().size()) << "every sound has a name of its own";
}

TEST(SoundsTest, ASoundIsTheSameSamplesEachTimeItIsMade)
{
    const std::vector<ClipRef> shared = sounds::everyClip();
    // Made anew beside the shared clips and in the same order, so the two lists can be compared
    // index by index.
    const std::vector<ClipRef> fresh = sounds::freshClips();
    ASSERT_EQ(shared.size(), fresh.size());
    for (std::size_t i = 0; i < shared.size(); ++i) {
        // Clips compare by identity, not content: these two differ although their names and
        // samples are equal.
        EXPECT_NE(shared[i], fresh[i]) << "a fresh clip is a clip of its own";
        EXPECT_EQ(shared[i]->name(), fresh[i]->name());
        EXPECT_EQ(shared[i]->samples(), fresh[i]->samples()) << shared[i]->name();
    }
}

// Every scene asks for its sounds at each load; the process makes each one once.
TEST(SoundsTest, ASoundAskedForTwiceIsMadeOnce)
{
    const std::vector<ClipRef> first = sounds::everyClip();
    const std::vector<ClipRef> second = sounds::everyClip();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i], second[i]) << first[i]->name();
        // Comparing the buffers' addresses shows that the samples themselves are shared, not
        // copied.
        EXPECT_EQ(first[i]->samples().data(), second[i]->samples().data()) << first[i]->name();
    }
    EXPECT_EQ(sounds::music(1), sounds::musicList()[1]);
    EXPECT_EQ(sounds::impact(2), sounds::impact(2));
    const gameplay::FightSounds& fight = gameplay::fightSounds();
    EXPECT_EQ(fight.bell, sounds::bell());
    // The fight's table must hand out the same clips as the general functions, not make its own.
    EXPECT_EQ(fight.comboHit, sounds::impact(2));
    EXPECT_EQ(fight.stagingMusic, sounds::music(0));
}

// How each sound came out of its first synthesis, which sounded right: its length, the loudness
// of each eighth of it (the envelope, the strikes and the beats in their places) and its power
// spectrum's peak and centre of mass (its pitch and its brightness). Making a sound more
// cheaply must keep all of them, so it stays the same sound to the ear.
struct Shape {
    const char* name;
    std::size_t frames;
    double peakHertz;
    double centreHertz;
    std::array<double, 8> loudness; // root mean square of each eighth of the clip
};

// A sound changed on purpose needs its row measured again. Peaks fall on whole spectrum bins: the
// bell's 732.1 Hz is bin 34 of about 21.53 Hz.
constexpr std::array<Shape, 16> kShapes{{
    {"bell", 52920, 732.1, 922.7, {0.3001, 0.3738, 0.3469, 0.2665, 0.2008, 0.1520, 0.1153, 0.0875}},
    {"block", 5513, 236.9, 860.0, {0.3107, 0.1367, 0.0785, 0.0370, 0.0194, 0.0101, 0.0054, 0.0029}},
    {"crowd_murmur", 66150, 452.2, 568.5, {0.2123, 0.2229, 0.2693, 0.1991, 0.2080, 0.1480, 0.1868, 0.1682}},
    {"crowd_cheer", 55125, 559.9, 759.5, {0.1010, 0.2230, 0.2371, 0.2311, 0.2414, 0.2211, 0.1376, 0.0539}},
    {"click", 1103, 904.4, 1371.3, {0.3774, 0.1633, 0.0647, 0.0312, 0.0149, 0.0077, 0.0041, 0.0021}},
    {"impact_light", 6615, 150.7, 417.1, {0.2717, 0.1226, 0.0620, 0.0327, 0.0182, 0.0098, 0.0052, 0.0028}},
    {"impact_medium", 8820, 86.1, 242.9, {0.2816, 0.1473, 0.0859, 0.0474, 0.0283, 0.0162, 0.0091, 0.0052}},
    {"impact_heavy", 12128, 64.6, 124.1, {0.3838, 0.2353, 0.1433, 0.0861, 0.0540, 0.0333, 0.0201, 0.0121}},
    {"swish_short", 4851, 2433.3, 4861.5, {0.0181, 0.1119, 0.2455, 0.3494, 0.3469, 0.2397, 0.1175, 0.0182}},
    {"swish_long", 7497, 2540.9, 4163.4, {0.0157, 0.0984, 0.2350, 0.3337, 0.3403, 0.2361, 0.0959, 0.0173}},
    {"pain_1", 8379, 150.7, 385.1, {0.2826, 0.2649, 0.1935, 0.1367, 0.0757, 0.0410, 0.0152, 0.0028}},
    {"pain_2", 9923, 107.7, 318.3, {0.2806, 0.2362, 0.1666, 0.1085, 0.0700, 0.0359, 0.0135, 0.0025}},
    {"pain_3", 7497, 172.3, 516.1, {0.2676, 0.2523, 0.1595, 0.1049, 0.0679, 0.0350, 0.0127, 0.0021}},
    {"music_1", 85355, 107.7, 266.6, {0.1579, 0.1181, 0.1684, 0.1183, 0.1575, 0.1160, 0.1627, 0.1180}},
    {"music_2", 105840, 86.1, 422.1, {0.1535, 0.1122, 0.1049, 0.1128, 0.1533, 0.1113, 0.1047, 0.1105}},
    {"music_3", 75600, 43.1, 190.4, {0.1430, 0.1413, 0.1395, 0.1394, 0.1409, 0.1379, 0.1489, 0.1403}},
}};

// Must stay a power of two, which fft() needs. Changing it moves the bins, and with them the peaks
// recorded above.
constexpr std::size_t kWindow = 1024; // samples a spectrum frame: bins of about 21.5 Hz
constexpr double kBinHertz = static_cast<double>(sounds::kSampleRate) / kWindow;
constexpr double kLoudnessTolerance = 0.02;  // of the level, plus a little for near-silence
constexpr double kCentreTolerance = 0.02;    // of the frequency

// In-place radix-2 transform; the size must be a power of two.
void fft(std::vector<std::complex<double>>& a)
{
    const std::size_t n = a.size();
    // Puts the entries into bit-reversed order, with j counting upwards from the top bit: for
    // eight entries, i = 1, 2, 3 gives j = 4, 2, 6. Swapping only when i < j keeps a pair from
    // being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    // Joins transforms of half the length into ones of length len, doubling until the whole array
    // is one. Both inputs are copied into u and v before either place is overwritten.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> turn = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (std::size_t k = 0; k < len / 2; ++k, w *= turn) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Power by frequency bin, summed over half-overlapping Hann-windowed frames.
std::vector<double> spectrum(const std::vector<float>& s)
{
    // Half the bins are enough, because for real samples the upper half mirrors the lower.
    std::vector<double> power(kWindow / 2, 0.0);
    std::vector<std::complex<double>> frame(kWindow);
    // Steps by half a window, where the overlapping Hann weights add up to 1, so samples past the
    // first half window count evenly. The 1103 samples of "click" give frames at 0, 512 and 1024,
    // the last with 79 samples and zeros after them.
    for (std::size_t at = 0; at < s.size(); at += kWindow / 2) {
        for (std::size_t i = 0; i < kWindow; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / kWindow);
            frame[i] = at + i < s.size() ? static_cast<double>(s[at + i]) * hann : 0.0;
        }
        fft(frame);
        for (std::size_t k = 0; k < power.size(); ++k)
            power[k] += std::norm(frame[k]);
    }
    return power;
}

TEST(SoundsTest, EverySoundKeepsItsLengthLoudnessAndSpectrum)
{
    const std::vector<ClipRef> clips = sounds::everyClip();
    // Equal counts, together with finding each row's name below, mean that no clip goes without a
    // row.
    ASSERT_EQ(clips.size(), kShapes.size());
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        const auto clip = std::find_if(clips.begin(), clips.end(), [&](const ClipRef& c) { return c->name() == shape.name; });
        ASSERT_NE(clip, clips.end());
        const std::vector<float>& s = (*clip)->samples();
        // Stops here on a wrong length, since the eighths would no longer line up with the
        // recorded ones.
        ASSERT_EQ(s.size(), shape.frames);
        for (std::size_t e = 0; e < shape.loudness.size(); ++e) {
            const std::size_t n = shape.loudness.size();
            // Multiplying before dividing spreads the remainder, so the slices meet without gaps
            // and end at the last sample: 1103 samples split at 0, 137, 275 and so on up to 1103.
            const std::vector<float> eighth(s.begin() + static_cast<std::ptrdiff_t>(s.size() * e / n),
                                            s.begin() + static_cast<std::ptrdiff_t>(s.size() * (e + 1) / n));
            // The bell's first eighth may be off by 0.3001 * 0.02 + 0.001, about 0.007. For the
            // faint tails the fixed 0.001 is the larger part.
            EXPECT_NEAR(rms(eighth), shape.loudness[e], shape.loudness[e] * kLoudnessTolerance + 0.001) << "eighth " << e;
        }
        const std::vector<double> power = spectrum(s);
        const auto peak = static_cast<double>(std::max_element(power.begin(), power.end()) - power.begin());
        // Allows one bin either way; the extra hundredth takes up the table's rounding to a tenth
        // of a hertz. For the bell, bins 33 to 35 pass.
        EXPECT_NEAR(peak * kBinHertz, shape.peakHertz, kBinHertz * 1.01) << "the loudest pitch";
        // The centre is the mean bin weighted by power, so it shifts when energy moves between low
        // and high even if the peak stays put.
        double moment = 0.0, total = 0.0;
        for (std::size_t k = 0; k < power.size(); ++k) {
            moment += power[k] * static_cast<double>(k);
            total += power[k];
        }
        EXPECT_NEAR(moment / total * kBinHertz, shape.centreHertz, shape.centreHertz * kCentreTolerance) << "the brightness";
    }
}

// A loop's last sample runs into its first no harder than any two neighbours inside it, so
// the seam makes no click.
TEST(SoundsTest, LoopsHaveNoSeam)
{
    std::vector<ClipRef> loops = sounds::musicList();
    loops.push_back(sounds::crowdMurmur());
    ASSERT_EQ(sounds::musicList().size(), static_cast<std::size_t>(sounds::kMusicTracks));
    for (const ClipRef& clip : loops) {
        SCOPED_TRACE(clip->name());
        const auto& s = clip->samples();
        // The limit is the clip's own largest step, so a sharp track may have a larger jump at its
        // seam than a smooth one.
        float largestStep = 0.0f;
        for (std::size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
        EXPECT_GE(clip->length(), 2.0f) << "long enough not to tire at once";
    }
}

TEST(SoundsTest, VariantsDifferAndOutOfRangeVariantsClamp)
{
    EXPECT_NE(sounds::impact(0)->samples(), sounds::impact(2)->samples());
    EXPECT_NE(sounds::pain(0)->name(), sounds::pain(1)->name());
    // Names are unique, so an equal name shows which variant was picked: below zero gives the
    // first, past the end gives the last. kMusicTracks itself is the first index out of range.
    EXPECT_EQ(sounds::impact(-3)->name(), sounds::impact(0)->name());
    EXPECT_EQ(sounds::swish(9)->name(), sounds::swish(sounds::kSwishes - 1)->name());
    EXPECT_EQ(sounds::music(sounds::kMusicTracks)->name(), sounds::music(sounds::kMusicTracks - 1)->name());
}

} // namespace
} // namespace tb::test
