/*
 * Stages one situation after another between the opponent and the player's fighter, runs frames,
 * and reads back the intentions that the decision step leaves in the opponent's own User_Stats.
 * The inputs are the distance, the opponent's health and stamina, the target's intentions and its
 * Attacking value, and they have to be in place before the frame that decides. The combo and the
 * difficulty are reached through static slots that outlive a test, so the fixture empties both
 * before it builds its objects. The later tests look at behaviour over time: the odds of a kick,
 * the wait between strikes and the conditions that freeze the decision.
 */
#include "support/WorldFixture.hpp"

#include "combo/ComboManager.hpp"
#include "fight/AIControlInput.hpp"
#include "fight/HealthManagerAccordingLevel.hpp"
#include "fight/User_Stats.hpp"
#include "platform/anim/AnimGraphBuilder.hpp"
#include "platform/anim/Animator.hpp"

#include <set>

namespace tb::test {
namespace {

// Goes into the difficulty's delayTime in SetUp, so the spacing test can bound the measured gaps
// by the same constant.
constexpr float kDelay = 1.0f; // seconds between strikes in these cases

// A single state without a clip is enough, since nothing here depends on playback: Busy and
// Attacking are written by the tests, and Reset is read back to see whether the decision raised
// it.
std::shared_ptr<const AnimGraph> fighterGraph()
{
    return AnimGraphBuilder("fighter")
        .trigger("Reset")
        .floatParam("Busy")
        .floatParam("Attacking")
        .state("Locomotion", nullptr)
        .build();
}

// The opponent (with its decision logic) facing the player's fighter along +X. Both
// fighters' records are plain records here (their own steps off), so only the decision logic
// writes the opponent's intentions.
class OpponentTest : public WorldFixture {
protected:
    void SetUp() override
    {
        ComboManager::cm_Instance.reset();
        HealthManagerAccordingLevel::h_Instance.reset();
        combo = &make("Combo").add<ComboManager>();
        make("Difficulty").add<HealthManagerAccordingLevel>().delayTime = kDelay;

        Object& heroObject = make("Hero");
        heroAnim = &heroObject.add<Animator>();
        heroAnim->setGraph(fighterGraph());
        hero = &heroObject.add<User_Stats>();
        hero->setEnabled(false);

        Object& selfObject = make("Opponent");
        selfAnim = &selfObject.add<Animator>();
        selfAnim->setGraph(fighterGraph());
        self = &selfObject.add<User_Stats>();
        self->setEnabled(false);
        self->Target = heroObject;
        ai = &selfObject.add<AIControlInput>();
        // One frame passes before a test stages anything, so the components have already been
        // through a tick when their fields are overwritten.
        frames(1);
    }

    // The opponent stays at the origin and the other fighter moves along +X, so d is exactly the
    // distance between them and a case can sit right on a limit such as 2.5.
    void placeApart(float d)
    {
        self->transform().setPosition({0, 0, 0});
        hero->transform().setPosition({d, 0, 0});
    }

    // Every intention set, so a case sees which ones a decision writes.
    void primeIntentions()
    {
        // The movements decided in the table are -1, 0 or 1, so a 0.5 found after the frame is the
        // value set here, as in the row with health at 0.3 of stamina.
        self->Speed = 0.5f;
        self->Dir = 0.5f;
        self->Punch = self->Kick = self->Block = self->Dodge = true;
    }

    ComboManager* combo = nullptr;
    Animator* heroAnim = nullptr;
    User_Stats* hero = nullptr;
    Animator* selfAnim = nullptr;
    User_Stats* self = nullptr;
    AIControlInput* ai = nullptr;
};

// How Punch and Kick, both primed true, look after the decision: None has both cleared, Punch or
// Kick has just that one left, Either has exactly one left without saying which because the draw
// is random, and Kept has both still set.
enum class Strike { None, Punch, Kick, Either, Kept };

// All rows run on the same two fighters, so the loop writes again each value a row depends on,
// including those the previous frame may have changed: punched, DirDecision, pending calls and the
// Reset trigger.
TEST_F(OpponentTest, OneDecisionPerCase)
{
    struct Case {
        const char* name;
        float apart;
        float health;
        float stamina;
        // Agrees in each row with what health and stamina give, the smaller over the larger: 15
        // and 100 make 0.15. The result is therefore the same whether the step reads the old
        // balance or a fresh one.
        float balance; // the balance left by the previous frame
        bool punched;
        bool tPunch, tKick, tBlock, tDodge;
        float tAttacking;
        // What the decision leaves:
        float speed, dir;
        Strike strike;
        // Block and Dodge are primed true, so false means the decision cleared them, while true
        // may also mean it left them alone. The last field is the Reset trigger on the opponent's
        // own animator.
        bool block, dodge, punchedAfter, reset;
    };
    // The rows pin down the limits: 3.0 is out of range, 2.5 still counts as in range, and 0.5 is
    // too close. A balance of 0.3 is worn out and 0.15 badly hurt, but a balance of 0 out of range
    // closes in just as a full one does.
    const Case cases[] = {
        // Out of range: close in, or keep moving when worn out; never strike.
        {"far, fit: closes in", 3.0f, 100, 100, 1, false, false, false, false, false, 0, 0, 1, Strike::None, true, true, false, false},
        {"far, health at 0.3 of stamina: keeps moving", 3.0f, 30, 100, 0.3f, false, false, false, false, false, 0, 0.5f, 0.5f, Strike::None, true, true, false, false},
        {"far, out of stamina: closes in", 3.0f, 50, 0, 0, false, false, false, false, false, 0, 0, 1, Strike::None, true, true, false, false},
        {"far, below zero stamina: closes in", 3.0f, 50, -0.5f, 0, false, false, false, false, false, 0, 0, 1, Strike::None, true, true, false, false},
        // In range and the target open: strike, then move by DirDecision (0 at first).
        {"exactly at the range, target open", 2.5f, 100, 100, 1, false, false, false, false, false, 0, 0, 0, Strike::Either, false, false, true, false},
        {"target open but attacking", 1.5f, 100, 100, 1, false, false, false, false, false, 1, 0, 0, Strike::None, false, false, false, false},
        {"target open, still waiting", 1.5f, 100, 100, 1, true, false, false, false, false, 0, 0, 0, Strike::None, false, false, true, false},
        // Target guarding: a kick, or a reset while it attacks.
        {"target blocking", 1.5f, 100, 100, 1, false, false, false, true, false, 0, 0, 0, Strike::Kick, false, false, true, false},
        {"target dodging", 1.5f, 100, 100, 1, false, false, false, false, true, 0, 0, 0, Strike::Kick, false, false, true, false},
        {"target blocking, still waiting", 1.5f, 100, 100, 1, true, false, false, true, false, 0, 0, 0, Strike::None, false, false, true, false},
        {"target dodging while attacking", 1.5f, 100, 100, 1, false, false, false, false, true, 0.5f, 0, 0, Strike::None, false, false, false, true},
        // Badly hurt: kicks whatever the guard, and leaves Block as it was.
        {"hurt, target blocking and attacking", 1.5f, 15, 100, 0.15f, false, false, false, true, false, 1, 0, 0, Strike::Kick, true, false, true, false},
        {"hurt, still waiting", 1.5f, 15, 100, 0.15f, true, false, false, false, false, 0, 0, 0, Strike::None, true, false, true, false},
        // Target attacking: sidestep a punch, dodge a kick (and both).
        {"target punches", 1.5f, 100, 100, 1, false, true, false, false, false, 1, -1, 0, Strike::Kept, true, false, false, false},
        {"target kicks", 1.5f, 100, 100, 1, false, false, true, false, false, 1, 0, -1, Strike::Kept, true, true, false, false},
        {"target punches and kicks", 1.5f, 100, 100, 1, false, true, true, false, false, 1, 0, -1, Strike::Kept, true, true, false, false},
        // Too close: back off; strike only with balance left.
        {"too close, worn out", 0.5f, 100, 30, 0.3f, false, false, false, false, false, 0, 0, -1, Strike::None, false, false, false, false},
        {"too close, fit, target open", 0.5f, 100, 100, 1, false, false, false, false, false, 0, 0, 0, Strike::Either, false, false, true, false},
        {"too close, fit, target punches", 0.5f, 100, 100, 1, false, true, false, false, false, 1, -1, 0, Strike::None, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeApart(c.apart);
        primeIntentions();
        self->Health = c.health;
        self->Stamina = c.stamina;
        // Despite its name this field holds the balance, a fraction from 0 to 1, and not the
        // stamina points written to the record one line earlier.
        ai->Stamina = c.balance;
        ai->punched = c.punched;
        // RegainAttack draws this value at random; a fixed 0 makes the movement after a strike
        // predictable.
        ai->DirDecision = 0;
        // Drops a RegainAttack still pending from an earlier row, which could otherwise clear
        // punched and draw a new DirDecision in the middle of a later one.
        ai->cancelInvoke();
        hero->Punch = c.tPunch;
        hero->Kick = c.tKick;
        hero->Block = c.tBlock;
        hero->Dodge = c.tDodge;
        heroAnim->setFloat("Attacking", c.tAttacking);
        // The graph has no transition that would use the trigger up, so a Reset raised in an
        // earlier row would still be read as true below.
        selfAnim->resetTrigger("Reset");

        frames(1);

        EXPECT_FLOAT_EQ(self->Speed, c.speed);
        EXPECT_FLOAT_EQ(self->Dir, c.dir);
        switch (c.strike) {
        case Strike::None: EXPECT_FALSE(self->Punch || self->Kick); break;
        case Strike::Punch: EXPECT_TRUE(self->Punch && !self->Kick); break;
        case Strike::Kick: EXPECT_TRUE(self->Kick && !self->Punch); break;
        case Strike::Either: EXPECT_NE(self->Punch, self->Kick); break;
        case Strike::Kept: EXPECT_TRUE(self->Punch && self->Kick); break;
        }
        EXPECT_EQ(self->Block, c.block);
        EXPECT_EQ(self->Dodge, c.dodge);
        EXPECT_EQ(ai->punched, c.punchedAfter);
        EXPECT_EQ(selfAnim->getBool("Reset"), c.reset);
    }
}

TEST_F(OpponentTest, OpenTargetDrawsAKickOnceInThree)
{
    placeApart(1.5f);
    int kicks = 0;
    constexpr int kTrials = 600;
    for (int i = 0; i < kTrials; ++i) {
        // Lifting the wait by hand makes each frame decide a new strike, which gives one draw per
        // frame instead of one per second.
        ai->punched = false;
        frames(1);
        ASSERT_TRUE(ai->punched);
        ASSERT_NE(self->Punch, self->Kick);
        kicks += self->Kick ? 1 : 0;
    }
    // One in three of 600 is 200, with a standard deviation of about 11.5 (the root of 600 * 1/3 *
    // 2/3). The limits of 140 and 260 lie some five deviations out, so chance alone hardly ever
    // fails the test, while an even draw with its 300 kicks does.
    EXPECT_GT(kicks, kTrials / 3 - 60);
    EXPECT_LT(kicks, kTrials / 3 + 60);
}

TEST_F(OpponentTest, IntentionsStayWhileBusyPausedOrDown)
{
    struct Case {
        const char* name;
        float busy;
        bool paused;
        float health;
    };
    const Case cases[] = {
        {"busy animation", 1.0f, false, 100},
        {"paused by a landed blow", 0.0f, true, 100},
        {"no health left", 0.0f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeApart(3.0f); // would close in
        primeIntentions();
        self->Health = c.health;
        selfAnim->setFloat("Busy", c.busy);
        combo->forEnemyReaction = c.paused;
        frames(3);
        EXPECT_FLOAT_EQ(self->Speed, 0.5f);
        EXPECT_FLOAT_EQ(self->Dir, 0.5f);
        EXPECT_TRUE(self->Punch && self->Kick && self->Block && self->Dodge);
    }
    selfAnim->setFloat("Busy", 0.0f);
    combo->forEnemyReaction = false;
    self->Health = 100;
    frames(1);
    EXPECT_FLOAT_EQ(self->Dir, 1.0f) << "decides again once free";
}

// Dividing the smaller by the larger keeps the result between 0 and 1 whichever of the two runs
// low: 50 and 100 give 0.5, 100 and 25 give 0.25. A stamina of -2 gives 0, not a negative balance.
TEST_F(OpponentTest, BalanceIsTheSmallerOfHealthAndStaminaOverTheLarger)
{
    struct Case {
        float health, stamina, balance;
    };
    for (const Case c : {Case{50, 100, 0.5f}, Case{100, 25, 0.25f}, Case{40, 40, 1.0f}, Case{60, 0, 0.0f},
                         Case{60, -2, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.health << " / " << c.stamina);
        placeApart(3.0f);
        self->Health = c.health;
        self->Stamina = c.stamina;
        frames(1);
        EXPECT_FLOAT_EQ(ai->Stamina, c.balance);
    }
}

// Strikes are spaced by the difficulty's delay: the first Attack call that finds a strike
// decided starts the wait, and every pending freeing is cancelled once free again.
TEST_F(OpponentTest, WaitsTheDelayBetweenStrikes)
{
    placeApart(1.5f);
    std::vector<double> strikes;
    bool wasPunched = ai->punched;
    // Five seconds hold five strikes: with gaps between 1.0 and 1.1 s the fifth comes about 4.4 s
    // after the first at the latest, and a sixth would need more than 5 s.
    for (int i = 0; i < 60 * 5; ++i) {
        frames(1);
        // punched stays true for the whole wait, so only its change from false to true marks a new
        // strike.
        if (ai->punched && !wasPunched)
            strikes.push_back(world.time().time());
        wasPunched = ai->punched;
    }
    ASSERT_EQ(strikes.size(), 5u);
    for (std::size_t i = 1; i < strikes.size(); ++i) {
        const double gap = strikes[i] - strikes[i - 1];
        // The wait is counted from the decision after the strike and its end shows only on a
        // frame, so a gap is always a little longer than the delay. The 0.1 s allowed on top is
        // six frames at 60 a second.
        EXPECT_GT(gap, kDelay) << "strike " << i;
        EXPECT_LT(gap, kDelay + 0.1) << "strike " << i;
    }
}

// The first frame decides a strike; the second clears both intentions although punched is still
// up, and by then RegainAttack is pending to end the wait.
TEST_F(OpponentTest, AStrikeIsHeldForOneDecision)
{
    placeApart(1.5f);
    frames(1);
    ASSERT_TRUE(ai->punched);
    ASSERT_TRUE(self->Punch || self->Kick);
    frames(1);
    EXPECT_FALSE(self->Punch || self->Kick);
    EXPECT_TRUE(ai->isInvoking("RegainAttack"));
}

TEST_F(OpponentTest, RegainAttackEndsTheWaitAndStandsOrStepsBack)
{
    // 200 draws give both values ample chance to turn up, and comparing the whole set also rules
    // out a third value such as 1.
    std::set<int> decisions;
    for (int i = 0; i < 200; ++i) {
        ai->punched = true;
        ai->RegainAttack();
        EXPECT_FALSE(ai->punched);
        decisions.insert(ai->DirDecision);
    }
    EXPECT_EQ(decisions, (std::set<int>{-1, 0}));

    // After the wait, an open target meets a strike and the drawn movement on both inputs.
    placeApart(1.5f);
    // Replaces the random draw by a step back, so that both expected movements are known.
    ai->DirDecision = -1;
    ai->punched = false;
    frames(1);
    EXPECT_FLOAT_EQ(self->Speed, -1.0f);
    EXPECT_FLOAT_EQ(self->Dir, -1.0f);
}

// The case starts inside a wait. With a difficulty present, the row "target open, still waiting"
// shows both strikes cleared and the movement set to 0, so the primed values that survive here
// prove that the step ended before those writes.
TEST_F(OpponentTest, WithoutTheDifficultyTheWaitNeverEnds)
{
    // A missing difficulty ends the step: the strike stays decided and nothing else is written.
    HealthManagerAccordingLevel::h_Instance.reset();
    placeApart(1.5f);
    ai->punched = true;
    primeIntentions();
    frames(3);
    EXPECT_TRUE(ai->punched);
    EXPECT_TRUE(self->Punch && self->Kick);
    EXPECT_FLOAT_EQ(self->Speed, 0.5f);
}

} // namespace
} // namespace tb::test
