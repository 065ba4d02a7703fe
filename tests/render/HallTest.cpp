// The hall round the ring as the renderer works it out: the stands and their crowd, the
// barrier, ramp and stage, the car, and what they cost a frame, on the built fight scene; the
// crowd following the fight; the line-up's and the entries' shots, each with a crowd in it.

#include "render/SceneDraw.hpp"

#include "content/RingFixture.hpp"
#include "support/WorldFixture.hpp"

#include "ambience/CrowdState.hpp"
#include "combo/ComboManager.hpp"
#include "combo/CrowdReaction.hpp"
#include "content/Look.hpp"
#include "content/gameplay/FigureGraphs.hpp"
#include "fight/FKManage.hpp"
#include "fight/FightEvents.hpp"
#include "fight/HitReaction.hpp"
#include "fight/User_Stats.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/camera/Camera.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tb::test {
namespace {

constexpr int kPhoneWidth = 2340; // the wide phone the fight's budget is set for
constexpr int kPhoneHeight = 1080;
constexpr double kIntoTheRound = 5.0; // seconds of fight before the knock-out
constexpr double kRoundEnd = 20.0;     // the staged round end and the camera circling the winner

// How far the eye stands outside a box of the hall (0 inside): the box is the unit cube under
// its copy's model matrix, whose axes are at right angles.
float distanceOutside(const render::Instance& box, const glm::vec3& eye)
{
    const glm::vec3 local = glm::vec3(glm::inverse(box.model) * glm::vec4(eye, 1.0f));
    glm::vec3 out{0.0f};
    for (int i = 0; i < 3; ++i)
        out[i] = std::max(std::abs(local[i]) - 1.0f, 0.0f) * glm::length(glm::vec3(box.model[i]));
    return glm::length(out);
}

// The solid boxes the hall draws this frame: every piece of the arena and the ring's mat.
template <typename Visit>
void forEachHallBox(const render::SceneDraw& draw, Visit visit)
{
    for (const auto* boxes : {&draw.arena.cubes, &draw.sheen.cubes})
        for (const render::Instance& box : *boxes)
            visit(box);
}

// Watches the camera drawn each frame: whether anything of the hall is ever nearer its eye than
// the corners of its near plane (a spectator, a stand, a wall, the car), and the first time.
class HallClearance {
public:
    void check(Scene& scene, int frame)
    {
        const Camera* camera = Camera::active(scene);
        ASSERT_NE(camera, nullptr);
        const glm::vec3 eye = camera->object().transform().position();
        const float clearance = glm::length(glm::vec3(camera->nearPlaneHalfExtents(), camera->nearClipPlane));
        draw_.build(scene, *camera, kPhoneWidth, kPhoneHeight);
        forEachHallBox(draw_, [&](const render::Instance& box) {
            if (distanceOutside(box, eye) < clearance && inside_++ == 0)
                first_ = "frame " + std::to_string(frame) + " through '" + camera->object().name() + "' at (" + std::to_string(eye.x) +
                         ", " + std::to_string(eye.y) + ", " + std::to_string(eye.z) + "), a box at (" +
                         std::to_string(box.model[3].x) + ", " + std::to_string(box.model[3].y) + ", " + std::to_string(box.model[3].z) + ")";
        });
        if (draw_.spectators < fewest_) {
            fewest_ = draw_.spectators;
            emptiest_ = "frame " + std::to_string(frame) + " through '" + camera->object().name() + "'";
        }
    }
    void expectClear() const { EXPECT_EQ(inside_, 0) << "the camera comes into the hall's solids, the first time at " << first_; }
    // Every shot looks at a crowd behind the wrestlers, never into the dark.
    void expectACrowdInEveryShot() const
    {
        EXPECT_GE(fewest_, kCrowdInEveryShot) << "the fewest spectators in a shot, at " << emptiest_;
    }

private:
    static constexpr int kCrowdInEveryShot = 40;
    render::SceneDraw draw_;
    int inside_ = 0;
    std::string first_;
    int fewest_ = 1 << 30;
    std::string emptiest_;
};

const Match kOneAgainstOne{"one against one", keys::OneAgainstOne, 0, "E1", "No_Enemy"};

struct Entry {
    const char* name;
    const char* tile;
};

class EntryCameras : public RingFixture, public ::testing::WithParamInterface<Entry> {};

// From the line-up through the entry to the fight, the camera never comes into the hall, and
// every shot has the crowd behind the wrestlers.
TEST_P(EntryCameras, KeepOutOfEverySolidOfTheHallAndLookAtACrowd)
{
    openLineUp(kOneAgainstOne);
    HallClearance hall;
    int frame = 0;
    for (const char* press : {GetParam().tile, "DoneButton", "LetsFightButton"}) {
        hall.check(world.scene(), ++frame);
        ASSERT_TRUE(tap(press));
    }
    const double until = world.time().time() + 60.0;
    while (!shown("GamePlay") && world.time().time() < until) {
        frames(1);
        hall.check(world.scene(), ++frame);
        if (HasFatalFailure())
            return;
    }
    ASSERT_TRUE(shown("GamePlay")) << "the entry never handed over";
    hall.expectClear();
    hall.expectACrowdInEveryShot();
}

INSTANTIATE_TEST_SUITE_P(GamePlay, EntryCameras,
                         ::testing::Values(Entry{"Dance", "DanceTile"}, Entry{"Car", "CarTile"}, Entry{"Run", "RunTile"}),
                         [](const auto& info) { return std::string(info.param.name); });

class HallInTheFightCameras : public RingFixture {};

// Nor do the fight's cameras: from the bell through a knock-out to the staged round end, the
// camera circling the winner.
TEST_F(HallInTheFightCameras, KeepOutOfEverySolidOfTheHallToTheRoundsEnd)
{
    enterTheRing(kOneAgainstOne);
    if (HasFatalFailure())
        return;
    HallClearance hall;
    int frame = 0;
    const auto watch = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !HasFatalFailure(); ++i) {
            frames(1);
            hall.check(world.scene(), ++frame);
        }
    };
    FKManage& match = *world.scene().findWithTag(FKManage::kTag)->get<FKManage>();
    ASSERT_TRUE(runUntil([&] { return match.RoundStarted; }, 10.0)) << "the round never started";
    watch(kIntoTheRound);
    ComboManager::cm_Instance->RoundEnd("Enemy");
    watch(kRoundEnd);
    hall.expectClear();
}

// What the hall costs the renderer: one draw call per mesh list in use, and the triangles of
// each copy (boxes of 12; the tubes of the posts, ropes and tyres at the fine cut, 16 slices
// with open ends).
struct Cost {
    int drawCalls = 0;
    std::size_t triangles = 0;
};

Cost costOf(const render::SceneDraw& draw)
{
    Cost cost;
    for (const render::Solids* solids : {&draw.arena, &draw.sheen}) {
        const auto add = [&](const std::vector<render::Instance>& copies, std::size_t each) {
            cost.drawCalls += copies.empty() ? 0 : 1;
            cost.triangles += copies.size() * each;
        };
        add(solids->cubes, 12);
        add(solids->cylinders[render::Fine], 2 * 16);
        for (std::size_t d = 0; d < render::DetailCount; ++d) {
            EXPECT_TRUE(solids->spheres[d].empty() && solids->caps[d].empty()) << "the hall uses no round pieces";
            if (d != render::Fine) {
                EXPECT_TRUE(solids->cylinders[d].empty()) << "the hall's tubes are cut finely";
            }
        }
    }
    return cost;
}

class HallInTheFight : public RingFixture {};

// In the fight, on a wide phone, the hall with its crowd in view stays well inside the frame's
// budget; from high over the ring, where every stand is in view, it seats a full house.
TEST_F(HallInTheFight, SeatsAFullHouseWithinItsShareOfTheFrame)
{
    enterTheRing(kOneAgainstOne);
    if (HasFatalFailure())
        return;
    advance(5.0);
    const Camera* camera = Camera::active(world.scene());
    ASSERT_NE(camera, nullptr);
    render::SceneDraw draw;
    draw.build(world.scene(), *camera, kPhoneWidth, kPhoneHeight);
    const Cost fight = costOf(draw);
    EXPECT_GT(draw.spectators, 100) << "the fight looks at a crowd";
    EXPECT_LE(fight.drawCalls, 30);
    EXPECT_LE(fight.triangles, 25000u);

    Object& above = world.scene().create("HighOverTheRing");
    above.transform().setPosition({0.0f, 40.0f, -0.01f});
    above.transform().lookAt(glm::vec3(0.0f));
    Camera& wide = above.add<Camera>();
    wide.fieldOfView = 60.0f;
    draw.build(world.scene(), wide, kPhoneWidth, kPhoneHeight);
    EXPECT_GE(draw.spectators, 300);
}

struct Mood {
    int id;
    bool clap;
    bool celebrate;
};

// A single block of stands, 4.6 m of seats, with its crowd state, seen from the ring.
class StandMood : public WorldFixture {
protected:
    // How high the crowd's boxes reach on average, metres over the floor, and whether it moves.
    struct Seen {
        float top = 0.0f;
        bool moves = false;
    };

    Seen watch(const Mood& m)
    {
        Object& eye = make("Camera");
        eye.transform().setPosition({0.0f, 2.0f, -6.0f});
        eye.transform().lookAt({0.0f, 1.0f, 2.0f});
        Camera& camera = eye.add<Camera>();
        Object& block = make("Stand");
        Look::piece(block, Look::Kind::Stand, {2.3f, 1.0f, 1.8f}, {0.0f, 1.0f, 1.8f});
        block.add<Animator>().setGraph(gameplay::figures::crowd());
        CrowdState& mood = block.add<CrowdState>();
        mood.ID = m.id;
        mood.Clap = m.clap;
        mood.Celeberate = m.celebrate;
        frames(60);
        render::SceneDraw draw;
        draw.build(scene(), camera, 1280, 720);
        const std::vector<render::Instance> before = draw.arena.cubes;
        Seen seen;
        int stand = 0; // the boxes over the floor's tiles
        for (const render::Instance& box : before)
            if (box.model[3].y > 0.0f) {
                seen.top += box.model[3].y + glm::length(glm::vec3(box.model[1]));
                ++stand;
            }
        seen.top /= static_cast<float>(std::max(stand, 1));
        frames(7);
        draw.build(scene(), camera, 1280, 720);
        for (std::size_t i = 0; i < before.size() && i < draw.arena.cubes.size(); ++i)
            seen.moves = seen.moves || before[i].model != draw.arena.cubes[i].model;
        EXPECT_EQ(draw.spectators, 4 * 8) << "four rows of eight";
        block.setActive(false); // the next mood has the view to itself
        return seen;
    }
};

// The crowd does what its block's crowd state says: seated it keeps still and low, on its feet
// it stands taller, clapping its hands move, celebrating its arms go up over its heads.
TEST_F(StandMood, RisesAndMovesWithTheMoodOfItsBlock)
{
    const Seen sitting = watch({0, false, false});
    const Seen standing = watch({1, false, false});
    const Seen clapping = watch({1, true, false});
    const Seen cheering = watch({0, false, true});
    EXPECT_FALSE(sitting.moves);
    EXPECT_FALSE(standing.moves);
    EXPECT_TRUE(clapping.moves);
    EXPECT_TRUE(cheering.moves);
    EXPECT_GT(standing.top, sitting.top + 0.08f);
    EXPECT_GT(cheering.top, standing.top + 0.08f);
}

// Starts an exchange in the fight's next frame, as the combo manager reports one.
class StartsAnExchange : public Behaviour {
protected:
    void update() override
    {
        FightEvents::report(world(), FightEvents::Kind::Exchange, FightEvents::Side::Player, "Hammer");
        setEnabled(false);
    }
};

class CrowdInTheFight : public RingFixture {
protected:
    // How high the crowd in the stands reaches on average, metres over the floor, seen from
    // high over the ring: every box beyond the barrier.
    float crowdTop()
    {
        Camera* camera = high_ ? high_.get() : nullptr;
        if (!camera) {
            Object& above = world.scene().create("HighOverTheRing");
            above.transform().setPosition({0.0f, 40.0f, -0.01f});
            above.transform().lookAt(glm::vec3(0.0f));
            camera = &above.add<Camera>();
            camera->fieldOfView = 60.0f;
            camera->setEnabled(false); // looked through by the test only
            high_ = Ref<Camera>(*camera);
        }
        render::SceneDraw draw;
        draw.build(world.scene(), *camera, kPhoneWidth, kPhoneHeight);
        float top = 0.0f;
        int seen = 0;
        for (const render::Instance& box : draw.arena.cubes)
            if (std::max(std::abs(box.model[3].x), std::abs(box.model[3].z)) > kStandsFrom) {
                top += box.model[3].y + glm::length(glm::vec3(box.model[1]));
                ++seen;
            }
        return top / static_cast<float>(std::max(seen, 1));
    }

    static constexpr float kStandsFrom = 7.4f; // metres from the ring's middle, past the barrier
    Ref<Camera> high_;
};

// The stands follow the fight: an exchange brings them to their feet, they sit back once it
// has passed, and the knock-out has them cheer to the round's end.
TEST_F(CrowdInTheFight, RisesOnAnExchangeSitsBackAndCheersTheKnockOut)
{
    enterTheRing(kOneAgainstOne);
    if (HasFatalFailure())
        return;
    FKManage& match = *world.scene().findWithTag(FKManage::kTag)->get<FKManage>();
    ASSERT_TRUE(runUntil([&] { return match.RoundStarted; }, 10.0)) << "the round never started";
    advance(1.0);
    const float lull = crowdTop();

    world.scene().create("Exchange").add<StartsAnExchange>();
    frames(2);
    const float risen = crowdTop();
    EXPECT_GT(risen, lull + 0.05f) << "on their feet for the exchange";

    advance(CrowdReaction::kRiseSeconds + 0.5);
    EXPECT_NEAR(crowdTop(), lull, 0.02f) << "back in their own moods once it passed";

    opponent().get<User_Stats>()->Health = HitReaction::kKnockOutHealth - 1.0f;
    frames(2);
    ASSERT_EQ(ComboManager::cm_Instance->winnerPerson, "Player") << "the knock-out never came";
    const float cheering = crowdTop();
    EXPECT_GT(cheering, risen + 0.05f) << "arms up for the knock-out";
    advance(CrowdReaction::kRiseSeconds + 0.5);
    EXPECT_GT(crowdTop(), risen + 0.05f) << "still cheering at the round's end";
}

// The car: its wheels roll with the metres it has driven, while its body stays as it is.
TEST(CarLook, ItsWheelsTurnAsItDrives)
{
    const render::ArenaDrawer drawer;
    const glm::vec3 half{0.9f, 0.6f, 2.0f};
    const auto drawn = [&](float travelled) {
        render::Solids lit, sheen;
        render::FlatBatch glow;
        render::ArenaTarget out{lit, sheen, glow};
        drawer.piece(Look::Kind::Car, glm::mat4(1.0f), {0.0f, half.y, 0.0f}, half, {nullptr, travelled}, out);
        EXPECT_FALSE(glow.empty()) << "its lights glow";
        return lit;
    };
    const render::Solids parked = drawn(0.0f);
    const render::Solids driven = drawn(0.4f);
    ASSERT_EQ(parked.cubes.size(), driven.cubes.size());
    int turned = 0, same = 0;
    for (std::size_t i = 0; i < parked.cubes.size(); ++i)
        (parked.cubes[i].model == driven.cubes[i].model ? same : turned) += 1;
    EXPECT_EQ(turned, 4 * 3) << "each wheel's hub and spoke turn";
    EXPECT_GT(same, 6) << "the body, cabin, bumpers and lights stay";
    EXPECT_EQ(parked.cylinders[render::Fine].size(), 4u) << "four tyres";
}

} // namespace
} // namespace tb::test
