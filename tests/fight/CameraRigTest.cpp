/*
 * Builds a small fight by hand, sets the combo manager's flags, runs frames and compares where the
 * camera rig ends up with numbers worked out beforehand. The fighters go into the roster, the
 * match manager passes them to the rig, and the flags choose which pair is framed and which way
 * the rig turns. The tests look at the pose after many frames, after a single frame and over timed
 * steps, then at the picture through a real lens. Several tests run their cases in one world, so a
 * case sets again the state it depends on or relies on the order of the rows.
 */
#include "support/WorldFixture.hpp"

#include "combo/ComboManager.hpp"
#include "fight/CameraRig.hpp"
#include "fight/ChairTarget.hpp"
#include "fight/FKManage.hpp"
#include "fight/User_Stats.hpp"
#include "platform/Transform.hpp"
#include "platform/camera/Camera.hpp"
#include "state/LevelManager.hpp"
#include "support/CameraView.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace tb::test {
namespace {

glm::quat yaw(float degrees) { return rotation::fromEuler({0, degrees, 0}); }

// Degrees of the turn from a to b (precise for small turns too).
float angleBetween(const glm::quat& a, const glm::quat& b)
{
    // For unit quaternions this is the turn that takes a to b. Its vector part has length sin(half
    // angle), so a 90 degree turn gives atan2(0.707, 0.707) = 45, doubled to 90. The absolute w
    // makes q and -q, which are the same rotation, give the same answer, between 0 and 180.
    const glm::quat d = glm::conjugate(a) * b;
    return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

// The rig between the two fighters (player at the origin, opponent 4 m along +X) and their
// combo doubles a little behind them. The match manager is only there to hand over the
// fighters; the fighters' records are plain records.
class CameraRigTest : public WorldFixture {
protected:
    void SetUp() override
    {
        // Both instances are static and outlive a test, so they are cleared before this test's
        // components are made.
        LevelManager::level_Manager.reset();
        ComboManager::cm_Instance.reset();

        roster = &make("Roster").add<LevelManager>();
        player = &make("Ann");
        player->setTag("Player");
        auto& stats = player->add<User_Stats>();
        stats.setEnabled(false);
        tracker = &make("AnnTracker", player);
        // Facing +X, toward the opponent. A rig that copied the tracker would end at 90 degrees,
        // not the 180 the open fight expects, so the two can be told apart.
        tracker->transform().setLocalRotation(yaw(90));
        stats.CameraTracker = *tracker;
        enemy = &make("Bob");
        enemy->setTag("Enemy");
        enemy->transform().setPosition({4, 0, 0});
        comboPlayer = &make("AnnDouble");
        // The doubles' midpoint is (1, 0, 2) against the fighters' (2, 0, 0), and their yaws are
        // 180 degrees apart, so a rig that follows the wrong pair or the wrong double lands
        // clearly elsewhere.
        comboPlayer->transform().setPositionAndRotation({0, 0, 2}, yaw(-45));
        comboEnemy = &make("BobDouble");
        comboEnemy->transform().setPositionAndRotation({2, 0, 2}, yaw(135));
        roster->players = {Ref<Object>(*player)};
        roster->playerSelector = {Ref<Object>(make("AnnCompanion"))};
        roster->comboPlayers = {Ref<Object>(*comboPlayer)};
        roster->enemy = {Ref<Object>(*enemy)};
        roster->enemySelector = {Ref<Object>(make("E1"))};
        roster->comboEnemy = {Ref<Object>(*comboEnemy)};

        combo = &make("Combo").add<ComboManager>();

        Object& settings = make("GameSettings");
        settings.setTag(std::string(FKManage::kTag));
        manager = &settings.add<FKManage>();

        rigObject = &make("Rig");
        rig = &rigObject->add<CameraRig>();
        holder = &make("MainCamHolder", rigObject);
        holder->transform().setLocalPosition({0, 0.5f, 0});
        rig->MainCamHolder = *holder;
        rig->GameCamera = make("GameCamera", holder);
        frames(1);
    }

    // The doubles stand in for the fighters, as during a scripted exchange.
    void swapToDoubles()
    {
        player->setActive(false);
        enemy->setActive(false);
        comboPlayer->setActive(true);
        comboEnemy->setActive(true);
    }

    // Gives a double a camera point to be looked at from when it is the victim. The point has no
    // parent, so the yaw is a world rotation that the double's own turn does not change.
    ChairTarget& victimPoint(Object& double_, float yawDegrees)
    {
        auto& target = double_.add<ChairTarget>();
        Object& point = make(double_.name() + "CameraPoint");
        point.transform().setRotation(yaw(yawDegrees));
        target.cameraTarget = point;
        return target;
    }

    glm::vec3 rigPosition() const { return rigObject->transform().position(); }
    glm::quat rigRotation() const { return rigObject->transform().rotation(); }

    LevelManager* roster = nullptr;
    Object* player = nullptr;
    Object* tracker = nullptr;
    Object* enemy = nullptr;
    Object* comboPlayer = nullptr;
    Object* comboEnemy = nullptr;
    ComboManager* combo = nullptr;
    FKManage* manager = nullptr;
    Object* rigObject = nullptr;
    CameraRig* rig = nullptr;
    Object* holder = nullptr;
};

// With both easings each frame the rig settles 4/9 (about 0.44) of the way from the player's
// fighter to the framing midpoint of the doubles; in the open fight and through a taunt it
// frames the fighters alone.
constexpr float kSettled = 4.0f / 9.0f;

// Checks the resting pose of each phase. The hammer rows hold the turn even with the taunt flag
// set, and an empty comboPerson turns the rig the same way as the player's combo.
TEST_F(CameraRigTest, FramingOfEachPhase)
{
    // Whose rotation the rig should end at; None means it keeps the one it started with.
    enum class Turn { None, Across, ComboPlayer, ComboEnemy };
    struct Case {
        const char* name;
        bool doubles;
        bool hammer;
        bool taunt;
        const char* comboPerson;
        glm::vec3 midpoint; // the framing midpoint, or the player's position when none
        float settled;      // of the way from the player's fighter to the midpoint
        Turn turn;
    };
    const glm::vec3 fightersMid{2, 0, 0};
    const glm::vec3 doublesMid{1, 0, 2};
    const glm::vec3 playerAt{0, 0, 0};
    const Case cases[] = {
        {"normal fight", false, false, false, "Player", fightersMid, 1.0f, Turn::Across},
        {"taunt delay: the fighters framed, the turn held", false, false, true, "Player", fightersMid, 1.0f, Turn::None},
        {"hammer attack", true, true, false, "Player", doublesMid, kSettled, Turn::None},
        {"hammer wins over a taunt", true, true, true, "Player", doublesMid, kSettled, Turn::None},
        {"opponent's combo", true, false, false, "Enemy", doublesMid, kSettled, Turn::ComboPlayer},
        {"player's combo", true, false, false, "Player", doublesMid, kSettled, Turn::ComboEnemy},
        {"no combo running", true, false, false, "", doublesMid, kSettled, Turn::ComboEnemy},
    };
    // 30 degrees is far from the goals in the table (180, -45 and 135), so a held turn cannot be
    // mistaken for a finished one.
    const glm::quat startRotation = yaw(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one world, so pose and active flags are put back first; otherwise the
        // doubles of one row would still be standing in the next.
        rigObject->transform().setPositionAndRotation({3, 1, 3}, startRotation);
        player->setActive(true);
        enemy->setActive(true);
        comboPlayer->setActive(false);
        comboEnemy->setActive(false);
        if (c.doubles)
            swapToDoubles();
        combo->isHammerAttackHappend = c.hammer;
        combo->tauntDelay = c.taunt;
        combo->comboPerson = c.comboPerson;

        // Long enough for the slowest turn, 0.015 of the way per frame: 0.985^400 is about 0.002,
        // which leaves roughly a quarter of a degree of a 105 degree turn, inside the 0.5 allowed
        // below.
        frames(400);

        // The 4/9 comes from easing 0.2 toward the midpoint M and then 0.2 toward the player at
        // the origin: p becomes 0.8 * (0.8p + 0.2M) = 0.64p + 0.16M, which stands still at 0.16 /
        // 0.36 of M. For M = (1, 0, 2) that is about (0.44, 0, 0.89).
        const glm::vec3 settled = playerAt + (c.midpoint - playerAt) * c.settled;
        EXPECT_NEAR(glm::distance(rigPosition(), settled), 0.0f, 1e-3f)
            << "at " << rigPosition().x << ", " << rigPosition().z;
        switch (c.turn) {
        case Turn::None: EXPECT_NEAR(angleBetween(rigRotation(), startRotation), 0.0f, 1e-2f); break;
        // Square to the line from the player (at the origin) to the opponent (along +X), the
        // player's on the left of the picture: looking along -Z, whatever the player's tracker says.
        case Turn::Across:
            EXPECT_NEAR(angleBetween(rigRotation(), glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0))), 0.0f, 0.1f);
            break;
        case Turn::ComboPlayer: EXPECT_NEAR(angleBetween(rigRotation(), comboPlayer->transform().rotation()), 0.0f, 0.5f); break;
        case Turn::ComboEnemy: EXPECT_NEAR(angleBetween(rigRotation(), comboEnemy->transform().rotation()), 0.0f, 0.5f); break;
        }
    }
}

// Checks the easing fractions themselves, which the settled pose cannot show: a different turn
// speed would still reach the same goal.
TEST_F(CameraRigTest, OneFrameOfEachPhaseEasesByItsFraction)
{
    // Present in all rows, yet only the chair row expects its -60; the player's combo still turns
    // to the double's own 135.
    victimPoint(*comboEnemy, -60.0f);
    struct Case {
        const char* name;
        bool doubles;
        bool hammer;
        bool taunt;
        const char* comboPerson;
        bool chair;
        glm::vec3 midpoint;
        bool follows; // then eases toward the player's fighter as well
        // Where turn is 0 this is just the start rotation and has no effect.
        glm::quat goal;
        float turn; // fraction of the turn per frame
    };
    // The rows without doubles must stay first: the loop swaps the doubles in but never swaps the
    // fighters back.
    const Case cases[] = {
        {"normal fight", false, false, false, "Player", false, glm::vec3(2, 0, 0), false, yaw(180), 0.03f},
        {"taunt delay", false, false, true, "Player", false, glm::vec3(2, 0, 0), false, yaw(20), 0.0f},
        {"hammer attack", true, true, false, "Player", false, glm::vec3(1, 0, 2), true, yaw(20), 0.0f},
        {"opponent's combo", true, false, false, "Enemy", false, glm::vec3(1, 0, 2), true, yaw(-45), 0.015f},
        {"player's combo", true, false, false, "Player", false, glm::vec3(1, 0, 2), true, yaw(135), 0.015f},
        {"chair attack on the opponent", true, false, false, "", true, glm::vec3(1, 0, 2), true, yaw(-60), 0.015f},
    };
    const glm::quat startRotation = yaw(20);
    const glm::vec3 start{1, 0, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.doubles)
            swapToDoubles();
        combo->isHammerAttackHappend = c.hammer;
        combo->tauntDelay = c.taunt;
        combo->comboPerson = c.comboPerson;
        combo->chairAttackPressed = c.chair;
        combo->chairTablePerson = "Player";
        rigObject->transform().setPositionAndRotation(start, startRotation);
        frames(1);

        // In the normal fight (1, 0, 3) moves a fifth of the way to (2, 0, 0), giving (1.2, 0,
        // 2.4).
        glm::vec3 expected = start + (c.midpoint - start) * 0.2f;
        // The second easing starts from the result of the first, so the order counts: (1, 0, 3)
        // goes to (1, 0, 2.8) and then to (0.8, 0, 2.24). The other way round would end at (0.84,
        // 0, 2.32).
        if (c.follows)
            expected += (glm::vec3(0, 0, 0) - expected) * 0.2f;
        EXPECT_NEAR(glm::distance(rigPosition(), expected), 0.0f, 1e-5f);
        // A normalised linear blend, not a slerp, so the angle covered is not exactly the fraction
        // of the whole angle. It takes the short way while the goal is within 180 degrees of yaw
        // from the start; a new row should keep to that.
        const glm::quat turned = glm::normalize(startRotation * (1.0f - c.turn) + c.goal * c.turn);
        EXPECT_NEAR(angleBetween(rigRotation(), turned), 0.0f, 1e-2f);
    }
}

// The open fight, with the camera carried as in the game (up, behind and looking down at the
// rig): wherever the two stand and whichever way the player faces, the rig turns square to
// the line between them, the player on the left, and stands back far enough to show both,
// feet to head, on a wide screen and a narrow one.
TEST_F(CameraRigTest, TheOpenFightShowsBothFightersWhereverTheyStand)
{
    Object& store = make("CamStore", rigObject);
    store.transform().setLocalPosition({0.4f, 2.6f, -3.0f});
    store.transform().setLocalEulerAngles({24.0f, 0.0f, 0.0f});
    Object& gameHolder = make("GameHolder", &store);
    Object& eye = make("Eye", &gameHolder);
    Camera& lens = eye.add<Camera>();
    lens.fieldOfView = 45.0f;
    // Replaces the holder and camera from SetUp, so the rig works with the lens that is measured
    // below.
    rig->MainCamHolder = gameHolder;
    rig->GameCamera = eye;

    struct Case {
        const char* name;
        glm::vec3 enemyAt;  // the player stands at the origin
        float playerFacing; // degrees about y
    };
    // Corner to corner is the widest, about 7.1 m apart. With the opponent at -X the rig has to
    // come round to the other side to keep the player on the left.
    const Case cases[] = {
        {"close, facing each other", {1.0f, 0, 0}, 90.0f},
        {"across the ring", {5.2f, 0, 0}, 90.0f},
        {"across the ring, the player turned away", {-5.2f, 0, 0}, 90.0f},
        {"corner to corner, the player walking off sideways", {5.0f, 0, 5.0f}, -45.0f},
        {"the opponent behind the player", {0, 0, -3.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->transform().setRotation(yaw(c.playerFacing));
        enemy->transform().setPosition(c.enemyAt);
        // The rig is not put back between cases; it has to swing over from wherever the last one
        // left it.
        frames(600);
        for (const float aspect : {16.0f / 9.0f, 4.0f / 3.0f}) {
            SCOPED_TRACE(testing::Message() << "aspect " << aspect);
            for (const Object* fighter : {player, enemy})
                for (const float height : {0.0f, 1.8f}) {
                    const OnScreen s = onScreen(lens, fighter->transform().position() + glm::vec3(0, height, 0), aspect);
                    EXPECT_TRUE(s.inView(0.05f)) << fighter->name() << " at " << s.at.x << ", " << s.at.y;
                }
        }
        EXPECT_LT(onScreen(lens, player->transform().position()).at.x,
                  onScreen(lens, enemy->transform().position()).at.x)
            << "the player's fighter on the left";
    }
}

// Follows one object attack through its timing, once with each fighter as the attacker; the rig
// looks from the camera point of the other one's double.
TEST_F(CameraRigTest, ObjectAttackTurnsTowardTheVictimForASecondThenHoldsForThree)
{
    struct Case {
        const char* attacker;
        float victimYaw; // where the victim's camera point looks
    };
    victimPoint(*comboEnemy, -60.0f);
    victimPoint(*comboPlayer, 150.0f);
    for (const Case c : {Case{"Player", -60.0f}, Case{"Enemy", 150.0f}}) {
        SCOPED_TRACE(testing::Message() << "attacker " << c.attacker);
        // A routine or hold left from the first attacker would shift the second one's timing.
        rig->stopAllRoutines();
        rig->isRotate = false;
        swapToDoubles();
        combo->comboPerson = "";
        combo->chairAttackPressed = true;
        combo->chairTablePerson = c.attacker;
        rigObject->transform().setRotation(glm::quat(1, 0, 0, 0));
        const glm::quat goal = yaw(c.victimYaw);
        const float before = angleBetween(rigRotation(), goal);

        // The steps add up to 0.5, 1.05, 3.95 and 4.15 seconds, just either side of the hold's
        // start at 1 and its end at 4.
        advance(0.5);
        EXPECT_FALSE(rig->isRotate);
        EXPECT_LT(angleBetween(rigRotation(), goal), before) << "turning toward the victim";
        advance(0.55);
        EXPECT_TRUE(rig->isRotate);
        const glm::quat held = rigRotation();
        // The turn must be unfinished here, or standing still during the hold would prove nothing.
        EXPECT_GT(angleBetween(held, goal), 1.0f) << "not there yet when the hold begins";
        advance(2.9);
        EXPECT_TRUE(rig->isRotate);
        EXPECT_NEAR(angleBetween(rigRotation(), held), 0.0f, 1e-3f) << "held for three seconds";
        advance(0.2);
        EXPECT_FALSE(rig->isRotate);
        EXPECT_LT(angleBetween(rigRotation(), goal), angleBetween(held, goal)) << "turning again";
        EXPECT_NEAR(glm::distance(rigPosition(), glm::vec3(1, 0, 2) * kSettled), 0.0f, 1e-3f)
            << "the position frames the doubles throughout";
    }
}

TEST_F(CameraRigTest, DisabledMatchManagerLeavesTheRigStill)
{
    // Away from the fighters' midpoint, so a rig that was still running would visibly move.
    rigObject->transform().setPositionAndRotation({5, 1, -3}, yaw(20));
    const glm::vec3 holderAt = holder->transform().localPosition();
    manager->setEnabled(false);
    frames(120);
    EXPECT_EQ(rigPosition(), glm::vec3(5, 1, -3));
    EXPECT_NEAR(angleBetween(rigRotation(), yaw(20)), 0.0f, 1e-4f);
    EXPECT_EQ(holder->transform().localPosition(), holderAt) << "no rest easing either";

    manager->setEnabled(true);
    frames(1);
    EXPECT_NE(rigPosition(), glm::vec3(5, 1, -3));
}

TEST_F(CameraRigTest, ShakeRequestsKeepTheLastValuesAndStopTheRestEasing)
{
    // With a negative timer the rest easing is expected to run. SetUp has already run a frame, so
    // the holder's height is set again to give a known start: 0.5 becomes 0.4.
    rig->ShakeTimer = -1.0f;
    holder->transform().setLocalPosition({0, 0.5f, 0});
    frames(1);
    EXPECT_NEAR(holder->transform().localPosition().y, 0.5f * 0.8f, 1e-5f) << "eases to rest by MoveSpeed";

    rig->ShakeCamera(0.03f, 0.7f);
    // Smaller than the first request on both counts, so keeping the larger value or adding the two
    // up would fail.
    rig->ShakeCamera(0.02f, 0.6f);
    EXPECT_FLOAT_EQ(rig->ShakeAmount, 0.02f);
    EXPECT_FLOAT_EQ(rig->ShakeTimer, 0.6f);
    const glm::vec3 at = holder->transform().localPosition();
    frames(60);
    EXPECT_EQ(holder->transform().localPosition(), at) << "a shake request stops the rest easing";
    EXPECT_FLOAT_EQ(rig->ShakeTimer, 0.6f) << "nothing counts the shake down";
}

TEST_F(CameraRigTest, FollowsTheFightersTheMatchManagerHandsOver)
{
    EXPECT_EQ(rig->GameSets.get(), manager);
    EXPECT_EQ(rig->Player.get(), player);
    EXPECT_EQ(rig->Enemy.get(), enemy);
    Object& other = make("Cy");
    other.transform().setPosition({0, 0, -6});
    // Only the roster changes; the rig's own reference is left for the manager to update. Bob
    // still stands at (4, 0, 0), so a rig holding on to him would settle at (2, 0, 0) instead of
    // (0, 0, -3).
    roster->enemy = {Ref<Object>(other)};
    frames(400);
    EXPECT_EQ(rig->Enemy.get(), &other);
    EXPECT_NEAR(glm::distance(rigPosition(), glm::vec3(0, 0, -3)), 0.0f, 1e-3f);
}

} // namespace
} // namespace tb::test
