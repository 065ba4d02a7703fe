// The way back from a result, in the game built whole: TRY AGAIN reaches the bell of the same
// match in two taps, and NEXT starts the next fight without a visit to the level list.

#include "content/RingFixture.hpp"

#include "autoplay/GameView.hpp"
#include "content/LevelCards.hpp"
#include "content/Roster.hpp"
#include "fight/FKManage.hpp"
#include "fight/HitReaction.hpp"
#include "fight/User_Stats.hpp"

#include <string>

namespace tb::test {
namespace {

constexpr double kToTheResult = 25.0; // seconds from a knock-out to its result panel, at most
constexpr double kToTheLineUp = 8.0;  // seconds from a tap on the panel to the line-up, at most
constexpr double kToTheBell = 12.0;   // seconds from LET'S FIGHT to the bell, at most

class WayBack : public RingFixture {
protected:
    // The match fought from the line-up, ended by a knock-out of the losing side, up to its
    // result panel.
    void fightTo(bool win)
    {
        enterTheRing({"way back", keys::OneAgainstOne, 0, "E1", "No_Enemy"});
        ASSERT_TRUE(runUntil([&] { return match().RoundStarted; }, 20.0)) << "no round";
        Object& loser = win ? opponent() : player();
        loser.get<User_Stats>()->Health = 0.0f;
        loser.get<HitReaction>()->knockOut();
        ASSERT_TRUE(runUntil([&] { return win ? view().winShown() : view().failShown(); }, kToTheResult)) << "no panel";
        advance(2.0); // the panel's own steps run, and stop the game's time
    }
    FKManage& match() { return *must("GameSettings").get<FKManage>(); }
    autoplay::FightView view() { return autoplay::viewFight(world); }
    // Another fight scene, loaded since, showing its line-up.
    bool atTheLineUp()
    {
        left_ = left_ || sceneName() != scenes::GamePlay;
        if (!left_ || sceneName() != scenes::GamePlay || !shown("LineUp"))
            return false;
        frames(2); // the line-up's first frames set it up
        return true;
    }
    bool left_ = false;
};

TEST_F(WayBack, TryAgainReachesTheBellInTwoTaps)
{
    fightTo(false);
    ASSERT_TRUE(tap("RestartButton")) << "TRY AGAIN";
    ASSERT_TRUE(runUntil([&] { return atTheLineUp() && shown("LetsFightButton"); }, kToTheLineUp))
        << "the line-up does not offer LET'S FIGHT";
    EXPECT_FALSE(shown("DoneButton")) << "the entry is not asked for again";
    EXPECT_EQ(prefs().getInt(keys::Retry), 0) << "the retry is read once";
    ASSERT_TRUE(tap("LetsFightButton"));
    ASSERT_TRUE(runUntil([&] { return match().RoundStarted; }, kToTheBell)) << "no bell without more taps";
    EXPECT_FALSE(shown("SkipButton")) << "no entry plays";
    EXPECT_EQ(prefs().getString(keys::Enemy1), "E1") << "the same match";
}

// A fight chosen on the level list after a retry is offered in full again.
TEST_F(WayBack, ALevelChosenAfterARetryOffersTheEntries)
{
    fightTo(false);
    ASSERT_TRUE(tap("RestartButton"));
    ASSERT_TRUE(runUntil([&] { return atTheLineUp(); }, kToTheLineUp));
    open(scenes::LevelSelection);
    ASSERT_TRUE(tap("Easy Card 1"));
    ASSERT_TRUE(runUntil([&] { return atTheLineUp(); }, kToTheLineUp));
    EXPECT_TRUE(shown("DoneButton"));
    EXPECT_FALSE(shown("LetsFightButton"));
}

struct Next {
    const char* name;
    int mode, level;  // the level won, 1..10
    int nextMode;     // where NEXT leads; 0: nowhere, the level list waits
    int nextLevel;
};

void PrintTo(const Next& c, std::ostream* os) { *os << c.name; }

class WayBackNext : public WayBack, public ::testing::WithParamInterface<Next> {};

TEST_P(WayBackNext, NextStartsTheNextFightAtOnce)
{
    const Next& c = GetParam();
    const modes::ModeKeys& won = *modes::keysOf(c.mode);
    // The level is won as the level list would have started it.
    fightTo(true);
    prefs().setInt(keys::Mode, c.mode);
    prefs().setInt(won.levelNumber, c.level - 1);
    if (c.nextMode != 0)
        prefs().setInt(modes::keysOf(c.nextMode)->unlockLevel, c.nextLevel);
    ASSERT_TRUE(tap("NextButton"));
    if (c.nextMode == 0) {
        frames(2);
        EXPECT_EQ(sceneName(), scenes::LevelSelection) << "after the last level the list waits";
        return;
    }
    ASSERT_TRUE(runUntil([&] { return atTheLineUp(); }, kToTheLineUp)) << "the next fight's line-up, with no tap";
    const levelcards::LevelCard& card = levelcards::cardsOf(c.nextMode)[static_cast<std::size_t>(c.nextLevel - 1)];
    EXPECT_EQ(prefs().getInt(keys::Mode), c.nextMode);
    EXPECT_EQ(prefs().getInt(modes::keysOf(c.nextMode)->levelNumber), c.nextLevel - 1);
    EXPECT_EQ(prefs().getString(keys::Enemy1), roster::opponentName(card.opponent));
    EXPECT_EQ(prefs().getInt(keys::Players), card.tagMatch() ? keys::TagMatch : keys::OneAgainstOne);
    EXPECT_TRUE(shown("DoneButton")) << "a new fight offers its entries";
}

INSTANTIATE_TEST_SUITE_P(Cases, WayBackNext,
                         ::testing::Values(Next{"EasyOneToTwo", modes::Easy, 1, modes::Easy, 2},
                                           Next{"EasyFourToTheTagMatch", modes::Easy, 4, modes::Easy, 5},
                                           Next{"EasyTenToMediumOne", modes::Easy, 10, modes::Medium, 1},
                                           Next{"MediumTenToHardOne", modes::Medium, 10, modes::Hard, 1},
                                           Next{"HardTenIsTheLast", modes::Hard, 10, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tb::test
