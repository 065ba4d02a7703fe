// The fight's own pictures and sounds, in the built fight scene.

#include "content/RingFixture.hpp"

#include "support/CameraView.hpp"

#include "combo/ComboManager.hpp"
#include "content/FigureProportions.hpp"
#include "content/Look.hpp"
#include "content/Roster.hpp"
#include "fight/FKManage.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/Mixer.hpp"
#include "platform/camera/Camera.hpp"

#include <array>
#include <limits>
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

// What the camera drawn now has in view: figures (a stand's crowd among them) and the ring, by their looks.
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
        if (!look || (look->kind != Look::Kind::Figure && look->kind != Look::Kind::Stand && look->kind != Look::Kind::Ring))
            continue;
        const glm::vec3 at = o->transform().transformPoint(look->centre) + glm::vec3(0.0f, look->kind == Look::Kind::Ring ? 0.0f : 1.0f, 0.0f);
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

// The joints of a posed wrestler's figure in the world, as the window draws it.
std::array<glm::vec3, kJointCount> jointsOf(const Object& figure)
{
    const Pose& pose = figure.get<Animator>()->pose();
    const roster::Looks& looks = roster::wrestler(figure.get<Look>()->wrestler).looks;
    const glm::vec3 build{looks.width, looks.height, 1.0f};
    const Transform& t = figure.transform();
    std::array<glm::vec3, kJointCount> at{};
    std::array<glm::quat, kJointCount> turn{};
    for (std::size_t j = 0; j < kJointCount; ++j) {
        const Joint joint = static_cast<Joint>(j);
        if (joint == Joint::Pelvis) {
            at[j] = t.transformPoint(figure::kRestOffsets[j] * build + pose.pelvisOffset);
            turn[j] = t.rotation() * pose.rotation(joint);
            continue;
        }
        const std::size_t p = static_cast<std::size_t>(jointParent(joint));
        at[j] = at[p] + turn[p] * (figure::kRestOffsets[j] * build * t.lossyScale());
        turn[j] = turn[p] * pose.rotation(joint);
    }
    return at;
}

float distanceToSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b)
{
    const glm::vec3 ab = b - a;
    const float t = glm::dot(ab, ab) > 0.0f ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + t * ab);
}

struct Knockout {
    const char* name;
    const char* winner;
    bool nearTheMiddleMark; // the fighters close by the ring's middle, else where the round left them
};

class EveryKnockout : public RingFixture, public ::testing::WithParamInterface<Knockout> {};

// The staged round end: the winner walks up to the loser, who falls; once it lies beaten, the
// winner's feet stand clear of every limb of the fallen body.
TEST_P(EveryKnockout, TheWinnerStandsClearOfTheFallenLoser)
{
    // A foot's length and a limb's thickness: closer than this a foot stands on the body.
    constexpr float kClear = 0.3f;
    const Knockout& k = GetParam();
    enterTheRing(kOneAgainstOne);
    if (HasFatalFailure())
        return;
    FKManage& match = *world.scene().findWithTag(FKManage::kTag)->get<FKManage>();
    ASSERT_TRUE(runUntil([&] { return match.RoundStarted; }, 10.0)) << "the round never started";
    if (k.nearTheMiddleMark) {
        const float y = player().transform().position().y;
        player().transform().setPosition({-0.3f, y, 0.1f});
        opponent().transform().setPosition({0.5f, y, 0.1f});
    }
    ComboManager& cm = *ComboManager::cm_Instance;
    cm.RoundEnd(k.winner);
    const bool playerWins = std::string_view(k.winner) == "Player";
    Object& winner = *LevelManager::at(playerWins ? roster().comboPlayers : roster().comboEnemy,
                                       playerWins ? roster().playerRand : roster().enemyRand_1);
    Object& loser = *LevelManager::at(playerWins ? roster().comboEnemy : roster().comboPlayers,
                                      playerWins ? roster().enemyRand_1 : roster().playerRand);
    ASSERT_TRUE(runUntil([&] { return loser.get<Animator>()->currentState().isName("Lose"); }, 15.0)) << "the loser never fell";
    advance(1.0); // past the fall's blend

    const auto body = jointsOf(loser);
    const auto stance = jointsOf(winner);
    float closest = std::numeric_limits<float>::max();
    for (Joint foot : {Joint::LeftFoot, Joint::RightFoot, Joint::LeftShin, Joint::RightShin})
        for (std::size_t j = 1; j < kJointCount; ++j)
            closest = std::min(closest, distanceToSegment(stance[static_cast<std::size_t>(foot)], body[j],
                                                          body[static_cast<std::size_t>(jointParent(static_cast<Joint>(j)))]));
    EXPECT_GE(closest, kClear) << "the winner's feet stand on the loser";
}

INSTANTIATE_TEST_SUITE_P(GamePlay, EveryKnockout,
                         ::testing::Values(Knockout{"PlayerWinsApart", "Player", false}, Knockout{"EnemyWinsApart", "Enemy", false},
                                           Knockout{"PlayerWinsAtTheMark", "Player", true},
                                           Knockout{"EnemyWinsAtTheMark", "Enemy", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tb::test
