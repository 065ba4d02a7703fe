#include "content/Sounds.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace tb::test {
namespace {

constexpr float kLongestSeconds = 5.0f;
constexpr float kQuietest = 0.02f; // root mean square: anything below is as good as silent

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
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v) && std::abs(v) <= 1.0f; }));
        EXPECT_GT(rms(s), kQuietest);
    }
    EXPECT_EQ(names.size(), sounds::everyClip().size()) << "every sound has a name of its own";
}

TEST(SoundsTest, SoundsAreTheSameOnEveryCall)
{
    const std::vector<ClipRef> first = sounds::everyClip();
    const std::vector<ClipRef> second = sounds::everyClip();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i]->samples(), second[i]->samples()) << first[i]->name();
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
    EXPECT_EQ(sounds::impact(-3)->name(), sounds::impact(0)->name());
    EXPECT_EQ(sounds::swish(9)->name(), sounds::swish(sounds::kSwishes - 1)->name());
    EXPECT_EQ(sounds::music(sounds::kMusicTracks)->name(), sounds::music(sounds::kMusicTracks - 1)->name());
}

} // namespace
} // namespace tb::test
