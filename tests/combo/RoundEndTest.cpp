/*
 * Checks what happens after a knock-out, from placing the doubles to the celebration. RoundEnd()
 * swaps the doubles in for the fighters, on a mark's places if one is in reach, gives them the
 * winner and loser graphs and starts the camera's move to its close view. The winner then walks to
 * the loser; once they are less than 1 apart the round-end flag clears, the winner idles and the
 * camera circles it. Three seconds after that meeting the Win and Lose parameters are set, the
 * music stops and the counter starts. Each test therefore calls RoundEnd() first and times the
 * rest from the meeting.
 */
#include "ExchangeRig.hpp"

namespace tb::test {
namespace {

constexpr float kEps = 1e-4f;

class RoundEndTest : public ExchangeTest {
protected:
    void SetUp() override { frames(1); }

    // Child 0 of a mark is the loser's place and child 1 the winner's, so the order of the
    // children carries meaning.
    Object& markPlace(int mark, int child) const
    {
        return combo->roundEndPoints[static_cast<std::size_t>(mark)]->transform().child(static_cast<std::size_t>(child));
    }
    Object& winnerDouble(const std::string& side) const { return side == "Player" ? *player().double_ : *enemy().double_; }
    Object& loserDouble(const std::string& side) const { return side == "Player" ? *enemy().double_ : *player().double_; }
    // RoundEnd() sets the flag and the meeting clears it, so the answer means something only once
    // RoundEnd() has been called.
    bool meetingHappened() const { return !combo->isRoundEned; }
};

struct Staging {
    const char* name;
    const char* winner;
    glm::vec3 playerAt; // where the knock-out finds the player's fighter
    int mark;           // the mark in reach, -1 for none
};

class RoundEndStagingTest : public RoundEndTest, public ::testing::WithParamInterface<Staging> {};

TEST_P(RoundEndStagingTest, StagesTheDoublesOnTheMarkInReachWithTheirGraphsAndTheCloseView)
{
    const Staging& c = GetParam();
    place(*player().fighter, c.playerAt);
    place(*enemy().fighter, c.playerAt + glm::vec3(0.0f, 0.0f, 1.2f));
    // Read before RoundEnd(), because with no mark in reach each double must take over exactly
    // where its fighter stood.
    const glm::vec3 enemyAt = enemy().fighter->transform().position();
    combo->RoundEnd(c.winner);

    const bool playerWins = std::string(c.winner) == "Player";
    if (c.mark >= 0) {
        const Object& playerPlace = markPlace(c.mark, playerWins ? 1 : 0);
        const Object& enemyPlace = markPlace(c.mark, playerWins ? 0 : 1);
        EXPECT_EQ(player().double_->transform().position(), playerPlace.transform().position());
        EXPECT_EQ(enemy().double_->transform().position(), enemyPlace.transform().position());
        const Object& loserPlace = playerWins ? enemyPlace : playerPlace;
        // Only the loser keeps the rotation of its place. The winner is turned towards the loser
        // instead, which the facing check below covers for both branches.
        EXPECT_EQ(loserDouble(c.winner).transform().rotation(), loserPlace.transform().rotation());
    } else {
        EXPECT_EQ(player().double_->transform().position(), c.playerAt);
        EXPECT_EQ(enemy().double_->transform().position(), enemyAt);
    }
    EXPECT_EQ(combo->winnerPerson, c.winner);
    EXPECT_TRUE(player().double_->activeSelf() && enemy().double_->activeSelf());
    EXPECT_FALSE(player().fighter->activeSelf() || enemy().fighter->activeSelf());
    EXPECT_EQ(graphOf(*winnerDouble(c.winner).get<Animator>()), "winner");
    EXPECT_EQ(graphOf(*loserDouble(c.winner).get<Animator>()), "loser");
    EXPECT_NEAR(facing(winnerDouble(c.winner), loserDouble(c.winner)), 1.0f, kEps);

    EXPECT_TRUE(cameraMove->enabled() && cameraTurn->enabled());
    EXPECT_EQ(cameraMove->to(), glm::vec3(0.35f, 1.25f, -2.71f));
    EXPECT_EQ(cameraTurn->to(), glm::vec3(16.726f, -0.7f, -1.1136f));
    EXPECT_EQ(combo->lastPos, cameraMove->to());
    EXPECT_EQ(combo->lastRot, cameraTurn->to());
    EXPECT_TRUE(combo->isRoundEned);
    advance(1.5);
    // By 1.5 s the move is over, and the exact comparison requires it to finish on the target
    // itself rather than near it.
    EXPECT_EQ(exchangeCamera->transform().localPosition(), glm::vec3(0.35f, 1.25f, -2.71f));
}

// Both sides win at the east mark, so the winner's and loser's places are tried with the roles
// swapped. For the first mark, a player at x = 6.5 is in reach and one at x = 7.5 is not; with no
// mark the doubles stay where the fighters were.
INSTANTIATE_TEST_SUITE_P(
    RoundEnd, RoundEndStagingTest,
    ::testing::Values(Staging{"PlayerWinsAtTheEastMark", "Player", {6.5f, 0.0f, 0.8f}, 0},
                      Staging{"OpponentWinsAtTheEastMark", "Enemy", {5.0f, 0.0f, -0.5f}, 0},
                      Staging{"PlayerWinsAtTheSouthMark", "Player", {0.0f, 0.0f, -4.6f}, 1},
                      Staging{"AwayFromEveryMark", "Enemy", {2.0f, 0.0f, 2.0f}, -1},
                      Staging{"JustOutOfReach", "Player", {7.5f, 0.0f, 0.0f}, -1}),
    [](const ::testing::TestParamInfo<Staging>& info) { return std::string(info.param.name); });

TEST_F(RoundEndTest, ALaterMarkInReachOfTheNewPlaceOverridesAnEarlierOne)
{
    // A mark whose loser place lies within reach of the first mark's winner place.
    Object& near = make("MarkNear");
    near.transform().setPosition({6.0f, 0.0f, 2.5f});
    // Created before the winner's place so that it becomes child 0, the slot read as the loser's.
    Object& loserPlace = make("MarkNear Loser", &near);
    loserPlace.transform().setLocalPosition({1.0f, 0.0f, 0.0f});
    Object& winnerPlace = make("MarkNear Winner", &near);
    winnerPlace.transform().setLocalPosition({-1.0f, 0.0f, 0.0f});
    // Appended, so it comes after the marks already in the list. The marks are tried in order
    // against the place reached so far, which lets this one take over from the east mark.
    combo->roundEndPoints.push_back(near);

    place(*player().fighter, {6.0f, 0.0f, 0.5f}); // 2 from the new mark, within reach of the east one
    combo->RoundEnd("Enemy");
    EXPECT_EQ(player().double_->transform().position(), loserPlace.transform().position());
    EXPECT_EQ(enemy().double_->transform().position(), winnerPlace.transform().position());
}

TEST_F(RoundEndTest, TheMeetingNeedsLessThanOneAndTheCelebrationFollowsThreeSecondsLater)
{
    // Set before RoundEnd(), which hands the graph to the winner. This variant must leave the
    // double standing, since the test holds the pair at exactly 1 for a whole second.
    combo->winner = ExchangeGraphs::winner(false);
    combo->RoundEnd("Player");
    Object& w = *player().double_;
    Object& l = *enemy().double_;
    // Placed after RoundEnd(), whose own staging would otherwise override these positions.
    place(w, {0.0f, 0.0f, 0.0f});
    place(l, {0.0f, 0.0f, 1.0f});
    advance(1.0);
    EXPECT_TRUE(combo->isRoundEned) << "at exactly 1 the doubles have not met";
    EXPECT_FALSE(circling->enabled());

    // 0.999 is just under the limit, and a single frame is enough for the meeting to be noticed.
    place(l, {0.0f, 0.0f, 0.999f});
    frames(1);
    const double met = now();
    EXPECT_FALSE(combo->isRoundEned);
    EXPECT_TRUE(w.get<Animator>()->getBool("Idle"));
    EXPECT_TRUE(circling->enabled());
    EXPECT_EQ(circling->target.get(), &w);

    // The three-second delay is bracketed by 0.05 s on each side: nothing has changed at 2.95 s,
    // and everything has by 3.05 s.
    until(met + 2.95);
    EXPECT_FALSE(w.get<Animator>()->getBool("Win"));
    EXPECT_FALSE(l.get<Animator>()->getBool("Lose"));
    EXPECT_TRUE(musicSource->enabled());
    EXPECT_EQ(ui->runningRoutines(), 0u);
    until(met + 3.05);
    EXPECT_TRUE(w.get<Animator>()->getBool("Win"));
    EXPECT_TRUE(l.get<Animator>()->getBool("Lose"));
    EXPECT_FALSE(musicSource->enabled()) << "the music stops";
    EXPECT_EQ(ui->runningRoutines(), 1u) << "the end-of-fight counter runs";
    advance(0.6);
    EXPECT_TRUE(counter->activeSelf());
    EXPECT_EQ(counter->get<Text>()->text, "1");
}

TEST_F(RoundEndTest, TheWinnersGraphWalksItToTheLoserAndTheCameraCirclesIt)
{
    const double knockedOut = now();
    combo->RoundEnd("Enemy");
    ASSERT_TRUE(runUntil([&] { return meetingHappened(); }, 5.0)) << "the winner never reached the loser";
    const double met = now();
    // Only the winner walks, covering 3 - 1 = 2 units at one unit a second, so the meeting is due
    // after about 2 s, give or take two frames.
    EXPECT_NEAR(met - knockedOut, kApart - 1.0, 2.0 * kFrame) << "walked from 3 apart to within 1";
    EXPECT_LT(apart(*player().double_, *enemy().double_), 1.0f);
    EXPECT_TRUE(enemy().doubleAnim->currentState().isName("Idle"));
    const glm::vec3 stopped = enemy().double_->transform().position();
    EXPECT_EQ(circling->target.get(), enemy().double_);

    const glm::vec3 from = mainCamera->transform().position();
    advance(1.0);
    EXPECT_EQ(enemy().double_->transform().position(), stopped) << "the winner idles";
    const glm::vec3 around = stopped;
    // Measured in the ground plane, without height. The camera must have moved by more than 0.5
    // while this radius stays the same to within 0.001, which together mean it travels round the
    // winner rather than past it.
    const float radiusBefore = glm::distance(glm::vec2(from.x, from.z), glm::vec2(around.x, around.z));
    const glm::vec3 to = mainCamera->transform().position();
    EXPECT_GT(glm::distance(from, to), 0.5f);
    EXPECT_NEAR(glm::distance(glm::vec2(to.x, to.z), glm::vec2(around.x, around.z)), radiusBefore, 1e-3f);

    until(met + 3.05);
    // Checks the states and not just the parameters, so the graphs must really have left Idle for
    // the celebration.
    EXPECT_TRUE(enemy().doubleAnim->currentState().isName("Win"));
    EXPECT_TRUE(player().doubleAnim->currentState().isName("Lose"));
    EXPECT_TRUE(player().double_->activeSelf() && enemy().double_->activeSelf()) << "nothing swaps the fighters back";
}

} // namespace
} // namespace tb::test
