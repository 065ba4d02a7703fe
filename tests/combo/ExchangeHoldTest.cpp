// One exchange holds the doubles at a time: whatever is asked while an exchange runs, or while
// a combo waits its 0.4 s to start, is refused, except a tag call, which waits for the running
// exchange to end and is made then, once; the running exchange ends as it would alone,
// leaving no flag set, one wrestler in the ring a side, and a called partner in.

#include "ExchangeRig.hpp"

#include "combo/OnComboEnemy.hpp"
#include "weapons/HammerManager.hpp"

#include <string>
#include <tuple>
#include <vector>

namespace tb::test {
namespace {

enum class Running { ComboWait, OpponentComboWait, Combo, Hammer, ObjectAttack, TagCall };
enum class Asked {
    PlayerCombo,
    OpponentCombo,
    PlayerHammer,
    OpponentHammer,
    PlayerObject,
    OpponentObject,
    PlayerTagCall,
    OpponentTagCall,
};

const char* nameOf(Running r)
{
    switch (r) {
    case Running::ComboWait: return "ComboWait";
    case Running::OpponentComboWait: return "OpponentComboWait";
    case Running::Combo: return "Combo";
    case Running::Hammer: return "Hammer";
    case Running::ObjectAttack: return "ObjectAttack";
    case Running::TagCall: return "TagCall";
    }
    return "?";
}

const char* nameOf(Asked a)
{
    switch (a) {
    case Asked::PlayerCombo: return "PlayerCombo";
    case Asked::OpponentCombo: return "OpponentCombo";
    case Asked::PlayerHammer: return "PlayerHammer";
    case Asked::OpponentHammer: return "OpponentHammer";
    case Asked::PlayerObject: return "PlayerObject";
    case Asked::OpponentObject: return "OpponentObject";
    case Asked::PlayerTagCall: return "PlayerTagCall";
    case Asked::OpponentTagCall: return "OpponentTagCall";
    }
    return "?";
}

class ExchangeHoldTest : public ExchangeTest {
protected:
    ExchangeHoldTest()
    {
        for (const Wrestler& w : players)
            w.double_->add<OnComboEnemy>();
        for (const Wrestler& w : enemies)
            w.double_->add<OnComboEnemy>();
        playerHammerHand = &players[0].double_->add<HammerManager>();
        playerHammerHand->hammer = &make("Hammer in hand", players[0].double_);
    }

    // Every flag an exchange sets while it runs, by name, that is set now.
    std::vector<std::string> flagsSet() const
    {
        const std::pair<const char*, bool> flags[] = {
            {"isComboActive", combo->isComboActive},
            {"comboPerson", !combo->comboPerson.empty()},
            {"ishammerPicked", combo->ishammerPicked},
            {"hammerButtonClick", combo->hammerButtonClick},
            {"hammerButtonClickByPlayer", combo->hammerButtonClickByPlayer},
            {"isHammerAttackHappend", combo->isHammerAttackHappend},
            {"isEnemyAttacking", combo->isEnemyAttacking},
            {"hammerPerson", !combo->hammerPerson.empty()},
            {"isChairButtonPressed", combo->isChairButtonPressed},
            {"chairAttackPressed", combo->chairAttackPressed},
            {"chairTablePerson", !combo->chairTablePerson.empty()},
            {"isSecondCall", combo->isSecondCall},
            {"isPlayerEnter", combo->isPlayerEnter},
            {"isSecondCallForEnemy", combo->isSecondCallForEnemy},
            {"isEnemyEnter", combo->isEnemyEnter},
        };
        std::vector<std::string> set;
        for (const auto& [name, on] : flags)
            if (on)
                set.push_back(name);
        return set;
    }
    int inRing(const std::vector<Wrestler>& side) const
    {
        int n = 0;
        for (const Wrestler& w : side)
            n += (w.fighter->activeSelf() ? 1 : 0) + (w.double_->activeSelf() ? 1 : 0);
        return n;
    }

    HammerManager* playerHammerHand = nullptr;
};

class ExchangeAskedTest : public ExchangeHoldTest, public ::testing::WithParamInterface<std::tuple<Running, Asked>> {};

TEST_P(ExchangeAskedTest, TheAskedOneIsRefusedAndTheRunningOneEndsCleanly)
{
    const auto [running, asked] = GetParam();
    frames(1);
    // A combo has ended: only the doubles' holder keeps the hammer from the fighters.
    combo->isComboOver = true;
    combo->comboPerson.clear();

    switch (running) {
    case Running::ComboWait: combo->OnComboClick("Player"); break;
    case Running::OpponentComboWait: combo->OnComboClick("Enemy"); break;
    case Running::Combo:
        combo->OnComboClick("Player");
        ASSERT_TRUE(runUntil([&] { return combo->isComboActive; }, 1.0));
        break;
    case Running::Hammer:
        combo->hammerAttackHappening = false;
        combo->HammerAttack("Player");
        break;
    case Running::ObjectAttack:
        combo->isChairNear = true;
        combo->ChairTableAttack("Player");
        break;
    case Running::TagCall: combo->SecondPlayerCall(); break;
    }
    const Exchange holder = roster->doubles.holder();
    ASSERT_NE(holder, Exchange::None);
    frames(6); // into its start wait, or under way
    const std::string playerGraph = graphOf(*players[0].doubleAnim);
    const std::string enemyGraph = graphOf(*enemies[0].doubleAnim);

    combo->hammerAttackHappening = false; // the hammer's own lock out of the way
    switch (asked) {
    case Asked::PlayerCombo: combo->OnComboClick("Player"); break;
    case Asked::OpponentCombo: combo->OnComboClick("Enemy"); break;
    case Asked::PlayerHammer: combo->HammerAttack("Player"); break;
    case Asked::OpponentHammer:
        combo->isEnemyAttacking = true; // as its approach to the hammer does
        if (!enemies[0].double_->activeSelf()) // where an earlier exchange left it, by the hammer
            place(*enemies[0].double_, hammer->transform().position());
        combo->EnemyDelayForAttack();
        break;
    case Asked::PlayerObject: combo->isChairNear = true; combo->ChairTableAttack("Player"); break;
    case Asked::OpponentObject: combo->ChairTableAttack("Enemy"); break;
    case Asked::PlayerTagCall: combo->SecondPlayerCall(); break;
    case Asked::OpponentTagCall: combo->SecondEnemyCall(); break;
    }
    frames(1);
    EXPECT_EQ(roster->doubles.holder(), holder) << "the doubles stay with the running exchange";
    EXPECT_EQ(graphOf(*players[0].doubleAnim), playerGraph);
    EXPECT_EQ(graphOf(*enemies[0].doubleAnim), enemyGraph);
    EXPECT_FALSE(combo->IsAttackByEnemy) << "the opponent's refused request counts as no attack";

    // The running exchange goes on to its end.
    if (running == Running::Hammer) {
        advance(2.0);
        playerHammerHand->OnHammerAttackHappend(); // as its delayed call does after the swing
    }
    ASSERT_TRUE(runUntil([&] { return roster->doubles.free(); }, 20.0)) << "the running exchange never ended";
    frames(1);
    const bool callWaited = running != Running::TagCall && (asked == Asked::PlayerTagCall || asked == Asked::OpponentTagCall);
    if (callWaited) {
        EXPECT_EQ(roster->doubles.holder(), Exchange::TagCall) << "the waiting call is made once the exchange is over";
        ASSERT_TRUE(runUntil([&] { return roster->doubles.free(); }, 20.0)) << "the waiting call never ended";
        frames(1);
        EXPECT_FALSE(combo->playerCallWaiting || combo->enemyCallWaiting) << "made once";
    }
    EXPECT_EQ(flagsSet(), std::vector<std::string>{});
    EXPECT_EQ(inRing(players), 1);
    EXPECT_EQ(inRing(enemies), 1);
    EXPECT_TRUE(player().fighter->activeSelf() && enemy().fighter->activeSelf());
    const bool playerCalled = running == Running::TagCall || (callWaited && asked == Asked::PlayerTagCall);
    const bool opponentCalled = callWaited && asked == Asked::OpponentTagCall;
    EXPECT_EQ(roster->playerRand, playerCalled ? 1 : 0) << (playerCalled ? "the partner came in" : "no partner called");
    EXPECT_EQ(roster->enemyRand_1, opponentCalled ? 1 : 0)
        << (opponentCalled ? "the opponent's partner came in" : "the opponent's partner was never called in");
}

INSTANTIATE_TEST_SUITE_P(
    EveryPair, ExchangeAskedTest,
    ::testing::Combine(::testing::Values(Running::ComboWait, Running::OpponentComboWait, Running::Combo, Running::Hammer,
                                         Running::ObjectAttack, Running::TagCall),
                       ::testing::Values(Asked::PlayerCombo, Asked::OpponentCombo, Asked::PlayerHammer,
                                         Asked::OpponentHammer, Asked::PlayerObject, Asked::OpponentObject,
                                         Asked::PlayerTagCall, Asked::OpponentTagCall)),
    [](const auto& info) {
        return std::string(nameOf(std::get<0>(info.param))) + "_" + nameOf(std::get<1>(info.param));
    });

// A combo the other side's end event closed leaves the victim's double marked as having dealt
// its hit; the next combo readies both doubles again, so it deals its hit.
TEST_F(ExchangeHoldTest, AComboStartReadiesBothDoublesHits)
{
    frames(1);
    players[0].double_->get<OnComboEnemy>()->isStateGet = true;
    enemies[0].double_->get<OnComboEnemy>()->isStateGet = true;
    combo->OnComboClick("Enemy");
    ASSERT_TRUE(runUntil([&] { return combo->isComboActive; }, 1.0));
    EXPECT_FALSE(players[0].double_->get<OnComboEnemy>()->isStateGet);
    EXPECT_FALSE(enemies[0].double_->get<OnComboEnemy>()->isStateGet);
}

// A press that reached a wrestler while it was out of the fight (its double in an exchange, or
// its partner fighting) does not come back in with it: after a repeat tag-in the wrestler
// would otherwise jab on without end at no stamina, and no blow would ever land again.
TEST_F(ExchangeHoldTest, AWrestlerTaggedBackInCarriesNoPressFromBefore)
{
    frames(1);
    combo->SecondPlayerCall();
    frames(2);
    players[0].stats->Punch = true; // the punch button pressed during the call
    players[0].stats->Block = true;
    ASSERT_TRUE(runUntil([&] { return roster->doubles.free(); }, 20.0));
    ASSERT_EQ(roster->playerRand, 1);
    combo->SecondPlayerCall();
    ASSERT_TRUE(runUntil([&] { return roster->doubles.free(); }, 20.0));
    ASSERT_EQ(roster->playerRand, 0);
    EXPECT_TRUE(players[0].fighter->activeSelf());
    EXPECT_FALSE(players[0].stats->Punch);
    EXPECT_FALSE(players[0].stats->Block);
}

// The round end takes the doubles from the combo waiting to start; the combo never takes over.
TEST_F(ExchangeHoldTest, TheRoundEndTakesTheDoublesFromAComboInItsStartWait)
{
    frames(1);
    combo->OnComboClick("Player");
    frames(6);
    combo->RoundEnd("Enemy");
    advance(1.0);
    EXPECT_EQ(roster->doubles.holder(), Exchange::RoundEnd);
    EXPECT_EQ(flagsSet(), std::vector<std::string>{});
    EXPECT_EQ(graphOf(*players[0].doubleAnim), "loser");
}

} // namespace
} // namespace tb::test
