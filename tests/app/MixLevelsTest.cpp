// What the player hears: the mixer's output, pulled as a 48 kHz stereo device pulls it, over
// whole headless matches from the splash to the result panel.

#include "app/headless/Options.hpp"
#include "app/headless/Run.hpp"
#include "platform/World.hpp"
#include "state/Keys.hpp"
#include "state/SceneNames.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace tb {
namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int kFramesATick = kRate / 60; // the device pulls what a 1/60 s tick played
constexpr double kWindowSeconds = 0.4;   // loudness is judged over windows this long
const float kCeiling = std::pow(10.0f, -1.0f / 20.0f); // -1 dBFS
constexpr double kLoudnessBandDb = 4.0;       // the typical loudness of menus, entries and fight, within this
constexpr double kLoudestOverTypicalDb = 12.0; // a stretch's loudest window over its typical one, at most

enum Stretch { Menus, Entry, Fight, StretchCount };
constexpr std::array<const char*, StretchCount> kStretchNames{"menus", "entry", "fight"};

// What one stretch of play sounded like.
struct Heard {
    float peak = 0.0f;
    long overCeiling = 0;      // samples at or over -1 dBFS
    std::vector<double> windows; // mean square of each full window with sound in it
    double sum = 0.0;
    int inWindow = 0;

    void add(float sample)
    {
        const float a = std::abs(sample);
        peak = std::max(peak, a);
        overCeiling += a >= kCeiling ? 1 : 0;
        sum += static_cast<double>(sample) * sample;
        if (++inWindow < static_cast<int>(kWindowSeconds * kRate * kChannels))
            return;
        if (sum > 0.0)
            windows.push_back(sum / inWindow);
        sum = 0.0;
        inWindow = 0;
    }
    // The loudness the stretch mostly has: the median window's RMS, dBFS.
    double typicalDb() const
    {
        if (windows.empty())
            return -120.0;
        std::vector<double> sorted = windows;
        std::sort(sorted.begin(), sorted.end());
        return 10.0 * std::log10(sorted[sorted.size() / 2]);
    }
    // The loudest window's RMS, dBFS.
    double loudestDb() const
    {
        return windows.empty() ? -120.0 : 10.0 * std::log10(*std::max_element(windows.begin(), windows.end()));
    }
};

struct Outing {
    int mode;
    int level;
    std::uint64_t seed;
};
// Easy, Medium and Hard, a single and a tag match among them.
constexpr Outing kOutings[] = {{1, 1, 7}, {1, 5, 3}, {2, 4, 11}, {3, 8, 5}};

TEST(MixLevels, NoSampleReachesTheCeilingAndTheLoudnessHoldsAcrossTheGame)
{
    std::array<Heard, StretchCount> heard{};
    for (const Outing& outing : kOutings) {
        SCOPED_TRACE("mode " + std::to_string(outing.mode) + " level " + std::to_string(outing.level));
        headless::Options options;
        options.task = headless::Task::Play;
        options.mode = outing.mode;
        options.level = outing.level;
        options.seed = outing.seed;
        options.quiet = true;
        std::vector<Preferences::Entry> start;
        for (const std::string_view key : {keys::E_UnlockLevel, keys::M_UnlockLevel, keys::H_UnlockLevel})
            start.push_back({std::string(key), Preferences::Entry::Type::Int, keys::LevelsPerMode, ""});
        std::vector<float> buffer(static_cast<std::size_t>(kFramesATick * kChannels));
        headless::RunHooks hooks;
        hooks.setUp = [](World& world) { world.audio().setPulledByOutput(true); };
        hooks.beforeTick = [&](World& world, autoplay::InputPort&, const autoplay::MatchRecord* match) {
            world.audio().mix(buffer.data(), kFramesATick, kRate, kChannels);
            const Stretch now = world.scene().name() != scenes::GamePlay ? Menus
                                : match && match->roundStart                ? Fight
                                                                            : Entry;
            for (const float s : buffer)
                heard[now].add(s);
        };
        const headless::RunOutcome outcome = headless::playRun(options, start, nullptr, hooks);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.problem;
    }
    double quietest = 0.0, loudest = -120.0;
    for (std::size_t s = 0; s < StretchCount; ++s) {
        const Heard& h = heard[s];
        SCOPED_TRACE(kStretchNames[s]);
        ASSERT_FALSE(h.windows.empty()) << "silent";
        EXPECT_EQ(h.overCeiling, 0) << "peak " << 20.0 * std::log10(h.peak) << " dBFS";
        EXPECT_LE(h.loudestDb() - h.typicalDb(), kLoudestOverTypicalDb) << "the loudest moment blares";
        quietest = std::min(quietest, h.typicalDb());
        loudest = std::max(loudest, h.typicalDb());
    }
    EXPECT_LE(loudest - quietest, kLoudnessBandDb) << "the game's stretches sound at different loudness: menus "
                                                   << heard[Menus].typicalDb() << ", entry " << heard[Entry].typicalDb()
                                                   << ", fight " << heard[Fight].typicalDb() << " dBFS";
}

} // namespace
} // namespace tb
