/*
 * Plays whole combos on the rig's simulated clock and checks each stage: a request, a wait of 0.4
 * s, the swap from fighters to their doubles, the walk until the doubles meet, the strike, and the
 * swap back. The ComboManager's public fields show which stage is reached, and the helpers of
 * ComboDuelTest tick until one of them changes. Their order matters, because some of these fields
 * have the awaited value before a combo begins as well. Other tests cover refused requests, the
 * button, the zoom bounds and the lock on the hammer, which opens 8 s after a combo's end.
 */
#include "ExchangeRig.hpp"

namespace tb::test {
namespace {

constexpr float kEps = 1e-4f;

// Notes each activation of its object, with where the object stands at that moment.
class ActivationLog : public Behaviour {
public:
    // Several logs share one journal, so the order of events between different objects can be read
    // from it. A log made without a journal records nothing.
    explicit ActivationLog(std::shared_ptr<std::vector<std::string>> journal = {}) : journal_(std::move(journal)) {}

protected:
    void onEnable() override { note("on"); }
    void onDisable() override { note("off"); }

private:
    void note(const char* what)
    {
        if (!journal_)
            return;
        const glm::vec3 p = transform().position();
        // std::to_string writes six decimals, so a z of 3 is noted as "3.000000", the form the
        // expected lists use.
        journal_->push_back(object().name() + " " + what + " at " + std::to_string(p.z));
    }
    std::shared_ptr<std::vector<std::string>> journal_;
};

// A failed ASSERT inside these void helpers leaves only the helper, and the test goes on after it.
// The time limits turn a combo that stalls into a failure instead of an endless loop.
class ComboDuelTest : public ExchangeTest {
protected:
    Object& attackerDouble(const std::string& side) const { return side == "Player" ? *player().double_ : *enemy().double_; }
    Object& victimDouble(const std::string& side) const { return side == "Player" ? *enemy().double_ : *player().double_; }

    // Requests a combo and ticks to the frame the doubles take over.
    void requestAndSwapIn(const std::string& side)
    {
        combo->OnComboClick(side);
        // The 1 s limit leaves room for the 0.4 s wait. The condition holds at once if the
        // player's double is already active, so an earlier combo has to be ended first.
        ASSERT_TRUE(runUntil([&] { return player().double_->activeSelf(); }, 1.0)) << "no swap in";
    }
    // Call this only after the swap in: isComboActive is also false during the start wait, and the
    // helper would then return before the doubles have moved.
    void runToMeeting() { ASSERT_TRUE(runUntil([&] { return !combo->isComboActive; }, 5.0)) << "the doubles never met"; }
    void runToEnd() { ASSERT_TRUE(runUntil([&] { return combo->comboPerson.empty(); }, 10.0)) << "the combo never ended"; }
};

class ComboSideTest : public ComboDuelTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ComboSideTest, RunsFromRequestToSwapBack)
{
    const std::string side = GetParam();
    frames(1);
    combo->hammerAttackHappening = false; // as 4 s after an entry walk
    const Wrestler& p = player();
    const Wrestler& e = enemy();
    // Taunts other than 0 are set first, so that reading 0 after the request proves the request
    // cleared them.
    p.anim->setInteger("PlayerTaunt", 2);
    e.anim->setInteger("EnemyTaunt", 3);
    // Moves the view away from its starting value of 47, so the check for 47 at the end shows that
    // the combo itself brought it back.
    combo->CameraZoomOut();
    combo->CameraZoomOut();

    // fight -> starting: the request stops any taunt and changes nothing else for 0.4 s.
    const double asked = now();
    // The player's request goes through a click on the real button, which covers its wiring too;
    // the opponent's is made by calling the manager.
    if (side == "Player")
        click(*comboButton);
    else
        combo->OnComboClick(side);
    EXPECT_EQ(p.anim->getInteger("PlayerTaunt"), 0);
    EXPECT_EQ(e.anim->getInteger("EnemyTaunt"), 0);
    until(asked + 0.38);
    EXPECT_TRUE(p.fighter->activeSelf() && e.fighter->activeSelf());
    EXPECT_FALSE(p.double_->activeSelf() || e.double_->activeSelf());
    EXPECT_FALSE(combo->isComboActive);
    EXPECT_EQ(combo->comboPerson, "Player") << "from the start of the scene until the first combo ends";

    // starting -> closing in.
    ASSERT_TRUE(runUntil([&] { return p.double_->activeSelf(); }, 0.1));
    EXPECT_NEAR(now() - asked, 0.4, kFrame);
    EXPECT_TRUE(combo->isComboActive);
    EXPECT_TRUE(combo->hammerAttackHappening);
    EXPECT_EQ(combo->comboPerson, side);
    EXPECT_TRUE(e.double_->activeSelf());
    EXPECT_FALSE(p.fighter->activeSelf() || e.fighter->activeSelf());
    // The double may already have taken one step in the frame that swaps it in, so its position is
    // compared with that much slack.
    EXPECT_LE(apart(*p.double_, *p.fighter), kOneFrameOfWalk) << "takes over at the fighter's pose";
    EXPECT_LE(apart(*e.double_, *e.fighter), kOneFrameOfWalk);
    EXPECT_NEAR(facing(*p.double_, *e.double_), 1.0f, kEps);
    EXPECT_NEAR(facing(*e.double_, *p.double_), 1.0f, kEps);
    EXPECT_EQ(graphOf(*attackerDouble(side).get<Animator>()), "combo_0_attacker");
    EXPECT_EQ(graphOf(*victimDouble(side).get<Animator>()), "combo_0_victim");
    EXPECT_EQ(zoom(), 2);
    EXPECT_EQ(combo->randAnimator, 0) << "the index moves at the meeting, not at the request";

    // closing in -> playing: the doubles meet within 1.
    runToMeeting();
    const double met = now();
    EXPECT_LE(apart(*p.double_, *e.double_), 1.0f);
    // The meeting is noticed in the first frame with the gap at 1 or less. Both doubles walk, so
    // the gap shrinks by at most two steps a frame and cannot be smaller than 1 minus two steps.
    EXPECT_GT(apart(*p.double_, *e.double_), 1.0f - 2.0f * kOneFrameOfWalk);
    EXPECT_EQ(combo->randAnimator, 1);
    Animator& attacker = *attackerDouble(side).get<Animator>();
    Animator& victim = *victimDouble(side).get<Animator>();
    EXPECT_TRUE(attacker.getBool("playerCombo"));
    EXPECT_TRUE(victim.getBool("enemyCombo"));
    EXPECT_EQ(combo->isPostioned, side == "Player");

    // Full speed for 0.6 s, 60 % for the next 0.6 s, then full speed again.
    const struct {
        double at;
        float speed;
    } speeds[] = {{0.55, 1.0f}, {0.65, 0.6f}, {1.15, 0.6f}, {1.25, 1.0f}};
    for (const auto& s : speeds) {
        until(met + s.at);
        EXPECT_FLOAT_EQ(attacker.speed(), s.speed) << s.at << " s after the meeting";
        EXPECT_FLOAT_EQ(victim.speed(), s.speed) << s.at << " s after the meeting";
    }
    const int taunt = attacker.getInteger("Taunt");
    EXPECT_TRUE(taunt >= 1 && taunt <= 3) << "the strike's taunt event reaches the attacker's double, got " << taunt;

    // playing -> ended: the attacker's strike raises the end.
    runToEnd();
    const double ended = now();
    EXPECT_TRUE(combo->isComboOver);
    EXPECT_FALSE(combo->isComboActive);
    EXPECT_FLOAT_EQ(combo->cameraViewValue, 47.0f);
    EXPECT_EQ(zoom(), 1);
    EXPECT_TRUE(p.fighter->activeSelf() && e.fighter->activeSelf());
    EXPECT_FALSE(p.double_->activeSelf() || e.double_->activeSelf());
    // Compared exactly, because the fighter has to come back at the very pose its double ended in.
    EXPECT_EQ(p.fighter->transform().position(), p.double_->transform().position());
    EXPECT_EQ(e.fighter->transform().position(), e.double_->transform().position());
    EXPECT_EQ(p.fighter->transform().rotation(), p.double_->transform().rotation());
    const Object& victimFighter = side == "Player" ? *e.fighter : *p.fighter;
    const Object& attackerFighter = side == "Player" ? *p.fighter : *e.fighter;
    // The victim comes back raised by 0.3. As its position also equals that of its double, checked
    // above, the double must stand at the same height.
    EXPECT_FLOAT_EQ(victimFighter.transform().position().y, 0.3f);
    EXPECT_FLOAT_EQ(attackerFighter.transform().position().y, 0.0f);

    // ended: the hammer lock opens 8 s later.
    until(ended + 7.95);
    // The lock has been closed since the swap in; the two checks enclose its opening between 7.95
    // s and 8.05 s after the end.
    EXPECT_TRUE(combo->hammerAttackHappening);
    until(ended + 8.05);
    EXPECT_FALSE(combo->hammerAttackHappening);
    EXPECT_TRUE(combo->isComboOver);
}

INSTANTIATE_TEST_SUITE_P(ComboDuel, ComboSideTest, ::testing::Values("Player", "Enemy"));

TEST_F(ComboDuelTest, DoublesTakeOverAndGiveBackInTheFixedOrderAtEachOthersPoses)
{
    auto journal = std::make_shared<std::vector<std::string>>();
    for (const Wrestler* w : {&players[0], &enemies[0]}) {
        w->fighter->add<ActivationLog>(journal);
        w->double_->add<ActivationLog>(journal);
    }
    // The doubles are parked far from the fighters, which stand at 0 and 3. A double noted at 0 or
    // 3 has therefore been moved before it was switched on, not after.
    place(*players[0].double_, {0.0f, 0.0f, -7.0f});
    place(*enemies[0].double_, {0.0f, 0.0f, 9.0f});
    frames(1);
    // Drops whatever was noted while the logs were added and the scene started.
    journal->clear();
    requestAndSwapIn("Player");
    // On each side the newcomer is switched on before the other is switched off, and the player's
    // side is finished before the opponent's begins.
    EXPECT_EQ(*journal, (std::vector<std::string>{"Player 1 Double on at 0.000000", "Player 1 Fighter off at 0.000000",
                                                  "E1 Double on at 3.000000", "E1 Fighter off at 3.000000"}));
    place(*players[0].double_, {0.0f, 0.0f, 1.0f});
    place(*enemies[0].double_, {0.0f, 0.0f, 2.0f});
    journal->clear();
    // Ends the combo directly while the doubles are still closing in; the fighters must take the
    // poses just set, 1 and 2, not the ones they left.
    combo->onAnimationComplete();
    EXPECT_EQ(*journal, (std::vector<std::string>{"Player 1 Fighter on at 1.000000", "Player 1 Double off at 1.000000",
                                                  "E1 Fighter on at 2.000000", "E1 Double off at 2.000000"}));
}

TEST_F(ComboDuelTest, TheDoublesMeetAtOneInclusive)
{
    // These graphs must not move the doubles: at 1.001 apart the combo is still expected to be
    // closing in 0.2 s later, so a single step forward would spoil the case.
    combo->comboPlayersAnimator = {ExchangeGraphs::comboAttacker(0, false)};
    combo->comboEnemiesAnimator = {ExchangeGraphs::comboVictim(0, false)};
    frames(1);
    for (float distance : {1.001f, 1.0f}) {
        SCOPED_TRACE(distance);
        place(*player().fighter, {0.0f, 0.0f, 0.0f});
        place(*enemy().fighter, {0.0f, 0.0f, distance});
        requestAndSwapIn("Player");
        advance(0.2);
        EXPECT_EQ(combo->isComboActive, distance > 1.0f);
        EXPECT_EQ(player().doubleAnim->getBool("playerCombo"), distance <= 1.0f);
        combo->onAnimationComplete(); // as the combo's end event would
    }
}

TEST_F(ComboDuelTest, GraphPairsCycleThroughEveryCombo)
{
    frames(1);
    const char* sides[] = {"Player", "Enemy", "Player", "Enemy", "Player"};
    // Both sides share one index, which moves on by one at each meeting and wraps after the third
    // pair: (2 + 1) % 3 = 0, so the fourth combo uses pair 0 again.
    const int expected[] = {0, 1, 2, 0, 1};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        requestAndSwapIn(sides[i]);
        const std::string k = std::to_string(expected[i]);
        EXPECT_EQ(graphOf(*attackerDouble(sides[i]).get<Animator>()), "combo_" + k + "_attacker");
        EXPECT_EQ(graphOf(*victimDouble(sides[i]).get<Animator>()), "combo_" + k + "_victim");
        runToMeeting();
        EXPECT_EQ(combo->randAnimator, (expected[i] + 1) % kComboPairs);
        runToEnd();
    }
}

TEST_F(ComboDuelTest, ARequestDuringTheWaitIsRefusedAndTheFirstComboRunsAlone)
{
    frames(1);
    const double asked = now();
    combo->OnComboClick("Player");
    until(asked + 0.2);
    combo->OnComboClick("Enemy");

    ASSERT_TRUE(runUntil([&] { return player().double_->activeSelf(); }, 0.3));
    EXPECT_EQ(combo->comboPerson, "Player");
    // Had the second request been accepted at 0.2 s, its own wait would have ended at 0.6 s. At
    // 0.8 s its effects would show.
    until(asked + 0.8);
    EXPECT_EQ(combo->comboPerson, "Player") << "no second start takes the doubles over";
    EXPECT_GT(apart(*player().double_, *player().fighter), 0.3f) << "the doubles close in undisturbed";
    EXPECT_EQ(graphOf(*player().doubleAnim), "combo_0_attacker");
    runToMeeting();
    EXPECT_TRUE(combo->isPostioned);
    EXPECT_EQ(combo->randAnimator, 1);
}

TEST_F(ComboDuelTest, AKnockOutDuringTheWaitKeepsTheRoundEndOnTheDoubles)
{
    frames(1);
    const double asked = now();
    combo->OnComboClick("Player");
    until(asked + 0.2);
    combo->RoundEnd("Player"); // the opponent went down while the combo waited
    // By 0.6 s the 0.4 s wait is over, so the combo has had its chance to start and has let it
    // pass.
    until(asked + 0.6);
    EXPECT_FALSE(combo->isComboActive);
    EXPECT_NE(graphOf(*player().doubleAnim), "combo_0_attacker") << "the winner keeps the round-end graph";
    EXPECT_TRUE(combo->isRoundEned);
}

TEST_F(ComboDuelTest, TheFirstCombosReleaseOpensTheLockWhileASecondComboRuns)
{
    frames(1);
    requestAndSwapIn("Player");
    runToEnd();
    const double firstEnded = now();

    // The first release is due 8 s after the first end. A request at 6.5 s swaps in at about 6.9
    // s, so the second combo is running when that release comes.
    until(firstEnded + 6.5);
    combo->OnComboClick("Enemy");
    until(firstEnded + 7.0);
    ASSERT_EQ(combo->comboPerson, "Enemy");
    EXPECT_TRUE(combo->hammerAttackHappening) << "the second combo closes the lock again";
    until(firstEnded + 8.05);
    EXPECT_EQ(combo->comboPerson, "Enemy") << "the second combo still runs";
    EXPECT_FALSE(combo->hammerAttackHappening) << "the first combo's release is not cancelled";

    runToEnd();
    const double secondEnded = now();
    // The first release has already opened the lock. Closing it again by hand makes the second
    // combo's own release, 8 s after its end, visible.
    combo->hammerAttackHappening = true; // as a hammer attack would
    until(secondEnded + 7.95);
    EXPECT_TRUE(combo->hammerAttackHappening);
    until(secondEnded + 8.05);
    EXPECT_FALSE(combo->hammerAttackHappening);
}

// The last two fields are separate because a request can be refused while the button still takes
// presses, as with low health.
struct Refusal {
    const char* name;
    std::function<void(ExchangeTest&, ComboManager&, User_Stats& player, User_Stats& enemy)> set;
    bool starts;
    bool buttonTakesPresses;
};

class ComboRefusalTest : public ComboDuelTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ComboRefusalTest, RequestsStartOnlyWhenBothCanFightOutsideTheVolumeTogether)
{
    const Refusal& c = GetParam();
    // The first frame lets the scene start before the case changes it; the one after the change
    // lets the button follow the new state.
    frames(1);
    c.set(*this, *combo, *player().stats, *enemy().stats);
    frames(1);
    EXPECT_EQ(comboButton->get<Button>()->interactable, c.buttonTakesPresses);
    EXPECT_EQ(fillButton->activeSelf(), c.buttonTakesPresses);
    for (const char* side : {"Player", "Enemy"}) {
        SCOPED_TRACE(side);
        combo->OnComboClick(side);
        advance(0.5);
        EXPECT_EQ(player().double_->activeSelf(), c.starts);
        EXPECT_EQ(player().fighter->activeSelf(), !c.starts);
        // A combo that starts occupies the doubles, so the opponent's request is tried only in the
        // cases that refuse.
        if (c.starts)
            return;
    }
}

// Health has to be above 8: exactly 8 on either side refuses, 8.01 on both starts. Being inside
// the volume refuses only when both are there, and that is also the one case here that shuts the
// button.
INSTANTIATE_TEST_SUITE_P(
    ComboRefusal, ComboRefusalTest,
    ::testing::Values(
        Refusal{"PlayerHealthExactly8", [](auto&, auto&, User_Stats& p, auto&) { p.Health = 8.0f; }, false, true},
        Refusal{"EnemyHealthExactly8", [](auto&, auto&, auto&, User_Stats& e) { e.Health = 8.0f; }, false, true},
        Refusal{"HealthJustAbove8", [](auto&, auto&, User_Stats& p, User_Stats& e) { p.Health = e.Health = 8.01f; },
                true, true},
        Refusal{"EntryCombo", [](auto&, ComboManager& cm, auto&, auto&) { cm.isEntryCombo = true; }, false, true},
        Refusal{"BothInside",
                [](auto&, ComboManager& cm, auto&, auto&) { cm.isPlayerInside = cm.isEnemyInside = true; }, false,
                false},
        Refusal{"OnlyPlayerInside", [](auto&, ComboManager& cm, auto&, auto&) { cm.isPlayerInside = true; }, true,
                true},
        Refusal{"OnlyEnemyInside", [](auto&, ComboManager& cm, auto&, auto&) { cm.isEnemyInside = true; }, true,
                true}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(ComboDuelTest, EverySecondOpponentHitRollsOnceForAnOpponentCombo)
{
    frames(1);
    // The roll of 1, which starts nothing, has to come first: the roll of 0 starts a combo and
    // takes the opponent's fighter out of the ring, which the last part of the test relies on.
    for (int roll : {1, 0}) {
        SCOPED_TRACE(roll);
        combo->enemyComboCounter = 1;
        frames(1);
        EXPECT_EQ(combo->enemyComboCounter, 1) << "no roll before the second hit";
        combo->enemyComboCounter = 2;
        nextDrawIs(roll, 0, 2);
        frames(1);
        EXPECT_EQ(combo->enemyComboCounter, 0);
        EXPECT_EQ(combo->comboRandForEnemy, roll);
        advance(0.5);
        EXPECT_EQ(enemy().double_->activeSelf(), roll == 0);
    }
    EXPECT_EQ(combo->comboPerson, "Enemy");

    // The counter filling up while the opponent's fighter is swapped out is reset without a roll.
    combo->comboRandForEnemy = 7;
    combo->enemyComboCounter = 2;
    frames(1);
    EXPECT_EQ(combo->enemyComboCounter, 0);
    EXPECT_EQ(combo->comboRandForEnemy, 7);
}

TEST_F(ComboDuelTest, TheComboButtonTakesPressesOnlyWhileThePlayerFightsAndIsNotLocked)
{
    frames(1);
    Button& button = *comboButton->get<Button>();
    EXPECT_TRUE(button.interactable && fillButton->activeSelf());
    EXPECT_TRUE(comboButton->activeSelf() && pivot->activeSelf());
    EXPECT_FALSE(attackButton->activeSelf()) << "hidden when the scene starts";

    const double locked = now();
    combo->PlayerComboButtonNonIteractive(1.5f);
    EXPECT_FALSE(button.interactable);
    EXPECT_FALSE(combo->ComboDisabler);
    // The button is shut by the call itself, but its fill image follows only on the next frame.
    frames(1);
    EXPECT_FALSE(fillButton->activeSelf());
    until(locked + 1.45);
    EXPECT_FALSE(button.interactable);
    until(locked + 1.55);
    EXPECT_TRUE(combo->ComboDisabler);
    EXPECT_TRUE(button.interactable && fillButton->activeSelf());

    requestAndSwapIn("Enemy");
    frames(1);
    EXPECT_FALSE(button.interactable) << "the player's fighter is swapped out";
    EXPECT_FALSE(fillButton->activeSelf());
    runToEnd();
    frames(1);
    EXPECT_TRUE(button.interactable);
}

TEST_F(ComboDuelTest, ZoomStepsStayWithinTheirBounds)
{
    frames(1);
    EXPECT_FLOAT_EQ(combo->cameraViewValue, 47.0f);
    // Twenty steps are more than either bound needs, so the value is held at 56 and then, on the
    // way back past 47, at 44.
    for (int i = 0; i < 20; ++i)
        combo->CameraZoomOut();
    EXPECT_FLOAT_EQ(combo->cameraViewValue, 56.0f);
    for (int i = 0; i < 20; ++i)
        combo->CameraZoomIn();
    EXPECT_FLOAT_EQ(combo->cameraViewValue, 44.0f);
}

TEST_F(ComboDuelTest, WithoutGraphPairsTheDoublesKeepTheirGraphsAndTheIndexStaysInRange)
{
    combo->comboPlayersAnimator.clear();
    combo->comboEnemiesAnimator.clear();
    // Both flags are declared because the meeting sets one on each double, whichever graph it
    // carries.
    const GraphRef leftover = AnimGraphBuilder("leftover")
                                  .boolParam("playerCombo").boolParam("enemyCombo")
                                  .state("Stand", ExchangeGraphs::still("Stand"))
                                  .build();
    player().doubleAnim->setGraph(leftover);
    enemy().doubleAnim->setGraph(leftover);
    frames(1);
    // Starting within 1 lets the doubles meet without walking, as this graph only stands still.
    place(*enemy().fighter, {0.0f, 0.0f, 0.9f});
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        requestAndSwapIn("Player");
        EXPECT_EQ(graphOf(*player().doubleAnim), "leftover");
        runToMeeting();
        // With no pairs the index must stay at 0 and must not be wrapped by the list's size, since
        // a remainder by zero is undefined. The second round shows that a repeat does not move it
        // either.
        EXPECT_EQ(combo->randAnimator, 0);
        EXPECT_TRUE(player().doubleAnim->getBool("playerCombo"));
        combo->onAnimationComplete();
    }
}

} // namespace
} // namespace tb::test
