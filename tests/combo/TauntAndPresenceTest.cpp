/*
 * Checks when the wrestlers taunt and how the combo button reacts to who stands in a marked place.
 * A taunt waits for a raised flag and enough distance, draws its number from the world's random
 * generator, and is ended by a delayed reset that nothing here cancels. The presence tests move
 * bodies in and out and read one flag per side; with both flags up, a combo is refused.
 */
#include "ExchangeRig.hpp"

namespace tb::test {
namespace {

class TauntTest : public ExchangeTest {
protected:
    void SetUp() override { frames(1); }

    // Moves only the enemy, so `distance` is the true gap only while the player's fighter stands
    // at the origin.
    void standApart(float distance) { place(*enemy().fighter, {0.0f, 0.0f, distance}); }
    // 0 means no taunt; a running one reads 1 to 3.
    int playerTaunt() const { return player().anim->getInteger("PlayerTaunt"); }
    int enemyTaunt() const { return enemy().anim->getInteger("EnemyTaunt"); }
};

TEST_F(TauntTest, BothSidesTauntInTheFirstFrameBeyondTheTauntDistancePlayerFirst)
{
    standApart(1.4f);
    combo->tauntOfEnemy = true;
    combo->tauntOfPlayer = true;
    advance(1.0);
    EXPECT_TRUE(combo->tauntOfEnemy && combo->tauntOfPlayer) << "at exactly 1.4 the taunts wait";
    EXPECT_EQ(playerTaunt(), 0);
    EXPECT_EQ(enemyTaunt(), 0);
    EXPECT_FALSE(combo->tauntDelay);

    standApart(1.41f);
    // A copy of the generator, taken before the frame, foretells the draws without using them up.
    // The upper bound 4 is exclusive. The forecast holds only if nothing else draws before the
    // taunts in that frame.
    Random draws = world.random();
    const int playersDraw = draws.range(1, 4);
    const int enemysDraw = draws.range(1, 4);
    // The taunts begin in the coming frame, so their end is timed from there: still running at
    // 1.95 s, over at 2.05 s.
    const double began = now() + kFrame;
    frames(1);
    EXPECT_FALSE(combo->tauntOfEnemy || combo->tauntOfPlayer);
    EXPECT_TRUE(combo->tauntDelay);
    EXPECT_EQ(playerTaunt(), playersDraw) << "the player's taunt draws first";
    EXPECT_EQ(enemyTaunt(), enemysDraw);
    EXPECT_TRUE(playerTaunt() >= 1 && playerTaunt() <= 3);

    until(began + 1.95);
    EXPECT_NE(playerTaunt(), 0);
    EXPECT_NE(enemyTaunt(), 0);
    EXPECT_TRUE(combo->tauntDelay);
    until(began + 2.05);
    EXPECT_EQ(playerTaunt(), 0);
    EXPECT_EQ(enemyTaunt(), 0);
    EXPECT_FALSE(combo->tauntDelay);
}

TEST_F(TauntTest, ASecondBlowTauntsAgainButTheFirstTauntsEndStillComes)
{
    standApart(2.0f);
    // This flag starts the player's taunt, not the enemy's, as the check on playerTaunt() below
    // shows.
    combo->tauntOfEnemy = true;
    const double first = now() + kFrame;
    frames(1);
    ASSERT_NE(playerTaunt(), 0);

    until(first + 1.0);
    combo->tauntOfEnemy = true;
    nextDrawIs(2, 1, 4); // a value the second taunt draws anew
    frames(1);
    EXPECT_FALSE(combo->tauntOfEnemy);
    EXPECT_EQ(playerTaunt(), 2);

    // The second taunt is only about 1.05 s old here, yet the reset due from the first one ends
    // it.
    until(first + 2.05);
    EXPECT_EQ(playerTaunt(), 0) << "the first taunt's end is not cancelled";
    EXPECT_FALSE(combo->tauntDelay);
    // Runs past the second taunt's own end, near 3 s, which must leave the value at 0.
    advance(1.5);
    EXPECT_EQ(playerTaunt(), 0);
}

TEST_F(TauntTest, AComboRequestStopsBothTauntsAndTheirEndsStillRun)
{
    standApart(2.0f);
    combo->tauntOfEnemy = combo->tauntOfPlayer = true;
    frames(1);
    ASSERT_TRUE(playerTaunt() != 0 && enemyTaunt() != 0);
    // The request zeroes both taunts at once, but the hold stays up until the delayed end, which
    // 2.1 s outlasts.
    combo->OnComboClick("Player");
    EXPECT_EQ(playerTaunt(), 0);
    EXPECT_EQ(enemyTaunt(), 0);
    EXPECT_TRUE(combo->tauntDelay) << "only its own delayed end clears the camera hold";
    advance(2.1);
    EXPECT_FALSE(combo->tauntDelay);
}

TEST_F(TauntTest, TheDoubleTauntsForTheComboAttackerOnly)
{
    struct Case {
        const char* comboPerson;
        int player;
        int enemy;
    };
    for (const Case& c : {Case{"Player", 3, 0}, Case{"Enemy", 0, 3}, Case{"", 0, 0}}) {
        SCOPED_TRACE(c.comboPerson);
        // Both doubles get their graph anew for each row: the second row expects 0 where the first
        // left the player's double at 3.
        for (const Wrestler* w : {&player(), &enemy()})
            w->doubleAnim->setGraph(ExchangeGraphs::comboAttacker(0));
        combo->comboPerson = c.comboPerson;
        nextDrawIs(3, 1, 4);
        combo->OnTauntCall();
        EXPECT_EQ(player().doubleAnim->getInteger("Taunt"), c.player);
        EXPECT_EQ(enemy().doubleAnim->getInteger("Taunt"), c.enemy);
    }
}

class PresenceTest : public ExchangeTest {
protected:
    void SetUp() override { frames(1); }

    // Moves a body and lets the physics report it.
    void moveTo(Object& body, const glm::vec3& at)
    {
        place(body, at);
        advance(0.05);
    }
    // Both halves of the button must agree: it accepts presses and its fill is shown.
    bool comboButtonTakesPresses() const { return comboButton->get<Button>()->interactable && fillButton->activeSelf(); }
};

TEST_F(PresenceTest, EachSidesFlagFollowsItsTagInAndOut)
{
    const glm::vec3 outside = kPresenceAt + glm::vec3(0.0f, 0.0f, 3.0f);
    moveTo(*player().fighter, kPresenceAt);
    EXPECT_TRUE(combo->isPlayerInside);
    EXPECT_FALSE(combo->isEnemyInside);
    EXPECT_TRUE(comboButtonTakesPresses()) << "one side inside changes nothing";

    // Half a unit aside, so the two bodies do not share one point while both are inside.
    moveTo(*enemy().fighter, kPresenceAt + glm::vec3(0.5f, 0.0f, 0.0f));
    EXPECT_TRUE(combo->isPlayerInside && combo->isEnemyInside);
    EXPECT_FALSE(comboButtonTakesPresses());
    // Called past the disabled button, to show that the method itself refuses the combo too.
    combo->OnComboClick("Player");
    advance(0.5);
    EXPECT_FALSE(player().double_->activeSelf()) << "no combo while both stand inside";

    moveTo(*player().fighter, outside);
    EXPECT_FALSE(combo->isPlayerInside);
    EXPECT_TRUE(combo->isEnemyInside);
    EXPECT_TRUE(comboButtonTakesPresses());

    // A stranger changes nothing; a double carries its side's tag.
    Object& referee = make("Referee");
    // A body the physics can report but without either side's tag, so a flag that followed just
    // any body would change here.
    referee.add<Collider>().asCapsule(0.3f, 1.8f);
    referee.add<Rigidbody>().isKinematic = true;
    moveTo(referee, kPresenceAt);
    EXPECT_FALSE(combo->isPlayerInside);
    EXPECT_TRUE(combo->isEnemyInside);
    // The double was inactive until now; it has to be active to be noticed at the place.
    player().double_->setActive(true);
    moveTo(*player().double_, kPresenceAt);
    EXPECT_TRUE(combo->isPlayerInside);
    moveTo(*player().double_, outside);
    EXPECT_FALSE(combo->isPlayerInside);
    moveTo(*enemy().fighter, outside);
    EXPECT_FALSE(combo->isEnemyInside);
}

} // namespace
} // namespace tb::test
