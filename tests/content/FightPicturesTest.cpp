// The fight's own pictures and sounds, in the built fight scene.

#include "content/RingFixture.hpp"

#include "support/CameraView.hpp"

#include "content/Look.hpp"
#include "platform/audio/Mixer.hpp"
#include "platform/camera/Camera.hpp"

#include <string>

namespace tb::test {
namespace {

constexpr double kIntoTheFight = 10.0; // seconds past the hand-over: the bell has rung
constexpr const char* kMurmur = "crowd_murmur";
const Match kOneAgainstOne{"one against one", keys::OneAgainstOne, 0, "E1", "No_Enemy"};

struct Switches {
    const char* sound;
    const char* music;
};

class CrowdMurmur : public RingFixture, public ::testing::WithParamInterface<Switches> {};

// The crowd's murmur loops under the fight exactly while "Sound" is On, whatever "Music" says.
TEST_P(CrowdMurmur, FollowsTheSoundSwitch)
{
    soundSwitch = GetParam().sound;
    musicSwitch = GetParam().music;
    const bool heard = soundSwitch == keys::On;
    openLineUp(kOneAgainstOne);
    EXPECT_FALSE(world.audio().isPlaying(kMurmur)) << "the murmur belongs to the hall, not the line-up";
    skipToTheFight();
    if (HasFatalFailure())
        return;
    advance(kIntoTheFight);
    EXPECT_EQ(world.audio().isPlaying(kMurmur), heard);
    int loops = 0;
    for (const Mixer::Voice& v : world.audio().voices())
        if (v.clip && v.clip->name() == kMurmur) {
            ++loops;
            EXPECT_GT(world.audio().volumeOf(v), 0.0f);
        }
    EXPECT_EQ(loops, heard ? 1 : 0) << "one loop of the murmur";
}

INSTANTIATE_TEST_SUITE_P(GamePlay, CrowdMurmur,
                         ::testing::Values(Switches{"On", "Off"}, Switches{"Off", "On"}, Switches{"On", "On"}),
                         [](const auto& info) { return std::string("Sound") + info.param.sound + "Music" + info.param.music; });

// What the camera drawn now has in view: figures and the ring, by their looks.
struct InView {
    int figures = 0;
    bool ring = false;
};

InView inView(Scene& scene)
{
    InView seen;
    const Camera* camera = Camera::active(scene);
    if (!camera)
        return seen;
    for (const auto& o : scene.objects()) {
        if (o->destroyed() || !o->activeInHierarchy())
            continue;
        const Look* look = o->get<Look>();
        if (!look || (look->kind != Look::Kind::Figure && look->kind != Look::Kind::Ring))
            continue;
        const glm::vec3 at = o->transform().transformPoint(look->centre) + glm::vec3(0.0f, look->kind == Look::Kind::Figure ? 1.0f : 0.0f, 0.0f);
        if (!onScreen(*camera, at).inView())
            continue;
        if (look->kind == Look::Kind::Ring)
            seen.ring = true;
        else
            ++seen.figures;
    }
    return seen;
}

struct Entry {
    const char* name;
    const char* tile;
};

class EveryEntry : public RingFixture, public ::testing::WithParamInterface<Entry> {};

// Every frame of an entry, from the line-up's LET'S FIGHT to the fight, shows a set: the ring
// or somebody in the picture, never an empty hall, except under the entry's own fades.
TEST_P(EveryEntry, KeepsTheHallInViewToTheFight)
{
    openLineUp(kOneAgainstOne);
    ASSERT_TRUE(tap(GetParam().tile));
    ASSERT_TRUE(tap("DoneButton"));
    ASSERT_TRUE(tap("LetsFightButton"));
    int frame = 0, empty = 0, withRing = 0;
    std::string firstEmpty;
    const double until = world.time().time() + 60.0;
    while (!shown("GamePlay") && world.time().time() < until) {
        frames(1);
        ++frame;
        if (shown("GamePlay"))
            break;
        Object* fade = named("Fade");
        if (fade && fade->activeInHierarchy())
            continue;
        const InView seen = inView(world.scene());
        withRing += seen.ring;
        if (seen.figures == 0 && !seen.ring && empty++ == 0)
            firstEmpty = "frame " + std::to_string(frame) + " through '" + Camera::active(world.scene())->object().name() + "'";
    }
    ASSERT_TRUE(shown("GamePlay")) << "the entry never handed over";
    EXPECT_EQ(empty, 0) << empty << " of " << frame << " frames show nothing, the first at " << firstEmpty;
    EXPECT_GT(withRing, 0) << "the ring never shows";
}

INSTANTIATE_TEST_SUITE_P(GamePlay, EveryEntry,
                         ::testing::Values(Entry{"Dance", "DanceTile"}, Entry{"Car", "CarTile"}, Entry{"Run", "RunTile"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tb::test
