/*
 * Plays short clips of known samples through a Mixer and checks the numbers that come out, the
 * voices left playing and the history of what was started. A mixer moves its voices in one of two
 * ways: when an output pulls it, only mix() moves the cursors; otherwise advance() counts time and
 * produces no sound. Most tests pull from the fixture's own mixer, the looping test uses the
 * world's mixer because an AudioSource plays there, and the headless ones make a Mixer of their
 * own. Expected samples go through heard(), since the mix leaves with the limiter's headroom
 * applied.
 */
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/Mixer.hpp"

#include "support/WorldFixture.hpp"

#include <numeric>

namespace tb::test {
namespace {

// At the default rate of 100 a sample lasts 10 ms, and pull() at its own default rate reads
// exactly one sample per frame, with no resampling.
ClipRef clipOf(std::string name, std::vector<float> samples, int rate = 100)
{
    return std::make_shared<const AudioClip>(std::move(name), rate, std::move(samples));
}

// A mix below the limiter's knee comes out at the mix's headroom.
float heard(float mixed) { return mixed * MasterLimiter::kHeadroom; }

// A constant clip makes each frame of a mix predictable whatever the cursor's place, so the tests
// can check sums without tracking time.
ClipRef level(std::string name, float value, int frames, int rate = 100)
{
    return clipOf(std::move(name), std::vector<float>(static_cast<std::size_t>(frames), value), rate);
}

// The mixer as a backend uses it: samples pulled, nothing moved by the frame.
class AudioMixerTest : public WorldFixture {
protected:
    // Separate from world.audio(): nothing played by a source in the world is heard here.
    Mixer mixer;

    // Without this the mixer would also move its voices in advance(), and the cursor checks would
    // no longer depend on mix() alone.
    void SetUp() override { mixer.setPulledByOutput(true); }

    // Returns frames * channels interleaved samples. The buffer starts at -9, a value no test
    // expects, so a frame that mix() failed to write would show up instead of passing as silence.
    std::vector<float> pull(int frames, int rate = 100, int channels = 1)
    {
        std::vector<float> out(static_cast<std::size_t>(frames * channels), -9.0f);
        mixer.mix(out.data(), frames, rate, channels);
        return out;
    }
};

TEST_F(AudioMixerTest, VoicesSumWithTheirVolumes)
{
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> voices; // clip level, volume
        float expected;
    };
    const Case cases[] = {
        {"silence", {}, 0.0f},
        {"one voice", {{0.5f, 1.0f}}, 0.5f},
        {"volume scales", {{0.5f, 0.5f}}, 0.25f},
        {"two voices sum", {{0.25f, 1.0f}, {0.125f, 1.0f}}, 0.375f},
        {"opposites cancel", {{0.4f, 1.0f}, {-0.4f, 1.0f}}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clips last 50 frames and only 20 are pulled, so the voices of one case would still
        // sound in the next.
        mixer.stopAll();
        for (const auto& [value, volume] : c.voices)
            mixer.playClipAtPoint(level("hit", value, 50), glm::vec3(0.0f), volume);
        for (const float s : pull(20))
            EXPECT_FLOAT_EQ(s, heard(c.expected));
    }
    // Over full scale, the sum is bent under the ceiling.
    mixer.stopAll();
    // Three voices of 0.5 sum to 1.5. The result has to lie strictly between the knee and the
    // ceiling, which shows that the sum is bent and not simply clipped at the top.
    for (int i = 0; i < 3; ++i)
        mixer.playClipAtPoint(level("hit", 0.5f, 50), glm::vec3(0.0f));
    for (const float s : pull(20)) {
        EXPECT_GT(s, MasterLimiter::kKnee);
        EXPECT_LT(s, MasterLimiter::kCeiling);
    }
}

TEST_F(AudioMixerTest, StereoCarriesTheSameSampleOnBothChannels)
{
    mixer.playClipAtPoint(clipOf("ramp", {0.0f, 0.1f, 0.2f, 0.3f}), glm::vec3(0.0f));
    const std::vector<float> out = pull(3, 100, 2);
    // Three frames of two channels give six samples, laid out as left and right of each frame in
    // turn.
    EXPECT_EQ(out, (std::vector<float>{0.0f, 0.0f, heard(0.1f), heard(0.1f), heard(0.2f), heard(0.2f)}));
}

TEST_F(AudioMixerTest, ResamplesLinearly)
{
    struct Case {
        int outputRate;
        std::vector<float> expected;
    };
    // The cursor moves by clip rate over output rate for each frame. At 200 that is 0.5, so frame
    // 1 falls halfway between 0.0 and 0.1 and gives 0.05; at 50 it is 2, so frame 1 reads sample
    // 2.
    const Case cases[] = {
        {200, {0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f}}, // twice as many frames, in between
        {50, {0.0f, 0.2f, 0.4f}},                      // every other frame
        {100, {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outputRate);
        mixer.stopAll();
        // Seven samples for at most six frames: no case reaches the end of the clip, so silence
        // never mixes into the comparison.
        mixer.playClipAtPoint(clipOf("ramp", {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}), glm::vec3(0.0f));
        const std::vector<float> out = pull(static_cast<int>(c.expected.size()), c.outputRate);
        ASSERT_EQ(out.size(), c.expected.size());
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR(out[i], heard(c.expected[i]), 1e-6f) << "frame " << i;
    }
}

TEST_F(AudioMixerTest, AVoiceEndsWithItsClip)
{
    mixer.playClipAtPoint(level("bell", 0.5f, 10), glm::vec3(0.0f));
    // Five frames more than the clip has. The rest must be written as exact silence, and the voice
    // must leave the list within the same mix that passes its end.
    const std::vector<float> out = pull(15);
    EXPECT_EQ(std::count(out.begin(), out.begin() + 10, heard(0.5f)), 10);
    EXPECT_EQ(std::count(out.begin() + 10, out.end(), 0.0f), 5);
    EXPECT_TRUE(mixer.voices().empty());
    EXPECT_FALSE(mixer.isPlaying("bell"));
}

TEST_F(AudioMixerTest, ALoopedSourceWrapsAroundAndContinues)
{
    Object& o = make("crowd");
    AudioSource& s = o.add<AudioSource>();
    s.clip = clipOf("chant", {0.1f, 0.2f, 0.3f, 0.4f});
    s.loop = true;
    s.play();
    // The source plays in the world's mixer, which the fixture's SetUp does not touch, so it is
    // switched to pulled mode here.
    world.audio().setPulledByOutput(true);
    std::vector<float> out(10, 0.0f);
    world.audio().mix(out.data(), 10, 100);
    EXPECT_TRUE(s.isPlaying());
    // Frame 4 gives i % 4 + 1 = 1, so it is back at the first sample, 0.1, with no gap after 0.4.
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_FLOAT_EQ(out[i], heard(0.1f * static_cast<float>(i % 4 + 1))) << "frame " << i;

    // At twice the clip's rate, the frame between its last and first samples blends the two.
    s.play();
    // The second play() starts over from the first sample. At half a sample per frame, frame 7
    // stands at 3.5, between 0.4 and the wrapped 0.1, and gives 0.25; frame 8 stands at 4, which
    // wraps to 0.
    std::vector<float> fine(10, 0.0f);
    world.audio().mix(fine.data(), 10, 200);
    EXPECT_FLOAT_EQ(fine[7], heard(0.25f));
    EXPECT_FLOAT_EQ(fine[8], heard(0.1f));
}

TEST_F(AudioMixerTest, PulledVoicesMoveOnlyAsTheyAreMixed)
{
    mixer.playClipAtPoint(level("bell", 0.5f, 10), glm::vec3(0.0f));
    // Five seconds would be far past the end of this 0.1 s clip if advance() moved pulled voices.
    mixer.advance(5.0f, 1.0);
    ASSERT_EQ(mixer.voices().size(), 1u);
    EXPECT_EQ(mixer.voices()[0].cursor, 0.0);
    pull(4);
    EXPECT_DOUBLE_EQ(mixer.voices()[0].cursor, 4.0);
}

TEST_F(AudioMixerTest, HeadlessAdvanceEndsAVoiceAtItsLengthAndNotBefore)
{
    // A new mixer is not pulled by an output, so advance() moves its voices. Four steps of 0.1 s
    // reach 0.4 s of the 0.5 s clip, and the fifth reaches its end.
    Mixer headless;
    headless.playClipAtPoint(level("bell", 0.5f, 50), glm::vec3(0.0f)); // 0.5 s
    for (int i = 0; i < 4; ++i)
        headless.advance(0.1f, 0.0);
    EXPECT_TRUE(headless.isPlaying("bell"));
    headless.advance(0.1f, 0.0);
    EXPECT_FALSE(headless.isPlaying("bell"));
}

TEST_F(AudioMixerTest, HistoryKeepsTheNewestWithinItsCapacity)
{
    mixer.setHistoryCapacity(3);
    for (int i = 0; i < 5; ++i)
        mixer.playClipAtPoint(level("clip" + std::to_string(i), 0.1f, 1), glm::vec3(0.0f));
    ASSERT_EQ(mixer.history().size(), 3u);
    EXPECT_EQ(mixer.history().front().clip, "clip2");
    EXPECT_EQ(mixer.history().back().clip, "clip4");
    // Plays are counted from the history that is kept: of five starts the oldest two have dropped
    // out, so "clip0" counts as never played.
    EXPECT_EQ(mixer.timesPlayed("clip0"), 0u);
    EXPECT_EQ(mixer.timesPlayed("clip3"), 1u);
}

TEST_F(AudioMixerTest, EmptyClipIsRecordedButHasNoVoice)
{
    // Starting a clip and giving it a voice are separate: the history gets its entry even when
    // there is nothing to mix.
    mixer.playClipAtPoint(clipOf("blank", {}), glm::vec3(0.0f));
    EXPECT_EQ(mixer.timesPlayed("blank"), 1u);
    EXPECT_TRUE(mixer.voices().empty());
    for (const float s : pull(4))
        EXPECT_EQ(s, 0.0f);
}

// A clip made on demand: a headless run, which only counts time, never makes it; the first mix
// makes it, once; what the maker returns is held to the length the clip was given.
TEST_F(AudioMixerTest, AClipMadeOnDemandIsMadeWhenFirstMixedAndOnlyThen)
{
    // Counts runs of the maker. The clips hold a reference to it, so it has to outlive any call
    // that could make their samples.
    int made = 0;
    const auto onDemand = [&made](std::size_t frames, std::vector<float> samples) {
        return std::make_shared<const AudioClip>("theme", 100, frames, [&made, samples] {
            ++made;
            return samples;
        });
    };
    const ClipRef theme = onDemand(4, {0.5f, 0.5f, 0.5f, 0.5f});
    // The length comes from the declared frame count, 4 / 100 s, and is known before any sample
    // exists.
    EXPECT_FLOAT_EQ(theme->length(), 0.04f);
    Mixer headless;
    headless.playClipAtPoint(theme, glm::vec3(0.0f));
    headless.advance(0.1f, 0.0);
    EXPECT_FALSE(headless.isPlaying("theme")) << "it ended at its length";
    EXPECT_EQ(made, 0);

    mixer.playClipAtPoint(theme, glm::vec3(0.0f));
    EXPECT_EQ(made, 0) << "starting it makes nothing yet";
    EXPECT_EQ(pull(3), (std::vector<float>{heard(0.5f), heard(0.5f), heard(0.5f)}));
    // A second voice on the same clip while the first has one frame left. Both read the samples
    // already made, so the count stays at 1 after six more frames.
    mixer.playClipAtPoint(theme, glm::vec3(0.0f));
    pull(6);
    EXPECT_EQ(made, 1);

    struct Case {
        const char* what;
        std::vector<float> made;
        std::vector<float> heard;
    };
    const Case cases[] = {
        {"too long: cut", {0.1f, 0.2f, 0.3f, 0.4f}, {0.1f, 0.2f, 0.3f}},
        {"too short: silence after", {0.1f}, {0.1f, 0.0f, 0.0f}},
        {"nothing: silence", {}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ClipRef clip = onDemand(3, c.made);
        // Asking the clip for its samples makes them too, without a mixer; the result has the
        // three declared frames however many the maker returned.
        EXPECT_EQ(clip->samples(), c.heard);
        EXPECT_EQ(clip->frames(), 3u);
    }
}

} // namespace
} // namespace tb::test
