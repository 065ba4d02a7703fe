/*
 * Checks sources attached to scene objects and how they drive the world's mixer. A source starts
 * voices for its own clip or for one-shots, and the tests then look at the mixer's voices, which
 * exist while something sounds, and at its history, which remains afterwards. The output is not
 * pulled here, so voices move by advance or by the frames of the world. Whether a source may sound
 * depends on the source, its object and the parents above it.
 */
#include "platform/audio/AudioSource.hpp"

#include "support/WorldFixture.hpp"

#include <functional>

namespace tb::test {
namespace {

// The length is truncated to whole frames; at the default rate 1 s is 100 frames, the unit in
// which cursors count.
ClipRef tone(std::string name, float seconds, float level = 0.5f, int rate = 100)
{
    return std::make_shared<const AudioClip>(std::move(name), rate,
                                             std::vector<float>(static_cast<std::size_t>(seconds * rate), level));
}

class AudioSourceTest : public WorldFixture {
protected:
    Mixer& mixer() { return world.audio(); }

    // Gives the object a new source with a 1 s clip. Passing nullptr makes a source without a
    // clip, as the test for the missing clip needs.
    AudioSource& source(Object& o, ClipRef clip = tone("theme", 1.0f))
    {
        AudioSource& s = o.add<AudioSource>();
        s.clip = std::move(clip);
        return s;
    }
};

// Requests made while the source cannot run are dropped, not kept for later, and they leave no
// entry in the history.
TEST_F(AudioSourceTest, ASourceThatDoesNotRunPlaysNothing)
{
    struct Case {
        const char* name;
        std::function<void(Object& self, Object& parent, AudioSource&)> switchOff;
    };
    const Case cases[] = {
        {"source disabled", [](Object&, Object&, AudioSource& s) { s.setEnabled(false); }},
        {"object inactive", [](Object& o, Object&, AudioSource&) { o.setActive(false); }},
        {"parent inactive", [](Object&, Object& p, AudioSource&) { p.setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world of its own for each case, so that voices and history are known to be empty
        // beforehand.
        World w;
        Object& parent = w.scene().create("speakers");
        Object& o = w.scene().create("sfx", &parent);
        AudioSource& s = o.add<AudioSource>();
        s.clip = tone("punch", 0.5f);
        c.switchOff(o, parent, s);
        s.play();
        s.playOneShot(tone("swish", 0.2f), 0.8f);
        EXPECT_FALSE(s.isPlaying());
        EXPECT_TRUE(w.audio().voices().empty());
        EXPECT_TRUE(w.audio().history().empty()) << "an ignored request is not a sound that played";
    }
}

TEST_F(AudioSourceTest, SwitchingOffSilencesWhatPlays)
{
    struct Case {
        const char* name;
        std::function<void(Object&, AudioSource&)> switchOff;
        // Disabling and deactivating silence at once, so they are checked without a frame in
        // between; destroying needs one frame to pass.
        bool removal; // takes effect at the end of the frame
    };
    const Case cases[] = {
        {"disable the source", [](Object&, AudioSource& s) { s.setEnabled(false); }, false},
        {"deactivate the object", [](Object& o, AudioSource&) { o.setActive(false); }, false},
        {"destroy the object", [](Object& o, AudioSource&) { o.destroy(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mixer().stopAll();
        Object& o = make(c.name);
        AudioSource& s = source(o);
        // One voice from the source's own clip and one from a one-shot, as switching off must
        // reach both.
        s.play();
        s.playOneShot(tone("cheer", 2.0f));
        ASSERT_EQ(mixer().voices().size(), 2u);
        c.switchOff(o, s);
        if (c.removal)
            frames(1);
        EXPECT_TRUE(mixer().voices().empty());
    }
}

// Switching on starts the clip anew rather than resuming it, whether the object or the source
// itself is switched.
TEST_F(AudioSourceTest, MusicSwitchPlaysFromTheStartEachTimeItIsEnabled)
{
    Object& music = make("music");
    // Switched off before the source is added, so that loop and playOnEnable are in place when the
    // object is first enabled.
    music.setActive(false);
    AudioSource& s = source(music, tone("theme", 3.0f));
    s.loop = true;
    s.playOnEnable = true;
    EXPECT_TRUE(mixer().voices().empty());

    music.setActive(true);
    ASSERT_TRUE(s.isPlaying());
    // Moves the voice 1 s into its 3 s clip. Without that, the cursor of 0 after switching back on
    // would prove nothing.
    mixer().advance(1.0f, 0.0);
    EXPECT_GT(mixer().voices()[0].cursor, 0.0);

    s.setEnabled(false); // "Music" reads "Off"
    EXPECT_FALSE(s.isPlaying());
    s.setEnabled(true);
    ASSERT_EQ(mixer().voices().size(), 1u);
    EXPECT_EQ(mixer().voices()[0].cursor, 0.0);
    // The history counts both starts, though one voice at most was sounding.
    EXPECT_EQ(mixer().timesPlayed("theme"), 2u);
}

TEST_F(AudioSourceTest, PlayRestartsItsClipAndLeavesOneShotsAlone)
{
    Object& o = make("announcer");
    AudioSource& s = source(o);
    s.play();
    s.playOneShot(tone("bell", 2.0f));
    // Both voices are now 0.5 s in. Playing again has to put the source's own clip back to 0
    // without adding a third voice.
    mixer().advance(0.5f, 0.0);
    s.play();
    ASSERT_EQ(mixer().voices().size(), 2u);
    for (const Mixer::Voice& v : mixer().voices())
        EXPECT_EQ(v.cursor == 0.0, v.ownClip) << v.clip->name();
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(mixer().voices().empty()) << "stop silences one-shots too";
}

TEST_F(AudioSourceTest, HistoryNamesTheSourceVolumeAndGameTime)
{
    Object& o = make("fighter");
    o.transform().setPosition({1.0f, 0.0f, 2.0f});
    AudioSource& s = source(o);
    s.volume = 0.5f;
    // Lets game time move off 0, so the recorded time can be told from a default.
    frames(30);
    s.playOneShot(tone("pain1", 0.3f), 0.8f);
    ASSERT_EQ(mixer().history().size(), 1u);
    const Mixer::Played& p = mixer().history()[0];
    EXPECT_EQ(p.clip, "pain1");
    EXPECT_EQ(p.source, "fighter");
    EXPECT_FALSE(p.atPoint);
    // Source volume times one-shot volume: 0.5 x 0.8 = 0.4 at the moment of playing.
    EXPECT_FLOAT_EQ(p.volume, 0.4f);
    EXPECT_EQ(p.position, glm::vec3(1.0f, 0.0f, 2.0f));
    EXPECT_DOUBLE_EQ(p.time, world.time().time());
    // The voice keeps its own factor 0.8 and takes the source's volume afresh: 1.0 x 0.8.
    s.volume = 1.0f;
    EXPECT_FLOAT_EQ(mixer().volumeOf(mixer().voices()[0]), 0.8f) << "a playing voice follows its source's volume";
}

TEST_F(AudioSourceTest, SoundAtAPointIsRecordedWithItsVolume)
{
    // An advance of 0 s moves no voice but tells the mixer the game time, which the next sound is
    // recorded with.
    mixer().advance(0.0f, 12.5);
    mixer().playClipAtPoint(tone("bell", 1.0f), {0.0f, 1.0f, -3.0f}, 0.7f);
    ASSERT_EQ(mixer().history().size(), 1u);
    const Mixer::Played& p = mixer().history()[0];
    EXPECT_EQ(p.clip, "bell");
    EXPECT_TRUE(p.atPoint);
    EXPECT_EQ(p.source, "");
    EXPECT_FLOAT_EQ(p.volume, 0.7f);
    EXPECT_EQ(p.position, glm::vec3(0.0f, 1.0f, -3.0f));
    EXPECT_DOUBLE_EQ(p.time, 12.5);
    ASSERT_EQ(mixer().voices().size(), 1u);
    EXPECT_FLOAT_EQ(mixer().volumeOf(mixer().voices()[0]), 0.7f);
}

// Ending is decided on the sum of the advances: 0.5 + 0.5 reaches the 1 s length and ends the
// clip, 0.45 + 0.45 does not. A looped voice outlives both.
TEST_F(AudioSourceTest, HeadlessVoicesEndWithTheirClipUnlessLooped)
{
    struct Case {
        bool loop;
        float seconds; // advanced, in two equal halves
        bool playing;
    };
    const Case cases[] = {
        {false, 0.9f, true},
        {false, 1.0f, false},
        {true, 1.0f, true},
        {true, 5.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " after " << c.seconds << " s");
        mixer().stopAll();
        AudioSource& s = source(make("crowd"));
        s.loop = c.loop;
        s.play();
        mixer().advance(c.seconds / 2, 0.0);
        mixer().advance(c.seconds / 2, 0.0);
        EXPECT_EQ(s.isPlaying(), c.playing);
    }
}

TEST_F(AudioSourceTest, TurningLoopOffLetsTheClipRunOut)
{
    AudioSource& s = source(make("crowd"));
    s.loop = true;
    s.play();
    mixer().advance(2.5f, 0.0);
    s.loop = false;
    mixer().advance(0.4f, 0.0);
    EXPECT_TRUE(s.isPlaying());
    mixer().advance(0.2f, 0.0);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, CopiesOfATemplatePlayOnTheirOwn)
{
    Object& templ = make("crowd member");
    // An inactive template stays silent itself, and its copy is switched on separately below.
    templ.setActive(false);
    source(templ, tone("clap", 1.0f)).volume = 0.3f;
    Object& copy = scene().instantiate(templ);
    // Renamed before playing, as the voice is expected to carry the copy's new name.
    copy.setName("crowd member 2");
    copy.setActive(true);
    copy.get<AudioSource>()->play();
    ASSERT_EQ(mixer().voices().size(), 1u);
    EXPECT_EQ(mixer().voices()[0].sourceName, "crowd member 2");
    EXPECT_FLOAT_EQ(mixer().volumeOf(mixer().voices()[0]), 0.3f);
    EXPECT_FALSE(templ.get<AudioSource>()->isPlaying());
}

// Playing without a clip and a one-shot given none are counted as separate errors, and neither
// starts a voice.
TEST_F(AudioSourceTest, MissingClipIsAContentErrorThatSaysTheFix)
{
    AudioSource& s = source(make("music"), nullptr);
    s.play();
    s.playOneShot(nullptr);
    EXPECT_EQ(world.log().contentErrors(), 2u);
    EXPECT_TRUE(world.log().contains(
        "Audio source on 'music' was asked to play its clip but has none; give it a clip in the scene content"));
    EXPECT_TRUE(mixer().voices().empty());
    world.log().clear();
}

TEST_F(AudioSourceTest, SceneChangeStopsEverythingAndKeepsTheHistory)
{
    world.addScene("Next", [](Scene&) {});
    source(make("music")).play();
    // This sound belongs to no object, so removing the scene's objects would not end it; the scene
    // change has to stop the mixer's voices as well.
    mixer().playClipAtPoint(tone("bell", 1.0f), glm::vec3(0.0f));
    world.loadSceneNow("Next");
    EXPECT_TRUE(mixer().voices().empty());
    EXPECT_EQ(mixer().history().size(), 2u);
}

} // namespace
} // namespace tb::test
