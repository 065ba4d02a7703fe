/*
 * Checks what a fighter does in each step: the tests write its public fields or press keys, tick
 * the world, then read back animation parameters, stamina, health, position or rotation. Control
 * runs from the keys to the intentions (punch, kick, block, speed), from there to the animator,
 * and back through the "Attacking" value, which gates new attacks, drains stamina and moves the
 * fighter forward. Most tests walk a table of cases on one pair of fighters, so each case has to
 * set again whatever the one before it may have changed.
 */
#include "support/FighterRig.hpp"
#include "support/WorldFixture.hpp"

#include "combo/ComboManager.hpp"
#include "fight/HitReaction.hpp"
#include "fight/User_Stats.hpp"
#include "platform/services/Preferences.hpp"
#include "state/Keys.hpp"
#include "state/LevelManager.hpp"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace tb::test {
namespace {

// The two fighters after their start steps, ticked a fixed step at a time so each frame
// holds exactly one fixed step unless a test says otherwise.
class UserStatsTest : public WorldFixture {
protected:
    // Expected movements are a rate times this step: 0.6 metres a second is 0.012 metres a step.
    // Frames of 0.01 and 0.06 seconds hold no fixed step and three of them.
    static constexpr double kStep = 0.02;

    // Must stay ahead of the references below, which are bound to the fighters it creates.
    FighterRig rig{scene()};
    User_Stats& player = *rig.player.stats;
    User_Stats& enemy = *rig.enemy.stats;
    Animator& playerAnim = *rig.player.anim;

    void SetUp() override { frames(1, kStep); }

    void step(int count = 1) { frames(count, kStep); }

    // "Attacking" is the attack curve's: it holds for the fixed and per-frame steps of the
    // next frame, until the animation step writes the curve again.
    void stepAttacking(float attacking)
    {
        playerAnim.setFloat("Attacking", attacking);
        step();
    }

    // One frame of one fixed step with `key` pressed down in it.
    void stepPressing(Key key, float attacking = 0.0f)
    {
        // The key goes down before the frame and up after it, so the frame sees exactly one press.
        world.input().pressKey(key);
        stepAttacking(attacking);
        world.input().releaseKey(key);
    }
};

TEST_F(UserStatsTest, IntentionsBecomeAnimationParameters)
{
    struct Case {
        bool inverted;
        float speed, dir;
        bool punch, kick, block;
        int style;
    };
    // Inversion negates the two axes and nothing else: speed 0.5 and direction -0.25 become X =
    // -0.5 and Y = 0.25, while the attack flags and the style pass through unchanged.
    const Case cases[] = {
        {false, 0.5f, -0.25f, true, false, false, 3},
        {true, 0.5f, -0.25f, false, true, true, 4},
        {false, 0.0f, 0.0f, false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "inverted " << c.inverted << " punch " << c.punch);
        player.InvertedControl = c.inverted;
        player.Speed = c.speed;
        player.Dir = c.dir;
        player.Punch = c.punch;
        player.Kick = c.kick;
        player.Block = c.block;
        player.styleID = c.style;
        // A punch or kick from the previous case may have moved the animator on, and Dodge is true
        // only in this state.
        playerAnim.play("Locomotion");
        step();
        const float sign = c.inverted ? -1.0f : 1.0f;
        EXPECT_FLOAT_EQ(playerAnim.getFloat("X"), sign * c.speed);
        EXPECT_FLOAT_EQ(playerAnim.getFloat("Y"), sign * c.dir);
        EXPECT_EQ(playerAnim.getBool("Punch"), c.punch);
        EXPECT_EQ(playerAnim.getBool("Kick"), c.kick);
        EXPECT_EQ(playerAnim.getBool("Block"), c.block) << "the guard is shown";
        EXPECT_FLOAT_EQ(playerAnim.getFloat("Style"), static_cast<float>(c.style));
        EXPECT_TRUE(playerAnim.getBool("Dodge")) << "sampled in Locomotion";
    }
}

// The field is set to the opposite of the expected parameter in both halves, so a version that
// copied the field would fail twice.
TEST_F(UserStatsTest, DodgeOnlyWhileInLocomotion)
{
    player.Dodge = true; // the intention is not what drives the parameter
    playerAnim.play("GetUpSupine");
    step();
    EXPECT_FALSE(playerAnim.getBool("Dodge"));
    playerAnim.play("Locomotion");
    player.Dodge = false;
    step();
    EXPECT_TRUE(playerAnim.getBool("Dodge"));
}

TEST_F(UserStatsTest, PlaybackSpeedFollowsStaminaBands)
{
    struct Case {
        float stamina;
        float speed;
    };
    // Each band includes its lower bound: 9.99 still plays at 0.65 while 10 plays at 0.7. Stamina
    // can fall below zero, and then the lowest band applies.
    const Case cases[] = {
        {-0.5f, 0.65f}, {0.0f, 0.65f}, {9.99f, 0.65f}, {10.0f, 0.7f},  {19.99f, 0.7f}, {20.0f, 0.9f},
        {39.99f, 0.9f}, {40.0f, 1.0f}, {59.99f, 1.0f}, {60.0f, 1.2f}, {100.0f, 1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stamina " << c.stamina);
        player.Stamina = c.stamina;
        step();
        EXPECT_FLOAT_EQ(playerAnim.speed(), c.speed);
    }
}

TEST_F(UserStatsTest, StaminaDrainRateFollowsTheAttack)
{
    struct Case {
        const char* name;
        bool punch, kick;
        int actionBefore;
        float damage;
        int action;
        float rate;
    };
    // A kick costs 35 whatever its damage. A punch costs 35 above 3 damage, 20 above 2 and up to
    // 3, and 5 at 2 or less. With neither flag set, actionID keeps the last attack and the rate
    // follows it, so a rest after a kick stays at 35.
    const Case cases[] = {
        {"kick", false, true, 0, 0.0f, 1, 35.0f},
        {"heavy punch", true, false, 1, 3.01f, 0, 35.0f},
        {"punch of exactly 3", true, false, 0, 3.0f, 0, 20.0f},
        {"punch of exactly 2", true, false, 0, 2.0f, 0, 5.0f},
        {"no attack after a kick", false, false, 1, 0.0f, 1, 35.0f},
        {"no attack after a punch", false, false, 0, 2.5f, 0, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playerAnim.play("Locomotion");
        player.Punch = c.punch;
        player.Kick = c.kick;
        player.actionID = c.actionBefore;
        // No attack has a rate of -1, so the step has to write the field for the check to pass.
        player.staminaReductionValue = -1.0f;
        rig.player.hit->Damage = c.damage;
        step();
        EXPECT_EQ(player.actionID, c.action);
        EXPECT_FLOAT_EQ(player.staminaReductionValue, c.rate);
    }
}

// Stamina is compared with health before the gain is added, so the last step may overshoot by up
// to 0.5: 99.9 passes the test at health 100, becomes 100.4 and then stops. Stamina already above
// health is left alone and not pulled down.
TEST_F(UserStatsTest, RestRegeneratesStaminaOnlyUpToHealth)
{
    struct Case {
        float health, stamina;
        float low, high; // where stamina ends after two seconds of rest
    };
    // Resting at the light-punch rate regenerates 25 points a second, 0.5 a step.
    const Case cases[] = {
        {30.0f, 20.0f, 30.0f, 30.5f},
        {30.0f, 30.0f, 30.5f, 30.5f}, // equal still gains once
        {30.0f, 40.0f, 40.0f, 40.0f},
        {100.0f, 99.9f, 100.0f, 100.4f},
    };
    player.SetStamina = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "health " << c.health << " stamina " << c.stamina);
        player.Health = c.health;
        player.Stamina = c.stamina;
        // Going from 20 to 30 takes only 20 steps; the rest of the hundred show that stamina then
        // holds still.
        step(100);
        EXPECT_FLOAT_EQ(player.staminaReductionValue, 5.0f);
        EXPECT_GE(player.Stamina, c.low - 1e-4f);
        EXPECT_LE(player.Stamina, c.high + 1e-4f);
    }
}

TEST_F(UserStatsTest, AttackingDrainsStaminaWhichMayEndBelowZero)
{
    player.SetStamina = true;
    // With no punch or kick set, each step works the rate out again from actionID, so this and the
    // rate below have to agree.
    player.actionID = 1; // the last attack was a kick: 35 a second
    player.staminaReductionValue = 35.0f;
    player.Stamina = 1.0f;
    // One step costs 35 * 0.02 = 0.7. The check for stamina left comes before the subtraction, so
    // 0.3 still pays in full and ends at -0.4, after which nothing more is taken.
    stepAttacking(0.5f);
    EXPECT_NEAR(player.Stamina, 0.3f, 1e-5f);
    stepAttacking(0.5f);
    EXPECT_NEAR(player.Stamina, -0.4f, 1e-5f);
    stepAttacking(0.5f);
    EXPECT_NEAR(player.Stamina, -0.4f, 1e-5f) << "below zero it stays until the next rest";
    stepAttacking(0.0f);
    // Rest gives back five times the drain rate, 3.5 in this step, so stamina climbs from -0.4 to
    // 3.1.
    EXPECT_NEAR(player.Stamina, -0.4f + 0.02f * 35.0f * 5.0f, 1e-5f);
}

// The gain is 0.6 health a second, and needs hard mode, the opponent's side, stamina of at least
// 60 and health below 70. Health is tested before the gain, so 69.995 takes one more 0.01 and
// stops at 70.005.
TEST_F(UserStatsTest, HardOpponentRegainsHealthByGameTime)
{
    struct Case {
        const char* name;
        int mode;
        bool isEnemy;
        float stamina, health;
        float timeScale;
        float healthAfter; // ten frames later
    };
    const Case cases[] = {
        {"hard, at 60 stamina", modes::Hard, true, 60.0f, 50.0f, 1.0f, 50.1f},
        {"hard, paused: no game time, no second wind", modes::Hard, true, 100.0f, 50.0f, 0.0f, 50.0f},
        {"hard, stamina just short", modes::Hard, true, 59.99f, 50.0f, 1.0f, 50.0f},
        {"hard, health at 70", modes::Hard, true, 100.0f, 70.0f, 1.0f, 70.0f},
        {"hard, stops once past 70", modes::Hard, true, 100.0f, 69.995f, 1.0f, 70.005f},
        {"medium", modes::Medium, true, 100.0f, 50.0f, 1.0f, 50.0f},
        {"easy", modes::Easy, true, 100.0f, 50.0f, 1.0f, 50.0f},
        {"hard, the player's fighter", modes::Hard, false, 100.0f, 50.0f, 1.0f, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode is changed long after the fighters started, so it has to be read while they run
        // and not kept from the start.
        world.prefs().setInt(keys::Mode, c.mode);
        // Written for every case, so the pause in the second one does not carry over to the next.
        world.time().setTimeScale(c.timeScale);
        User_Stats& fighter = c.isEnemy ? enemy : player;
        fighter.Stamina = c.stamina;
        fighter.Health = c.health;
        frames(10); // 0.01 a frame at 60 frames a second
        EXPECT_NEAR(fighter.Health, c.healthAfter, 1e-4f);
    }
}

TEST_F(UserStatsTest, KeyboardAttacks)
{
    enum class Press { None, Punch, Kick };
    struct Case {
        const char* name;
        float stamina;
        bool block;
        float attacking;
        Press press;
        bool punch, kick;
    };
    // Both attacks need stamina above 10 and an "Attacking" value below 1; at exactly 10 or
    // exactly 1 the press is refused. The guard stops only the punch.
    const Case cases[] = {
        {"punch", 100.0f, false, 0.0f, Press::Punch, true, false},
        {"kick", 100.0f, false, 0.0f, Press::Kick, false, true},
        {"blocking fighter cannot punch", 100.0f, true, 0.0f, Press::Punch, false, false},
        {"blocking fighter can kick", 100.0f, true, 0.0f, Press::Kick, false, true},
        {"stamina exactly 10, punch", 10.0f, false, 0.0f, Press::Punch, false, false},
        {"stamina exactly 10, kick", 10.0f, false, 0.0f, Press::Kick, false, false},
        {"stamina just above 10", 10.01f, false, 0.0f, Press::Punch, true, false},
        {"attacking exactly 1, punch", 100.0f, false, 1.0f, Press::Punch, false, false},
        {"attacking exactly 1, kick", 100.0f, false, 1.0f, Press::Kick, false, false},
        {"attacking 0.5 still takes a press", 100.0f, false, 0.5f, Press::Punch, true, false},
        {"no press clears the intention", 100.0f, false, 0.0f, Press::None, false, false},
    };
    player.SetInput = true;
    // Far beyond the 0.8 spacing, so the fighters do not step back during the cases.
    rig.standApart(3.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the attack animation that an accepted press in the previous case started.
        playerAnim.play("Locomotion");
        player.Stamina = c.stamina;
        if (c.block)
            world.input().pressKey(Key::L); // the guard is held on its key
        player.Punch = player.Kick = true; // left over from before: every step rewrites them
        // Styles run from 0 to 4, so a value still at -1 shows that a refused press drew none.
        player.styleID = -1;
        if (c.press == Press::None)
            stepAttacking(c.attacking);
        else
            stepPressing(c.press == Press::Punch ? Key::J : Key::K, c.attacking);
        EXPECT_EQ(player.Punch, c.punch);
        EXPECT_EQ(player.Kick, c.kick);
        EXPECT_EQ(playerAnim.getBool("Punch"), c.punch) << "handed to the animation in the same frame";
        // The style is a random draw, so only its range can be checked here.
        if (c.punch || c.kick) {
            EXPECT_GE(player.styleID, 0);
            EXPECT_LE(player.styleID, 4);
        } else {
            EXPECT_EQ(player.styleID, -1);
        }
        if (c.block)
            world.input().releaseKey(Key::L);
        step(); // the press is gone: the intentions clear
        EXPECT_FALSE(player.Punch || player.Kick);
        EXPECT_FALSE(player.Block);
    }
}

TEST_F(UserStatsTest, KeyboardAxesSteer)
{
    player.SetInput = true;
    rig.standApart(3.0f);
    world.input().pressKey(Key::W);
    world.input().pressKey(Key::A);
    step();
    // A held key gives the full -1 in the first step, with no ramp up, and the value is back at 0
    // in the step after the release.
    EXPECT_FLOAT_EQ(player.Speed, -1.0f);
    EXPECT_FLOAT_EQ(player.Dir, -1.0f);
    EXPECT_FLOAT_EQ(playerAnim.getFloat("X"), -1.0f);
    world.input().releaseKey(Key::W);
    world.input().releaseKey(Key::A);
    step();
    EXPECT_FLOAT_EQ(player.Speed, 0.0f);
    EXPECT_FLOAT_EQ(player.Dir, 0.0f);
}

TEST_F(UserStatsTest, APressCountsOnceWhateverTheFrameHolds)
{
    player.SetInput = true;
    rig.standApart(3.0f);

    // A frame without a fixed step keeps the press for the next frame's fixed step.
    world.input().pressKey(Key::J);
    // Half a fixed step: the key is down and up again before any fixed step runs, so the press has
    // to be remembered until the second half completes one.
    frames(1, 0.01);
    world.input().releaseKey(Key::J);
    EXPECT_FALSE(player.Punch);
    frames(1, 0.01);
    EXPECT_TRUE(player.Punch);
    EXPECT_TRUE(playerAnim.currentState().isName("Punch"));
    step(60); // the punch plays out
    ASSERT_TRUE(playerAnim.currentState().isName("Locomotion"));

    // A frame of three fixed steps: the first takes the press, the others neither take it
    // again (one style drawn) nor undo it before the animation sees it.
    Random expected = world.random();
    // `expected` is a copy of the world's generator, so drawing from it tells the style in advance
    // without advancing the real one. If the game drew once as well, both generators stand at the
    // same place and their next numbers match; a second draw would set them apart.
    const int style = expected.range(0, 5);
    world.input().pressKey(Key::J);
    frames(1, 0.06);
    world.input().releaseKey(Key::J);
    EXPECT_TRUE(player.Punch);
    EXPECT_EQ(player.styleID, style);
    EXPECT_EQ(world.random().next(), expected.next()) << "exactly one style was drawn";
    EXPECT_TRUE(playerAnim.currentState().isName("Punch"));
    // The press was used up in the long frame, so the first step of the next one clears the
    // intention.
    step();
    EXPECT_FALSE(player.Punch);
    step(60);

    // A press made while paused is dropped.
    world.time().setTimeScale(0.0f);
    world.input().pressKey(Key::J);
    // At time scale 0 no fixed step runs to take the press. Unlike the short frame above, a paused
    // frame must not keep it, or the fighter would punch on resuming.
    frames(1);
    world.input().releaseKey(Key::J);
    frames(1);
    world.time().setTimeScale(1.0f);
    step();
    EXPECT_FALSE(player.Punch);
    EXPECT_TRUE(playerAnim.currentState().isName("Locomotion"));
}

TEST_F(UserStatsTest, AttackingStepsForwardByStamina)
{
    struct Case {
        const char* name;
        float stamina;
        float attacking;
        bool playerReaction;
        float metresPerSecond;
    };
    // Bands include their lower bound again: 0.2 below 40 stamina, 0.4 from 40, 0.6 from 80. An
    // "Attacking" value of exactly 1 refuses new presses but still moves the fighter.
    const Case cases[] = {
        {"tired", 39.99f, 0.5f, false, 0.2f},
        {"at 40", 40.0f, 0.5f, false, 0.4f},
        {"worn", 79.99f, 0.5f, false, 0.4f},
        {"at 80", 80.0f, 0.5f, false, 0.6f},
        {"attacking exactly 1", 100.0f, 1.0f, false, 0.6f},
        {"not attacking", 100.0f, 0.0f, false, 0.0f},
        {"paused by a reaction", 100.0f, 0.5f, true, 0.0f},
    };
    player.SetInput = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also puts the player back at z = 0, so the position read below is the distance covered
        // in this one step.
        rig.standApart(3.0f);
        player.Stamina = c.stamina;
        rig.combo->forPlayerReaction = c.playerReaction;
        stepAttacking(c.attacking);
        EXPECT_NEAR(rig.player.object->transform().position().z, c.metresPerSecond * 0.02f, 1e-6f);
    }
}

TEST_F(UserStatsTest, FightersKeepTheirSpacing)
{
    struct Case {
        const char* name;
        bool playerInput;
        float distance;
        bool enemyReaction;
        float playerMoves, enemyMoves; // backwards, in one step
    };
    // The spacing is 0.8, and only a smaller distance makes a fighter step back, by 0.02 a step or
    // one metre a second. The player's own retreat also needs device input and an opponent who is
    // not reeling; the opponent's needs neither.
    const Case cases[] = {
        {"too close", true, 0.5f, false, 0.02f, 0.02f},
        {"the opponent reeling holds the player", true, 0.5f, true, 0.0f, 0.02f},
        {"exactly the spacing", true, 0.8f, false, 0.0f, 0.0f},
        {"without device input only the opponent steps back", false, 0.5f, false, 0.0f, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player.SetInput = c.playerInput;
        rig.standApart(c.distance);
        rig.combo->forEnemyReaction = c.enemyReaction;
        step();
        // The player stands at the origin with the opponent on the positive z side, so backwards
        // is negative for one and positive for the other.
        EXPECT_NEAR(rig.player.object->transform().position().z, -c.playerMoves, 1e-6f);
        EXPECT_NEAR(rig.enemy.object->transform().position().z, c.distance + c.enemyMoves, 1e-6f);
    }
}

TEST_F(UserStatsTest, TurnsTowardTheTargetOnlyInLocomotion)
{
    Transform& body = rig.player.object->transform();
    const glm::quat sideways = rotation::look({1.0f, 0.0f, 0.0f});
    rig.enemy.object->transform().setPosition({0.0f, 0.5f, 2.0f}); // higher: the turn stays level

    body.setRotation(sideways);
    step();
    // One step covers 0.02 * 1.5 = 0.03 of the remaining turn, here 2.7 of 90 degrees. The goal is
    // plain +z although the target stands half a metre higher, because the height difference is
    // left out.
    const glm::quat expected = glm::slerp(sideways, rotation::look({0.0f, 0.0f, 1.0f}), 0.02f * 1.5f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is what has
    // to be 1.
    EXPECT_NEAR(std::abs(glm::dot(body.rotation(), expected)), 1.0f, 1e-5f);
    EXPECT_NEAR(body.forward().y, 0.0f, 1e-5f);

    body.setRotation(sideways);
    playerAnim.play("GetUpSupine");
    step();
    EXPECT_NEAR(std::abs(glm::dot(body.rotation(), sideways)), 1.0f, 1e-6f);
}

TEST_F(UserStatsTest, TargetsFollowTheRosterEveryFixedStep)
{
    EXPECT_EQ(player.Target.get(), rig.enemy.object);
    EXPECT_EQ(enemy.Target.get(), rig.player.object);

    Object& partner = make("Partner");
    partner.setTag("Enemy");
    rig.roster->enemy.emplace_back(partner);
    // An index into the roster's enemy list: 0 is the original opponent, 1 the partner just added,
    // and 7 below lies past the end.
    rig.roster->enemyRand_1 = 1;
    step();
    EXPECT_EQ(player.Target.get(), &partner);

    // A roster entry that is missing leaves the fighter without a target; the rest of its
    // fixed step still runs, and the target comes back with the entry.
    player.SetStamina = true;
    player.Health = 100.0f;
    // Kept below health so that a resting step is bound to raise it, which is how the test sees
    // that the step ran to its end.
    player.Stamina = 50.0f;
    rig.roster->enemyRand_1 = 7;
    step();
    EXPECT_FALSE(player.Target);
    // The step before dropped the target; this one starts without it and still has to reach the
    // stamina part.
    step();
    EXPECT_GT(player.Stamina, 50.0f);
    rig.roster->enemyRand_1 = 0;
    step();
    EXPECT_EQ(player.Target.get(), rig.enemy.object);
}

} // namespace
} // namespace tb::test
