/*
 * Follows a tag from the call until the fresh wrestler fights, for the player's side and the
 * opponent's, and pins the distance at which each walk ends. During a tag the fighters are hidden
 * and doubles act for them: the outgoing double walks to the tag spot, the hand touch runs its
 * time, then the partner's double walks in and the fighters return. The flags in `combo` mark the
 * phase, while `roster` holds who fights and who is called. The player's test repeats one helper
 * in one scene, so each call starts from what the last one left.
 */
#include "ExchangeRig.hpp"

namespace tb::test {
namespace {

constexpr float kEps = 1e-4f;
// Where a call sends the camera. The glide home must later start from the same values, so the
// checks at both ends share these constants.
const glm::vec3 kSideView{1.87f, 1.76f, -7.15f};
const glm::vec3 kSideViewAngles{7.6f, -0.4f, -1.076f};

class TagCallTest : public ExchangeTest {
protected:
    void SetUp() override { frames(1); }

    // One whole player's call, checked phase by phase.
    void playerCallRunsToTheEnd(int outgoing, int partner)
    {
        // The call must start from the wrestler who is fighting. A fatal failure returns from this
        // helper only, not from the test that called it.
        ASSERT_EQ(roster->playerRand, outgoing);
        const Wrestler& out = players[static_cast<std::size_t>(outgoing)];
        const Wrestler& in = players[static_cast<std::size_t>(partner)];
        const Wrestler& opponent = enemy();
        // Counted before the click, so the check for two more tweeners at the end holds whatever
        // the camera already carries.
        const std::size_t tweenersBefore = exchangeCamera->getAll<Tweener>().size();

        // fighting -> calling.
        click(*partnerButton);
        // The click sets the partner's index at once; playerRand keeps the outgoing one until the
        // partner arrives.
        EXPECT_EQ(roster->s_playerRand, partner);
        EXPECT_TRUE(combo->isSecondCall);
        EXPECT_TRUE(out.double_->activeSelf() && opponent.double_->activeSelf());
        EXPECT_FALSE(out.fighter->activeSelf() || opponent.fighter->activeSelf());
        EXPECT_EQ(graphOf(*out.doubleAnim), "HandTouch");
        EXPECT_EQ(graphOf(*opponent.doubleAnim), "idleState");
        EXPECT_NEAR(facing(*out.double_, *tagSpot), 1.0f, kEps);
        EXPECT_TRUE(cameraMove->enabled() && cameraTurn->enabled());
        EXPECT_EQ(cameraMove->to(), kSideView);
        EXPECT_EQ(cameraTurn->to(), kSideViewAngles);
        EXPECT_EQ(combo->lastPos, kSideView);
        EXPECT_EQ(combo->lastRot, kSideViewAngles);

        // calling -> at the spot: the hand touch, then the partner enters 6.1 s later.
        ASSERT_TRUE(runUntil([&] { return !combo->isSecondCall; }, 10.0)) << "never reached the tag spot";
        // The flag falls on arrival, so this time is the zero point for the wait of 6.1 s.
        const double touched = now();
        // Arrival counts from 0.6 away, so the double may still stand a little short of the spot.
        EXPECT_LE(apart(*tagSpot, *out.double_), 0.6f);
        EXPECT_TRUE(out.doubleAnim->getBool("IsReachNear"));
        // 6.05 s lies just under the wait. The next step allows 0.1 s more, and the check after it
        // narrows the entry to within one frame of 6.1 s.
        until(touched + 6.05);
        EXPECT_FALSE(combo->isPlayerEnter);
        EXPECT_TRUE(out.double_->activeSelf());

        // at the spot -> entering.
        ASSERT_TRUE(runUntil([&] { return combo->isPlayerEnter; }, 0.1));
        EXPECT_NEAR(now() - touched, 6.1, kFrame);
        EXPECT_FALSE(out.double_->activeSelf() || out.companion->activeSelf());
        EXPECT_TRUE(out.waiting->activeSelf());
        // The waiting figure stands exactly on the spot, even though its double may have stopped
        // up to 0.6 short of it.
        EXPECT_EQ(out.waiting->transform().position(), tagSpot->transform().position());
        EXPECT_FALSE(in.waiting->activeSelf() || in.fighter->activeSelf());
        EXPECT_TRUE(in.companion->activeSelf() && in.double_->activeSelf());
        // The flag is seen after the frame that began the entry, so the double may already have
        // taken one step.
        EXPECT_LE(apart(*in.double_, *in.waiting), kOneFrameOfWalk) << "enters from where the partner waited";
        EXPECT_EQ(graphOf(*in.doubleAnim), "EntryAfterHandTouch");
        EXPECT_GT(facing(*in.double_, *opponent.double_), 0.999f);
        EXPECT_EQ(roster->playerRand, outgoing) << "the active index changes only when the partner arrives";

        // entering -> fighting with the partner. The glide home starts from the latest end
        // values, not from wherever the camera has got to.
        exchangeCamera->transform().setLocalPosition({5.0f, 5.0f, 5.0f});
        ASSERT_TRUE(runUntil([&] { return !combo->isPlayerEnter; }, 15.0)) << "the partner never reached the opponent";
        EXPECT_EQ(roster->playerRand, partner);
        EXPECT_TRUE(in.fighter->activeSelf() && opponent.fighter->activeSelf());
        EXPECT_FALSE(in.double_->activeSelf() || opponent.double_->activeSelf());
        // The hidden doubles keep their positions, so they can still be compared: each fighter
        // must reappear exactly where its double stopped, or the body would jump at the switch.
        EXPECT_EQ(in.fighter->transform().position(), in.double_->transform().position());
        EXPECT_EQ(opponent.fighter->transform().position(), opponent.double_->transform().position());
        EXPECT_LE(apart(*in.fighter, *opponent.fighter), 0.6f);

        const auto tweeners = exchangeCamera->getAll<Tweener>();
        ASSERT_EQ(tweeners.size(), tweenersBefore + 2) << "each entry adds its own glide home";
        ASSERT_TRUE(combo->pos && combo->rot);
        // The position glide is added before the rotation glide, hence the last two places. Both
        // pointers must name the newest pair, not one from an earlier call.
        EXPECT_EQ(combo->pos.get(), tweeners[tweeners.size() - 2]);
        EXPECT_EQ(combo->rot.get(), tweeners.back());
        EXPECT_FLOAT_EQ(combo->pos->duration, 2.5f);
        EXPECT_FLOAT_EQ(combo->rot->duration, 2.5f);
        // The camera was put at (5, 5, 5) before the arrival, so a glide that read its place from
        // the camera would fail here.
        EXPECT_EQ(combo->pos->from(), kSideView);
        EXPECT_EQ(combo->pos->to(), glm::vec3(0.0f));
        EXPECT_EQ(combo->rot->from(), kSideViewAngles);
        EXPECT_EQ(combo->rot->to(), glm::vec3(0.0f));
        // 2.6 s outlasts the glide of 2.5 s and leaves the camera at rest before the next call.
        advance(2.6);
        EXPECT_EQ(exchangeCamera->transform().localPosition(), glm::vec3(0.0f));
    }
};

// The calls go 0 to 1, 1 to 0 and 0 to 1. After the first, the partner index equals the fighter's
// own, so each later call has to choose the other wrestler. The log tells which choice was made:
// "This 2nd" for the call from 1, "This 1st" for the call from 0.
TEST_F(TagCallTest, ThePlayerTagsThePartnerInAndTheSidesTwoWrestlersAlternate)
{

    EXPECT_EQ(combo->TempValue1st, 0);
    EXPECT_EQ(combo->TempValuse2nd, 1);
    EXPECT_TRUE(players[1].waiting->activeSelf());

    playerCallRunsToTheEnd(0, 1);
    EXPECT_FALSE(world.log().contains("This 1st") || world.log().contains("This 2nd")) << "the first call chooses nothing";
    EXPECT_EQ(roster->s_playerRand, 1) << "the partner index stays on the wrestler now fighting";

    playerCallRunsToTheEnd(1, 0);
    EXPECT_EQ(world.log().count("This 2nd"), 1u);
    EXPECT_FALSE(world.log().contains("This 1st"));

    playerCallRunsToTheEnd(0, 1);
    EXPECT_EQ(world.log().count("This 1st"), 1u);
    // The counts run over the whole test, so a count still at 1 shows that the third call did not
    // log this again.
    EXPECT_EQ(world.log().count("This 2nd"), 1u);
    EXPECT_TRUE(players[0].waiting->activeSelf());
    EXPECT_FALSE(players[1].waiting->activeSelf());
}

TEST_F(TagCallTest, TheOpponentTagsItsPartnerIn)
{
    const Wrestler& out = enemies[0];
    const Wrestler& in = enemies[1];
    // Called directly, where the player's test presses a button. The phases match the player's but
    // have flags of their own.
    combo->SecondEnemyCall();
    EXPECT_TRUE(combo->isSecondCallForEnemy);
    EXPECT_EQ(graphOf(*out.doubleAnim), "HandTouch");
    EXPECT_EQ(graphOf(*player().doubleAnim), "idleState");
    EXPECT_NEAR(facing(*out.double_, *enemyTagSpot), 1.0f, kEps);
    EXPECT_EQ(cameraMove->to(), kSideView);

    ASSERT_TRUE(runUntil([&] { return !combo->isSecondCallForEnemy; }, 10.0));
    const double touched = now();
    EXPECT_TRUE(out.doubleAnim->getBool("IsReachNear"));
    until(touched + 6.15);
    EXPECT_TRUE(combo->isEnemyEnter);
    EXPECT_TRUE(out.waiting->activeSelf());
    EXPECT_EQ(out.waiting->transform().position(), enemyTagSpot->transform().position());
    EXPECT_FALSE(out.companion->activeSelf() || in.waiting->activeSelf());
    EXPECT_TRUE(in.companion->activeSelf() && in.double_->activeSelf());
    EXPECT_EQ(graphOf(*in.doubleAnim), "EntryAfterHandTouch");

    ASSERT_TRUE(runUntil([&] { return !combo->isEnemyEnter; }, 15.0));
    EXPECT_EQ(roster->enemyRand_1, 1);
    EXPECT_TRUE(in.fighter->activeSelf() && player().fighter->activeSelf());
    EXPECT_FALSE(in.double_->activeSelf() || player().double_->activeSelf());
    EXPECT_EQ(player().fighter->transform().position(), player().double_->transform().position());
    EXPECT_TRUE(combo->pos && combo->rot);

    // Its next call goes back to the first opponent, without a word in the log.
    combo->SecondEnemyCall();
    // With 1 now fighting, the called index must turn to 0.
    EXPECT_EQ(roster->s_enemyRand, 0);
    EXPECT_FALSE(world.log().contains("This 1st") || world.log().contains("This 2nd"));
}

struct Watch {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    bool entry;    // the partner's arrival, else the walk to the tag spot
    float apart;
    bool fires;
};

// Puts the doubles at a chosen distance by hand instead of waiting for them to walk there, so the
// limit can be tried to the hundredth.
class TagWatchTest : public TagCallTest, public ::testing::WithParamInterface<Watch> {};

TEST_P(TagWatchTest, FiresWithinPointSixInclusive)
{
    const Watch& c = GetParam();
    // The rows need doubles that stay where they are put: one that walked on during the 0.5 s
    // would close a gap of 0.61 and fire. Both graphs are set before the call so that its phases
    // use them.
    combo->HandTouch = ExchangeGraphs::handTouch(false);
    combo->EntryAfterHandTouch = ExchangeGraphs::entryAfterHandTouch(false);
    combo->SecondPlayerCall();
    Object& walker = *players[0].double_;
    if (!c.entry) {
        place(walker, tagSpot->transform().position() + glm::vec3(0.0f, 0.0f, c.apart));
        advance(0.5);
        EXPECT_EQ(combo->isSecondCall, !c.fires);
        return;
    }
    // Distance 0 ends the first walk at once and brings the entry rows to their own phase; 6.2 s
    // then outlasts the hand touch.
    place(walker, tagSpot->transform().position());
    frames(1);
    ASSERT_FALSE(combo->isSecondCall);
    advance(6.2);
    ASSERT_TRUE(combo->isPlayerEnter);
    place(*players[1].double_, enemy().double_->transform().position() + glm::vec3(c.apart, 0.0f, 0.0f));
    advance(0.5);
    EXPECT_EQ(combo->isPlayerEnter, !c.fires);
    EXPECT_EQ(roster->playerRand, c.fires ? 1 : 0);
}

// Each limit gets two rows a hundredth apart: a strict comparison would fail at 0.6, a wider limit
// at 0.61.
INSTANTIATE_TEST_SUITE_P(TagCall, TagWatchTest,
                         ::testing::Values(Watch{"SpotAtPointSix", false, 0.6f, true},
                                           Watch{"SpotJustBeyond", false, 0.61f, false},
                                           Watch{"EntryAtPointSix", true, 0.6f, true},
                                           Watch{"EntryJustBeyond", true, 0.61f, false}),
                         [](const ::testing::TestParamInfo<Watch>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tb::test
