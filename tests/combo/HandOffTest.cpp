/*
 * Plays the combo manager's hammer, chair, stair and table attacks frame by frame in the exchange
 * scene, checking when one may start, how fighters and doubles change places, and how the fighters
 * return. Each case places objects and fighters, then acts through a button, a direct call or a
 * preset flag, and reads the manager's flags, the animators and the active objects back. Order
 * matters: things are placed before the frame that judges them, and a forced draw comes right
 * before the frame that rolls. Locks and blocks run on game time, so cases note a starting moment
 * and test just before and just after the limit.
 */
#include "ExchangeRig.hpp"

namespace tb::test {
namespace {

// Slack for the facing checks, which compare a dot product of computed unit vectors with 1 and so
// cannot ask for equality.
constexpr float kEps = 1e-4f;
// Some 42 m from the origin, out of reach of both fighters at their starting places.
const glm::vec3 kFar{30.0f, 0.0f, 30.0f};

class HandOffTest : public ExchangeTest {
protected:
    // One tick runs the start steps, so that what a case sets afterwards is not overwritten by
    // them.
    void SetUp() override { frames(1); }

    // The hammer as it is after a combo ended more than 8 s ago.
    void hammerFree()
    {
        // Setting the two flags by hand spares a case from playing a whole combo and then waiting
        // out its lock.
        combo->isComboOver = true;
        combo->hammerAttackHappening = false;
    }
    Animator& doubleAnim(const std::string& side) const { return side == "Player" ? *player().doubleAnim : *enemy().doubleAnim; }
};

// ---- Hammer ---------------------------------------------------------------------------------

TEST_F(HandOffTest, ThePlayersHammerWaitsForTheFirstComboAndItsLock)
{
    // About 0.71 m from the player but 2.55 m from the opponent, so only the player stands at the
    // hammer.
    place(*hammer, {0.5f, 0.0f, 0.5f});
    frames(1);
    ASSERT_TRUE(hammerButton->activeSelf());
    click(*hammerButton);
    advance(0.1);
    EXPECT_FALSE(player().double_->activeSelf()) << "no hammer before the first combo ended";
    EXPECT_EQ(combo->hammerPerson, "");

    combo->OnComboClick("Player");
    // The lock is timed from here, so the wait asks for both signs of the end: the flag is up and
    // no one is named as the combo's attacker any more.
    ASSERT_TRUE(runUntil([&] { return combo->isComboOver && combo->comboPerson.empty(); }));
    const double ended = now();
    // Behind the player, out of the opponent's reach.
    place(*hammer, player().fighter->transform().position() + glm::vec3(0.0f, 0.0f, -0.6f));
    // 7.9 s and 8.05 s lie on either side of the 8 s lock. The button shows all the while, so a
    // refused press comes from the attack's own checks and not from a hidden button.
    until(ended + 7.9);
    ASSERT_TRUE(hammerButton->activeSelf());
    click(*hammerButton);
    frames(1);
    EXPECT_FALSE(player().double_->activeSelf()) << "locked for 8 s after a combo";

    // Health drops to the limit before the lock runs out, so the press at 8.05 s can be refused
    // for health alone. The limit is exclusive: 8 refuses and 8.01 starts.
    player().stats->Health = 8.0f;
    until(ended + 8.05);
    click(*hammerButton);
    frames(1);
    EXPECT_FALSE(player().double_->activeSelf()) << "health exactly 8 refuses";

    player().stats->Health = 8.01f;
    click(*hammerButton);
    // No frame has run since the press, so these checks show that naming the attacker, swapping in
    // the doubles and setting their graphs all happen inside the call itself.
    EXPECT_EQ(combo->hammerPerson, "Player");
    EXPECT_TRUE(combo->hammerButtonClick && combo->hammerButtonClickByPlayer);
    EXPECT_TRUE(combo->hammerAttackHappening && combo->isHammerAttackHappend);
    EXPECT_FALSE(combo->hammerAttackGreater1);
    EXPECT_TRUE(player().double_->activeSelf() && enemy().double_->activeSelf());
    EXPECT_FALSE(player().fighter->activeSelf() || enemy().fighter->activeSelf());
    EXPECT_NEAR(facing(*player().fighter, *hammer), 1.0f, kEps) << "the fighter turned to the hammer first";
    EXPECT_NEAR(facing(*player().double_, *hammer), 1.0f, kEps);
    EXPECT_EQ(player().double_->transform().position(), player().fighter->transform().position());
    EXPECT_EQ(graphOf(*player().doubleAnim), "hammerAttack");
    EXPECT_EQ(graphOf(*enemy().doubleAnim), "hammerAttackRev");
    EXPECT_TRUE(player().doubleAnim->getBool("hammerPick"));
}

TEST_F(HandOffTest, TheHammerButtonFollowsReachBusyAndDistance)
{
    struct Case {
        const char* name;
        float toHammer;  // metres from the player's fighter
        float toEnemy;   // metres between the fighters
        bool busy;       // hammerButtonClick
        bool hammerLies; // hammerOnGround active
        // Sets both inside flags, which freeze the button: it keeps the state it had, even with
        // the hammer 0.5 m away.
        bool bothInside;
        // Wherever the frame has to change the button, this is the opposite of the expected state,
        // so an update that did nothing would fail the case.
        bool shownBefore;
        bool shown;
    };
    const Case cases[] = {
        {"at the hammer", 1.0f, 3.99f, false, true, false, false, true},
        {"just out of reach", 1.01f, 3.0f, false, true, false, true, false},
        {"hammer busy", 0.5f, 3.0f, true, true, false, true, false},
        {"opponent 4 away", 0.5f, 4.0f, false, true, false, true, false},
        {"hammer picked up keeps it hidden", 0.5f, 3.0f, false, false, false, false, false},
        {"hammer picked up hides a button left showing", 0.5f, 3.0f, false, false, false, true, false},
        {"both inside keep it shown", 2.0f, 3.0f, false, true, true, true, true},
        {"both inside keep it hidden", 0.5f, 3.0f, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hammer lies along x and the opponent stands along z, so each distance from the
        // player at the origin can change without touching the other. Reach includes 1.0 m, while
        // the opponent must be nearer than 4 m.
        place(*hammer, {c.toHammer, 0.0f, 0.0f});
        place(*enemy().fighter, {0.0f, 0.0f, c.toEnemy});
        hammer->setActive(c.hammerLies);
        combo->hammerButtonClick = c.busy;
        combo->isPlayerInside = combo->isEnemyInside = c.bothInside;
        hammerButton->setActive(c.shownBefore);
        frames(1);
        EXPECT_EQ(hammerButton->activeSelf(), c.shown);
    }
}

struct Swing {
    float apart;
    // False where the distance fits no swing; the count, the animator's values and the zoom then
    // keep their starting values.
    bool chosen;
    // 1 for the close swing, 2 for both longer ones; hammerAttackGreater1 is expected only with 2.
    int count;
    int hammerAttack;
    bool moveBack;
    int zoom;
};

class HammerSwingTest : public HandOffTest, public ::testing::WithParamInterface<Swing> {};

TEST_P(HammerSwingTest, TheDoublesDistanceChoosesTheSwing)
{
    const Swing& c = GetParam();
    hammerFree();
    place(*hammer, {0.5f, 0.0f, 0.0f});
    combo->HammerAttack("Player");
    ASSERT_EQ(combo->hammerPerson, "Player");
    // The doubles share one x, so their distance is exactly the case's value. The attacker's
    // double still faces the hammer along +x, so facing the opponent along +z afterwards proves
    // that choosing a swing turned it.
    place(*enemy().double_, {0.3f, 0.0f, c.apart});
    place(*player().double_, {0.3f, 0.0f, 0.0f});
    combo->ishammerPicked = true; // the pick-up is done
    frames(1);
    Animator& attacker = *player().doubleAnim;
    // The pick-up flag works as a standing request: a chosen swing clears it, and otherwise it
    // stays up for the next frame.
    EXPECT_EQ(combo->ishammerPicked, !c.chosen);
    EXPECT_EQ(combo->hammerAttackCount, c.count);
    EXPECT_EQ(combo->hammerAttackGreater1, c.count == 2);
    EXPECT_EQ(attacker.getInteger("hammerAttack"), c.hammerAttack);
    EXPECT_EQ(attacker.getBool("MoveBack"), c.moveBack);
    EXPECT_EQ(zoom(), c.zoom);
    if (c.chosen) {
        EXPECT_NEAR(facing(*player().double_, *enemy().double_), 1.0f, kEps);
        EXPECT_NEAR(facing(*enemy().double_, *player().double_), 1.0f, kEps);
    }
    EXPECT_TRUE(attacker.getBool("hammerPick"));
    advance(3.9);
    // Only count 1 drops the pose. At 1.4 m it is gone by 3.9 s, while at 2.0 m, or with no swing
    // chosen, it is still held.
    EXPECT_EQ(attacker.getBool("hammerPick"), c.count != 1) << "a close swing ends its pick-up pose after 3.84 s";
    if (c.chosen)
        return;

    // A swing not chosen is tried again every frame.
    place(*enemy().double_, {0.3f, 0.0f, 3.0f});
    // The pick-up flag is not set again here; the one left standing is enough for the swing once
    // the doubles are 3.0 m apart.
    frames(1);
    EXPECT_EQ(combo->hammerAttackCount, 2);
    EXPECT_EQ(attacker.getInteger("hammerAttack"), 2);
}

// 1.4 m gives the close swing, 2.0 m raises MoveBack with zoom 2 in place of a swing number, and
// 3.0 m gives swing 2. The distances 1.5, 3.3 and 3.5 m choose nothing.
INSTANTIATE_TEST_SUITE_P(HandOff, HammerSwingTest,
                         ::testing::Values(Swing{1.4f, true, 1, 1, false, 1}, Swing{1.5f, false, 0, 0, false, 1},
                                           Swing{2.0f, true, 2, 0, true, 2}, Swing{3.0f, true, 2, 2, false, 1},
                                           Swing{3.3f, false, 0, 0, false, 1}, Swing{3.5f, false, 0, 0, false, 1}),
                         [](const ::testing::TestParamInfo<Swing>& info) {
                             // Test names may not hold a dot, so the distance is given in tenths
                             // of a metre; adding 0.5 rounds instead of cutting off, so 3.3
                             // becomes At33.
                             return "At" + std::to_string(static_cast<int>(info.param.apart * 10.0f + 0.5f));
                         });

class OpponentHammerTest : public HandOffTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OpponentHammerTest, TheOpponentGoesForTheHammerWhereItsDoubleStands)
{
    const bool doubleNear = GetParam();
    hammerFree();
    // 1.1 m from the opponent and 1.9 m from the player, who is therefore out of reach of it.
    place(*hammer, {0.0f, 0.0f, kApart - 1.1f});
    // The approach is judged by the fighter, the start of the attack by the double. With the
    // double far off, the opponent still commits itself, but its try comes to nothing.
    if (!doubleNear)
        place(*enemy().double_, kFar); // where an earlier exchange left it
    frames(1);
    EXPECT_TRUE(combo->isEnemyAttacking);
    EXPECT_FALSE(enemy().double_->activeSelf()) << "the start waits for the delayed call";
    // The delayed try falls in the next frame, so the 30 s block is counted from there.
    const double tried = now() + kFrame;
    frames(1);
    EXPECT_EQ(combo->hammerPerson, doubleNear ? "Enemy" : "") << "named only when the attack starts";
    // The block is set by the try itself, whether or not an attack came of it.
    EXPECT_TRUE(combo->IsAttackByEnemy);
    EXPECT_EQ(enemy().double_->activeSelf(), doubleNear);
    if (doubleNear) {
        EXPECT_TRUE(combo->hammerButtonClick && combo->hammerAttackHappening && combo->isHammerAttackHappend);
        EXPECT_FALSE(combo->hammerButtonClickByPlayer);
        EXPECT_TRUE(combo->isEnemyAttacking);
        EXPECT_EQ(graphOf(*enemy().doubleAnim), "hammerAttack");
        EXPECT_EQ(graphOf(*player().doubleAnim), "hammerAttackRev");
        EXPECT_TRUE(enemy().doubleAnim->getBool("hammerPick"));
        EXPECT_NEAR(facing(*enemy().double_, *hammer), 1.0f, kEps);

        // The close swing goes to the opponent's double.
        place(*player().double_, enemy().double_->transform().position() + glm::vec3(0.0f, 0.0f, -1.4f));
        // The same flag serves both sides; the person named at the start decides whose double
        // swings.
        combo->ishammerPicked = true;
        frames(1);
        EXPECT_EQ(enemy().doubleAnim->getInteger("hammerAttack"), 1);
        advance(3.9);
        EXPECT_FALSE(enemy().doubleAnim->getBool("hammerPick"));
    } else {
        EXPECT_FALSE(combo->hammerAttackHappening);
        advance(5.0);
        EXPECT_FALSE(enemy().double_->activeSelf()) << "blocked after its failed try";
        EXPECT_FALSE(combo->isEnemyAttacking) << "a try that started nothing leaves the approach free";
        until(tried + 29.95);
        EXPECT_TRUE(combo->IsAttackByEnemy);
        until(tried + 30.05);
        EXPECT_TRUE(combo->IsAttackByEnemy) << "standing at the hammer, it tries again once the block ends";
        EXPECT_FALSE(enemy().double_->activeSelf());
        // The new try has raised the flag again, so the closing check, that the block has lapsed,
        // holds only for the case where the attack started.
        return;
    }
    until(tried + 30.05);
    EXPECT_FALSE(combo->IsAttackByEnemy);
}

INSTANTIATE_TEST_SUITE_P(HandOff, OpponentHammerTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "DoubleAtTheHammer" : "DoubleAway");
                         });

TEST_F(HandOffTest, PainByHammerPlaysItsClipOnce)
{
    world.audio().clearHistory();
    combo->PainByHammer();
    frames(1);
    int heard = 0;
    // Matching both clip and source keeps other sounds in the history, such as the music, out of
    // the count.
    for (const Mixer::Played& p : world.audio().history())
        heard += p.clip == "hammerPain" && p.source == "ComboManager";
    EXPECT_EQ(heard, 1);
}

// ---- Chair, stair and table -----------------------------------------------------------------

struct Nearness {
    const char* name;
    bool chair, stair, table;
    // The player's distance to the opponent, which must be under 10 m: 9.99 still counts and 10
    // does not.
    float enemyAt;
    bool hammerButtonShown;
    // The one object whose near flag is expected; 0 means none, and then the attack button must be
    // hidden too.
    char at; // 'c', 's', 't' or 0
};

class ObjectNearnessTest : public HandOffTest, public ::testing::WithParamInterface<Nearness> {};

TEST_P(ObjectNearnessTest, ThePlayerStandsAtTheFirstObjectInChairStairTableOrder)
{
    const Nearness& c = GetParam();
    // Chair and stair are both 0.7 m away, so only the fixed order can prefer the chair. The
    // table, at 0.99 m, is barely within reach.
    place(*chair, c.chair ? glm::vec3(0.7f, 0.0f, 0.0f) : kFar);
    place(*stair, c.stair ? glm::vec3(-0.7f, 0.0f, 0.0f) : kFar);
    place(*table, c.table ? glm::vec3(0.0f, 0.0f, -0.99f) : kFar);
    place(*enemy().fighter, {0.0f, 0.0f, c.enemyAt});
    // A showing hammer button keeps the player from counting as near an object. The hammer must
    // really lie in reach, or the next frame would hide the button and the chair would count after
    // all.
    if (c.hammerButtonShown) {
        place(*hammer, {0.0f, 0.0f, 0.5f});
        hammerButton->setActive(true);
    }
    frames(2);
    EXPECT_EQ(combo->isChairNear, c.at == 'c');
    EXPECT_EQ(combo->isStairNear, c.at == 's');
    EXPECT_EQ(combo->isTableNear, c.at == 't');
    EXPECT_EQ(attackButton->activeSelf(), c.at != 0);

    // More than 4 m from each of the objects, so a single frame has to clear the flags and hide
    // the button.
    place(*player().fighter, {-5.0f, 0.0f, 0.0f});
    frames(1);
    EXPECT_FALSE(combo->isChairNear || combo->isStairNear || combo->isTableNear);
    EXPECT_FALSE(attackButton->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    HandOff, ObjectNearnessTest,
    ::testing::Values(Nearness{"ChairAndStair", true, true, false, 3.0f, false, 'c'},
                      Nearness{"StairAndTable", false, true, true, 3.0f, false, 's'},
                      Nearness{"ChairAndTable", true, false, true, 3.0f, false, 'c'},
                      Nearness{"Table", false, false, true, 3.0f, false, 't'},
                      Nearness{"OpponentTenAway", true, false, false, 10.0f, false, 0},
                      Nearness{"OpponentJustWithinTen", true, false, false, 9.99f, false, 'c'},
                      Nearness{"HammerButtonShown", true, false, false, 3.0f, true, 0},
                      Nearness{"Nothing", false, false, false, 3.0f, false, 0}),
    [](const ::testing::TestParamInfo<Nearness>& info) { return std::string(info.param.name); });

TEST_F(HandOffTest, AFighterSwappedOutIsAtNoObject)
{
    combo->OnComboClick("Enemy");
    // The objects are put down only after the swap, so neither side stood at one while its fighter
    // was still in play. Each then lies 0.5 m from a fighter that is inactive.
    ASSERT_TRUE(runUntil([&] { return enemy().double_->activeSelf(); }, 1.0));
    place(*chair, {0.5f, 0.0f, 0.0f});
    place(*table, {0.0f, 0.0f, kApart + 0.5f});
    frames(2);
    EXPECT_FALSE(combo->isChairNear || combo->isTableNear_Enemy);
    EXPECT_FALSE(attackButton->activeSelf());
}

TEST_F(HandOffTest, TheComboButtonAtAChairThrowsItWithOnlyTheObjectChecks)
{
    place(*chair, {0.7f, 0.0f, 0.0f});
    frames(1);
    ASSERT_TRUE(combo->isChairNear && attackButton->activeSelf());
    // With combos refused, doubles that appear after the press can only come from the object
    // attack.
    combo->isEntryCombo = true; // a combo would be refused

    player().stats->Health = 8.0f;
    click(*comboButton);
    advance(0.5);
    EXPECT_FALSE(player().double_->activeSelf()) << "neither an object attack nor a combo at health 8";
    EXPECT_EQ(combo->chairTablePerson, "");

    player().stats->Health = 100.0f;
    click(*comboButton);
    EXPECT_EQ(combo->chairTablePerson, "Player");
    EXPECT_TRUE(combo->isChairButtonPressed && combo->chairAttackPressed);
    EXPECT_TRUE(player().double_->activeSelf() && enemy().double_->activeSelf());
    EXPECT_FALSE(player().fighter->activeSelf() || enemy().fighter->activeSelf());
    EXPECT_EQ(graphOf(*player().doubleAnim), "chairTableAttack");
    EXPECT_EQ(graphOf(*enemy().doubleAnim), "chairTableAttackRev");
    EXPECT_TRUE(player().doubleAnim->getBool("PickUp"));
    EXPECT_NEAR(facing(*player().double_, *enemy().double_), 1.0f, kEps);
    EXPECT_EQ(zoom(), 2);

    // The weapon behaviours lift the chair and put the table down where it struck.
    chair->setActive(false);
    // Chair and table are both hidden while the stair stays, so the end of the exchange has to
    // bring back more than the object that was thrown.
    table->setActive(false);
    advance(0.5);
    EXPECT_TRUE(combo->isChairNear) << "the near flag holds while the attack runs";
    // The throw raises its end event 0.95 s into the clip, so 2 s more is ample. That event is
    // what brings the fighters back, at the place of their doubles.
    ASSERT_TRUE(runUntil([&] { return player().fighter->activeSelf(); }, 2.0)) << "the throw never ended";
    EXPECT_FALSE(player().double_->activeSelf() || enemy().double_->activeSelf());
    EXPECT_TRUE(enemy().fighter->activeSelf());
    EXPECT_EQ(player().fighter->transform().position(), player().double_->transform().position());
    EXPECT_TRUE(chair->activeSelf() && table->activeSelf() && stair->activeSelf());
    EXPECT_FALSE(combo->chairAttackPressed || combo->isChairButtonPressed);
    EXPECT_FALSE(combo->isChairNear || combo->isStairNear || combo->isTableNear);
    EXPECT_EQ(combo->chairTablePerson, "");
    EXPECT_EQ(zoom(), 1);
}

TEST_F(HandOffTest, TheOpponentAttacksWithAnObjectAndIsBlockedFor30Seconds)
{
    // Stair and table are both 0.5 m from the opponent, so the order decides here as well and not
    // the distance.
    place(*stair, {0.0f, 0.0f, kApart + 0.5f});
    place(*table, {0.5f, 0.0f, kApart});
    // The opponent draws 0, 1 or 2 and attacks on 1. The seed is set right before the frame that
    // rolls, since a draw in between would use up the wanted value.
    nextDrawIs(1, 0, 3);
    frames(1);
    const double attacked = now();
    EXPECT_TRUE(combo->isStairNear_Enemy) << "the stair comes before the table";
    EXPECT_FALSE(combo->isTableNear_Enemy || combo->isChairNear_Enemy);
    EXPECT_TRUE(combo->isEnemyChairAttack);
    EXPECT_TRUE(combo->IsAttackByEnemy);
    EXPECT_EQ(combo->chairTablePerson, "Enemy");
    EXPECT_TRUE(combo->chairAttackPressed && combo->isChairButtonPressed);
    EXPECT_TRUE(enemy().double_->activeSelf() && player().double_->activeSelf());
    EXPECT_EQ(graphOf(*enemy().doubleAnim), "chairTableAttack");
    EXPECT_EQ(graphOf(*player().doubleAnim), "chairTableAttackRev");
    EXPECT_TRUE(enemy().doubleAnim->getBool("PickUp"));
    EXPECT_NEAR(facing(*enemy().double_, *player().double_), 1.0f, kEps);
    EXPECT_EQ(zoom(), 2);
    ASSERT_TRUE(runUntil([&] { return enemy().fighter->activeSelf(); }, 2.0));
    EXPECT_EQ(zoom(), 1);

    // Back at the stair, each roll of 1 within the 30 s block attacks no more.
    for (int roll = 0; roll < 3; ++roll) {
        SCOPED_TRACE(roll);
        // The flag stays up for 10 s after a roll; once it falls, the opponent is free to roll
        // again in the next frame.
        ASSERT_TRUE(runUntil([&] { return !combo->isEnemyChairAttack; }, 11.0));
        nextDrawIs(1, 0, 3);
        frames(1);
        EXPECT_TRUE(combo->isEnemyChairAttack);
        // The rolls come roughly 10, 20 and 30 s after the attack, the last one at the very edge
        // of the block, so the expectation is taken from the clock and not from the roll's number.
        EXPECT_EQ(enemy().double_->activeSelf(), now() > attacked + 30.0);
    }
}

TEST_F(HandOffTest, TheOpponentRollsOnceAtAnObjectEveryTenSeconds)
{
    combo->IsAttackByEnemy = true; // no roll may attack, so the opponent stays at the chair
    place(*chair, {0.3f, 0.0f, kApart});
    std::vector<double> rolls;
    int nearFrames = 0;
    bool cooling = false;
    while (now() < 35.0) {
        frames(1);
        nearFrames += combo->isChairNear_Enemy;
        // Counts a roll only where the flag rises, since it then stays up for the whole cool-down
        // and would otherwise count in each frame.
        if (combo->isEnemyChairAttack && !cooling)
            rolls.push_back(now());
        cooling = combo->isEnemyChairAttack;
    }
    // The first roll comes at once and the others follow 10 s apart, so four fit into 35 s.
    ASSERT_EQ(rolls.size(), 4u);
    // Timers are only looked at once a frame, so a gap may be off by a frame at either end.
    for (std::size_t i = 1; i < rolls.size(); ++i)
        EXPECT_NEAR(rolls[i] - rolls[i - 1], 10.0, 2.0 * kFrame);
    // One near frame for each roll: the flag is up only in the frame that decides, although the
    // chair never moves.
    EXPECT_EQ(nearFrames, 4) << "the near flag is cleared while the decision cools down";
    EXPECT_FALSE(enemy().double_->activeSelf());
}

} // namespace
} // namespace tb::test
