// The fight's own pictures and sounds, in the built fight scene.

#include "content/RingFixture.hpp"

#include "platform/audio/Mixer.hpp"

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

} // namespace
} // namespace tb::test
