// How a round ends when the fighters run out of strength, in the fight scene built whole: the
// round clock reaching 0:00 decides nothing, and only a round in which neither side can strike
// again is decided on health, through the usual round end, with the end screen saying why.

#include "content/RingFixture.hpp"

#include "autoplay/GameView.hpp"
#include "combo/ComboManager.hpp"
#include "fight/FKManage.hpp"
#include "fight/User_Stats.hpp"
#include "platform/ui/Text.hpp"

#include <string>

namespace tb::test {
namespace {

constexpr double kBell = 7.0;         // seconds from the round's end to the end screen and bell
constexpr double kResultPanel = 20.0; // seconds from the round's end to the win or fail panel, at most
constexpr float kSpent = 6.0f;        // health (and stamina) too low for stamina ever to pass 10
constexpr float kFresh = 60.0f;

struct Strength {
    const char* name;
    int players;          // one against one, or a tag match
    float player, enemy;  // health and stamina of the wrestlers in the ring
    float partner;        // the player's waiting partner's, in a tag match
    bool clockOut;        // the round clock stands at 0:00
    const char* decision; // the side the decision goes to, or "" for none
};

void PrintTo(const Strength& c, std::ostream* os) { *os << c.name; }

class RoundDecision : public RingFixture, public ::testing::WithParamInterface<Strength> {
protected:
    FKManage& match() { return *must("GameSettings").get<FKManage>(); }
    ComboManager& combo() { return *ComboManager::cm_Instance; }
    static void wear(User_Stats& s, float strength) { s.Health = s.Stamina = strength; }
};

TEST_P(RoundDecision, OnlyARoundNeitherSideCanStrikeInIsDecidedOnHealth)
{
    const Strength& c = GetParam();
    enterTheRing({c.name, c.players, 0, "E2", c.players == keys::TagMatch ? "E3" : "No_Enemy"});
    ASSERT_TRUE(runUntil([&] { return match().RoundStarted && match().ShowCam3; }, 20.0)) << "no round";
    if (c.clockOut)
        match().minutes = match().seconds = 0.0f;
    wear(*player().get<User_Stats>(), c.player);
    wear(*opponent().get<User_Stats>(), c.enemy);
    if (c.players == keys::TagMatch) {
        wear(*LevelManager::at(roster().players, roster().s_playerRand)->get<User_Stats>(), c.partner);
        wear(*LevelManager::at(roster().enemy, roster().s_enemyRand)->get<User_Stats>(), kSpent);
    }
    frames(2);

    if (std::string(c.decision).empty()) {
        EXPECT_FALSE(match().Decided);
        EXPECT_TRUE(combo().winnerPerson.empty()) << "the round ran on";
        EXPECT_TRUE(match().RoundStarted);
        if (c.clockOut) {
            EXPECT_EQ(match().minutes + match().seconds, 0.0f) << "the clock stands at 0:00";
        }
        return;
    }
    EXPECT_TRUE(match().Decided);
    EXPECT_EQ(combo().winnerPerson, c.decision);
    advance(kBell + 0.5);
    EXPECT_TRUE(shown("EndScreen"));
    EXPECT_TRUE(shown("Decision"));
    EXPECT_TRUE(shown("DecisionReason"));
    EXPECT_EQ(must("Decision").get<Text>()->text, "DECISION");
    EXPECT_EQ(must("DecisionReason").get<Text>()->text, "NO STRENGTH LEFT");
    EXPECT_FALSE(shown("KnockOut")) << "no knock-out was called";

    const auto resultShown = [&] {
        const autoplay::FightView v = autoplay::viewFight(world);
        return v.winShown() || v.failShown();
    };
    ASSERT_TRUE(runUntil(resultShown, kResultPanel)) << "no result panel";
    const bool playerWins = std::string(c.decision) == "Player";
    const autoplay::FightView v = autoplay::viewFight(world);
    EXPECT_EQ(v.winShown(), playerWins);
    EXPECT_EQ(v.failShown(), !playerWins);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundDecision,
    ::testing::Values(
        Strength{"BothSpentPlayerBehind", keys::OneAgainstOne, kSpent - 0.5f, kSpent, 0.0f, false, "Enemy"},
        Strength{"BothSpentPlayerAhead", keys::OneAgainstOne, kSpent, kSpent - 0.5f, 0.0f, false, "Player"},
        Strength{"BothSpentLevel", keys::OneAgainstOne, kSpent, kSpent, 0.0f, false, "Player"},
        Strength{"BothSpentAfterTheClock", keys::OneAgainstOne, kSpent, kSpent - 0.5f, 0.0f, true, "Player"},
        Strength{"ClockOutBothFresh", keys::OneAgainstOne, kFresh, kFresh - 20.0f, 0.0f, true, ""},
        Strength{"OnlyThePlayerSpent", keys::OneAgainstOne, kSpent, kFresh, 0.0f, false, ""},
        Strength{"OnlyTheOpponentSpent", keys::OneAgainstOne, kFresh, kSpent, 0.0f, true, ""},
        Strength{"TagPartnerStillFresh", keys::TagMatch, kSpent, kSpent, kFresh, false, ""},
        Strength{"TagPartnerSpentToo", keys::TagMatch, kSpent - 0.5f, kSpent, kSpent, false, "Enemy"}),
    [](const auto& info) { return std::string(info.param.name); });

// Back on the end screen (the key, or SKIP under a finger) brings the result panel at once,
// as it skips an entry; the win is paid once; once the panel shows, back is the panel's.
TEST_F(RoundDecision, BackOnTheEndScreenBringsTheResultAtOnce)
{
    struct Case {
        const char* name;
        bool byKey;
        float player, enemy; // strength left: the lower one loses the decision
        bool playerWins;
    };
    const Case cases[] = {
        {"the back key on a lost decision", true, kSpent - 0.5f, kSpent, false},
        {"SKIP tapped on a won decision", false, kSpent, kSpent - 0.5f, true},
        {"the back key on a won decision", true, kSpent, kSpent - 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterTheRing({c.name, keys::OneAgainstOne, 0, "E2", "No_Enemy"});
        ASSERT_TRUE(runUntil([&] { return match().RoundStarted && match().ShowCam3; }, 20.0)) << "no round";
        const int coins = prefs().getInt(keys::Coin);
        wear(*player().get<User_Stats>(), c.player);
        wear(*opponent().get<User_Stats>(), c.enemy);
        ASSERT_TRUE(runUntil([&] { return shown("EndScreen"); }, kBell + 1.0)) << "no end screen";
        frames(2);
        if (c.byKey) {
            world.input().pressKey(Key::Escape);
            frames(1);
            world.input().releaseKey(Key::Escape);
        } else {
            ASSERT_TRUE(tap("EndSkipButton"));
        }
        advance(0.5);
        const autoplay::FightView v = autoplay::viewFight(world);
        EXPECT_EQ(v.winShown(), c.playerWins);
        EXPECT_EQ(v.failShown(), !c.playerWins);
        EXPECT_FALSE(shown("PausePanel"));
        EXPECT_FALSE(shown("EndSkipButton")) << "SKIP stays behind the result";
        const int paid = prefs().getInt(keys::Coin) - coins;
        advance(kResultPanel);
        EXPECT_EQ(prefs().getInt(keys::Coin) - coins, paid) << "the win was paid twice";
        EXPECT_EQ(paid > 0, c.playerWins);
    }
}

// An exchange under way when the last strength goes plays to its end first; the round is
// decided as the fighters come back to the fight.
TEST_F(RoundDecision, AComboUnderWayEndsBeforeTheDecision)
{
    enterTheRing({"combo", keys::OneAgainstOne, 0, "E2", "No_Enemy"});
    ASSERT_TRUE(runUntil([&] { return match().RoundStarted && match().ShowCam3; }, 20.0)) << "no round";
    combo().OnComboClick("Player");
    ASSERT_TRUE(runUntil([&] { return combo().isComboActive; }, 2.0)) << "the combo never started";
    wear(*player().get<User_Stats>(), kSpent - 0.5f);
    wear(*opponent().get<User_Stats>(), kSpent);
    bool decidedDuringCombo = false;
    ASSERT_TRUE(runUntil([&] {
        decidedDuringCombo = decidedDuringCombo || (match().Decided && combo().isComboActive);
        // The combo's blows may land: keep both sides spent but standing until it ends.
        for (Object* f : {&player(), &opponent()})
            if (User_Stats* s = f->get<User_Stats>(); s->Health <= 5.5f)
                s->Health = 5.5f;
        return !combo().winnerPerson.empty();
    }, 30.0)) << "no decision";
    EXPECT_FALSE(decidedDuringCombo);
    EXPECT_TRUE(match().Decided);
    EXPECT_TRUE(combo().comboPerson.empty()) << "the combo ended before the round did";
}

} // namespace
} // namespace tb::test
