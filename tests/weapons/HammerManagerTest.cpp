/*
 * Plays whole hammer exchanges in a simulated world and checks when each consequence follows the
 * blow. SetUp gives both doubles a HammerManager and a hammer, and beginAttack sets the flags and
 * animation graphs that start an attack. From there the clips' events drive the managers, while
 * SwingChoice stands in for the combo manager and picks the swing by distance. The timeline notes
 * when each cue set up in watch first holds, and the tests measure the cues from the impact. All
 * of them share one ComboManager, so a flag left in the wrong state changes which swing is chosen
 * or which cue fires.
 */
#include "weapons/ExchangeScene.hpp"

#include "support/WorldFixture.hpp"

#include "weapons/HammerManager.hpp"

#include <map>
#include <string>
#include <vector>

namespace tb::test {
namespace {

// The swinging double: picks the hammer up on "hammerPick", swings on "hammerAttack" 1 or 2
// (or steps back on "MoveBack" and then swings heavy), and lets go when "hammerPick" clears.
std::shared_ptr<const AnimGraph> attackerGraph(bool closeSwingHitsTwice = false)
{
    // The reaction and its effect share the moment 0.6, so the blow and its flash belong to the
    // same instant of the clip.
    AnimClipBuilder close("CloseSwing", 1.2f);
    close.event(0.6f, "ReactionOnHammerHit").event(0.6f, "SmallHitVFX");
    // A second hit event later in the same swing lets a test check that one swing cannot hurt or
    // floor the victim twice.
    if (closeSwingHitsTwice)
        close.event(0.8f, "ReactionOnHammerHit");
    return AnimGraphBuilder("hammerAttack")
        .boolParam("hammerPick")
        .intParam("hammerAttack")
        .boolParam("MoveBack")
        .state("Idle", held("HammerIdle"))
        .state("PickUp", AnimClipBuilder("PickUpHammer", 1.0f).event(0.4f, "HammerPicking").event(0.8f, "HammerPicked").build())
        .state("Hold", held("HoldHammer"))
        .state("StepBack", AnimClipBuilder("StepBack", 0.6f).rootMotion(-1.0f).build())
        .state("CloseSwing", close.build())
        .state("HeavySwing",
               AnimClipBuilder("HeavySwing", 1.5f).event(0.9f, "ReactionOnHammerHit").event(0.9f, "LargeHitVFX").build())
        .state("Hold2", held("HoldAfterSwing"))
        .transition("Idle", "PickUp").whenTrue("hammerPick")
        .transition("PickUp", "Hold").exitTime(1.0f)
        .transition("Hold", "CloseSwing").whenEquals("hammerAttack", 1)
        .transition("Hold", "HeavySwing").whenEquals("hammerAttack", 2)
        .transition("Hold", "StepBack").whenTrue("MoveBack")
        .transition("StepBack", "HeavySwing").exitTime(1.0f)
        .transition("CloseSwing", "Hold2").exitTime(1.0f)
        .transition("HeavySwing", "Hold2").exitTime(1.0f)
        .transition("Hold2", "Idle").whenFalse("hammerPick")
        .build();
}

// The victim's side of the exchange. Neither reaction ends by itself: each returns to Idle only
// when HammerReaction goes back to 0. Down can be entered only from Idle, so a floored victim must
// have its reaction reset before LowReactionDown can take effect.
std::shared_ptr<const AnimGraph> victimGraph()
{
    return AnimGraphBuilder("hammerAttackRev")
        .intParam("HammerReaction")
        .boolParam("LowReactionDown")
        .state("Idle", held("WaitForHammer"))
        .state("LowReaction", AnimClipBuilder("LowReaction", 0.5f).build())
        .state("HeavyReaction", AnimClipBuilder("HeavyReaction", 1.0f).build())
        .state("Down", held("StayDown"))
        .transition("Idle", "LowReaction").whenEquals("HammerReaction", 1)
        .transition("Idle", "HeavyReaction").whenEquals("HammerReaction", 2)
        .transition("LowReaction", "Idle").whenEquals("HammerReaction", 0)
        .transition("HeavyReaction", "Idle").whenEquals("HammerReaction", 0)
        .transition("Idle", "Down").whenTrue("LowReactionDown")
        .build();
}

// The combo manager's choice of swing once the hammer is in hand, by the doubles' distance.
class SwingChoice : public Behaviour {
public:
    // Not owned. It has to be set before the first frame, because update reads through it without
    // a check.
    ExchangeScene* cast = nullptr;

protected:
    void update() override
    {
        ComboManager& cm = cast->cm;
        // Nothing is chosen until the pick-up raises this flag. Both branches below clear it
        // again, so one pick-up leads to one swing.
        if (!cm.ishammerPicked)
            return;
        Animator& attacker = ExchangeScene::animOf(cast->doubleOf(cm.hammerPerson));
        const auto faceEachOther = [&] {
            cast->playerDouble().transform().lookAt(cast->enemyDouble().transform().position());
            cast->enemyDouble().transform().lookAt(cast->playerDouble().transform().position());
        };
        // At 1.2 apart this branch runs and the light swing, 1, is chosen. Turning the doubles
        // does not move them, so the distance read again below is still under 1.5 and the heavy
        // branch is skipped in the same frame.
        if (cast->doublesApart() < 1.5f) {
            faceEachOther();
            cm.ishammerPicked = false;
            cm.hammerAttackCount = 1;
            attacker.setInteger("hammerAttack", 1);
        }
        const float d = cast->doublesApart();
        // The bounds are strict: at exactly 1.5, or from 3.3 upwards, nothing is chosen and the
        // flag stays up for the next frame. hammerAttackGreater1 blocks a second heavy choice
        // until beginAttack clears it.
        if (d > 1.5f && d < 3.3f && !cm.hammerAttackGreater1) {
            faceEachOther();
            cm.hammerAttackCount = 2;
            cm.hammerAttackGreater1 = true;
            cm.ishammerPicked = false;
            // Doubles 2.0 apart step back first, while doubles 3.0 apart swing at once. The
            // step-back path leaves hammerAttack alone, because the graph goes from StepBack to
            // HeavySwing by itself when the clip ends.
            if (d < 2.5f) {
                attacker.setBool("MoveBack", true);
                cast->pivotAnim->setInteger("Zoom", 2);
            } else {
                attacker.setInteger("hammerAttack", 2);
            }
        }
    }
};

class HammerManagerTest : public WorldFixture {
protected:
    // Must stay declared above cm and timeline, which are references into it. The second-impact
    // test never calls standApart, so it relies on this set-up leaving the doubles less than 1.5
    // apart.
    ExchangeScene cast{scene(), 1.2f};
    ComboManager& cm = cast.cm;
    Timeline& timeline = *cast.timeline;
    Object& hammerOnGround = make("HammerOnGround");
    // Keyed by "Player" and "Enemy". The pointers are borrowed from components that live on the
    // doubles.
    std::map<std::string, HammerManager*> managers;

    void SetUp() override
    {
        hammerOnGround.transform().setPosition({0.6f, 0.0f, 0.3f});
        cm.hammerOnGround = hammerOnGround;
        cm.hammerAttack = attackerGraph();
        cm.hammerAttackRev = victimGraph();
        // Each double gets its own hammer and effect point, so the tests can tell the attacker's
        // hammer from the victim's, which has to stay hidden.
        for (const std::string side : {"Player", "Enemy"}) {
            Object& d = cast.doubleOf(side);
            auto& manager = d.add<HammerManager>();
            manager.hammer = cast.pointOn(d, "Hammer", {0.3f, 1.0f, 0.4f});
            manager.vfxPoint = cast.pointOn(d, "HammerVFXPoint", {0.0f, 1.2f, 0.7f});
            managers[side] = &manager;
        }
        make("SwingChoice").add<SwingChoice>().cast = &cast;
        frames(1);
        cast.started();
    }

    Animator& animOf(const std::string& side) { return ExchangeScene::animOf(cast.doubleOf(side)); }

    // What the combo manager does when `side` starts a hammer attack; the pivot frames the
    // exchange so that the return to the fight framing shows.
    void beginAttack(const std::string& side, const std::shared_ptr<const AnimGraph>& swinging)
    {
        cm.hammerPerson = side;
        cm.hammerButtonClick = cm.hammerAttackHappening = cm.isHammerAttackHappend = true;
        cm.hammerButtonClickByPlayer = side == "Player";
        cm.isEnemyAttacking = side == "Enemy";
        // Left set from an earlier attack, this would stop SwingChoice from ever picking the heavy
        // swing.
        cm.hammerAttackGreater1 = false;
        cm.swapIn();
        // The graph is a parameter so that a test can pass one whose close swing hits twice. It
        // goes in before hammerPick is set, since the graph is what declares that parameter.
        animOf(side).setGraph(swinging);
        animOf(ExchangeScene::otherSide(side)).setGraph(cm.hammerAttackRev);
        animOf(side).setBool("hammerPick", true);
        cast.pivotAnim->setInteger("Zoom", 2);
    }

    // The cues of the timeline from the impact, when the victim's reaction starts.
    void watch(const std::string& side)
    {
        // Most cues wait for "impact" because their conditions already hold earlier:
        // HammerReaction is 0 before the blow, for example. "free" has no such gate and relies on
        // beginAttack raising hammerAttackHappening before the next frame runs.
        const std::string victim = ExchangeScene::otherSide(side);
        timeline.cue("impact", [this, victim] { return animOf(victim).getInteger("HammerReaction") != 0; });
        timeline.cue("reaction reset",
                     [this, victim] { return timeline.seen("impact") && animOf(victim).getInteger("HammerReaction") == 0; });
        timeline.cue("zoom 1", [this] { return timeline.seen("impact") && cast.zoom() == 1; });
        timeline.cue("hammerPick off", [this, side] { return timeline.seen("impact") && !animOf(side).getBool("hammerPick"); });
        timeline.cue("down", [this, victim] { return animOf(victim).getBool("LowReactionDown"); });
        timeline.cue("busy", [this] { return timeline.seen("impact") && cm.hammerButtonClick; });
        timeline.cue("back", [this] { return timeline.seen("impact") && cast.playerFighter().activeSelf(); });
        timeline.cue("free", [this] { return !cm.hammerAttackHappening; });
    }
};

// Negative, so it cannot be mistaken for a real delay after the impact.
constexpr double kNever = -1.0;

// One row of the swing test: who attacks, from how far, and what should follow. The distance
// decides the swing through SwingChoice, so apart and heavy have to agree.
struct SwingCase {
    const char* name;
    std::string side;
    float apart;
    bool heavy;
    std::vector<std::string> attackerStates;
    std::vector<std::string> victimStates;
    // Seconds from the impact to each cue; kNever: it must not happen. Cues left out belong
    // to the combo manager's part (the close swing's "hammerPick" off).
    std::map<std::string, double> times;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const SwingCase& c, std::ostream* os) { *os << c.name; }

// The swing is chosen before the pick-up ends, so "Hold" passes within a frame.
const std::vector<std::string> kClose{"PickUp", "CloseSwing", "Hold2"};
// Unlike the close swing, which rests in Hold2 here, the heavy one returns to Idle because
// hammerPick is cleared 2.0 s after the impact.
const std::vector<std::string> kHeavy{"PickUp", "HeavySwing", "Hold2", "Idle"};
const std::vector<std::string> kStepBack{"PickUp", "StepBack", "HeavySwing", "Hold2", "Idle"};
// The second Idle is the gap between the reaction's reset at 0.1 s and the fall at 3.44 s.
const std::vector<std::string> kFloored{"Idle", "LowReaction", "Idle", "Down"};
const std::vector<std::string> kStaggered{"Idle", "HeavyReaction", "Idle"};
// The late cues form a chain: the fighters return 6 s after the fall (3.44 + 6 = 9.44), and the
// attack is over 4 s after that, at 13.44.
const std::map<std::string, double> kCloseTimes{{"reaction reset", 0.1}, {"zoom 1", 0.1}, {"down", 3.44},
                                                {"busy", 4.0},           {"back", 9.44},  {"free", 13.44}};
// The same 4 s separate the return at 5.0 from the end at 9.0. A heavy blow staggers the victim
// without flooring it, hence kNever for "down".
const std::map<std::string, double> kHeavyTimes{{"hammerPick off", 2.0}, {"reaction reset", 2.1}, {"zoom 1", 2.1},
                                                {"down", kNever},        {"busy", 4.0},           {"back", 5.0},
                                                {"free", 9.0}};

class HammerSwingTest : public HammerManagerTest, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(HammerSwingTest, RunsFromPickUpToTheFightersReturn)
{
    const SwingCase& c = GetParam();
    const std::string victim = ExchangeScene::otherSide(c.side);
    HammerManager& attacker = *managers[c.side];
    HammerManager& other = *managers[victim];
    // Both fighters look away from each other: the pick-up turns the doubles face to face.
    cast.rig.standApart(c.apart);
    cast.playerFighter().transform().setRotation(rotation::look({1.0f, 0.0f, 0.0f}));
    cast.enemyFighter().transform().setRotation(rotation::look({1.0f, 0.0f, 0.0f}));
    watch(c.side);
    beginAttack(c.side, cm.hammerAttack);

    // This stops on the frame that raises the flag, before SwingChoice clears it. The facing
    // checks below therefore see the turn made by the pick-up, not the one SwingChoice makes when
    // it chooses.
    ASSERT_TRUE(runUntil(world, [&] { return cm.ishammerPicked; }, 3.0));
    EXPECT_FALSE(hammerOnGround.activeSelf());
    EXPECT_TRUE(attacker.hammer->activeSelf());
    EXPECT_FALSE(other.hammer->activeSelf());
    EXPECT_TRUE(faces(cast.playerDouble(), cast.enemyDouble()));
    EXPECT_TRUE(faces(cast.enemyDouble(), cast.playerDouble()));

    ASSERT_TRUE(runUntil(world, [&] { return timeline.seen("impact"); }, 5.0));
    // The attack set the busy flag at its start; cleared here, its 4 s call shows.
    cm.hammerButtonClick = false;
    // The flag was still up when the impact was seen, so "busy" may already be recorded.
    // Forgetting it lets the cue catch the later call.
    timeline.forget("busy");
    // Long enough for the latest cue, "free" at 13.44 s after a close swing.
    advance(15.0);

    // Each call lands in the first frame at or after it is due; chained calls may add a frame each.
    for (const auto& [cue, after] : c.times) {
        SCOPED_TRACE(cue);
        if (after == kNever) {
            EXPECT_FALSE(timeline.seen(cue));
            continue;
        }
        // A cue due at 4.0 s passes from 3.999 s up to, but not including, three frames after 4.0
        // s.
        const double seen = timeline.between("impact", cue);
        EXPECT_GE(seen, after - 1e-3);
        EXPECT_LT(seen, after + 3 * kFrame);
    }
    EXPECT_EQ(cast.trailOf(c.side).states, c.attackerStates);
    EXPECT_EQ(cast.trailOf(victim).states, c.victimStates);

    // The damage must land on the victim's fighter, whose health outlasts the exchange. The
    // doubles keep their full 100.
    const float damage = c.heavy ? ExchangeScene::kHammerPower : 2.0f;
    EXPECT_FLOAT_EQ(cast.healthOf(victim), 100.0f - damage);
    EXPECT_FLOAT_EQ(cast.healthOf(c.side), 100.0f);
    EXPECT_FLOAT_EQ(cast.doubleHealth("Player"), 100.0f);
    EXPECT_FLOAT_EQ(cast.doubleHealth("Enemy"), 100.0f);
    Object& shown = c.heavy ? *cast.kick : *cast.combo3;
    Object& notShown = c.heavy ? *cast.combo3 : *cast.kick;
    EXPECT_TRUE(shown.activeSelf());
    // A count of exactly one also catches an effect that is started again during the exchange.
    EXPECT_EQ(shown.get<ParticleSystem>()->playCount(), 1);
    EXPECT_EQ(shown.transform().position(), attacker.vfxPoint->transform().position());
    EXPECT_FALSE(notShown.activeSelf());
    EXPECT_EQ(world.audio().timesPlayed("hammerPain"), 1u);

    // Back in the fight where the doubles stood, with the hammer gone for the rest of the scene.
    for (const std::string side : {"Player", "Enemy"}) {
        EXPECT_TRUE(cast.fighterOf(side).activeSelf());
        EXPECT_FALSE(cast.doubleOf(side).activeSelf());
        EXPECT_EQ(cast.fighterOf(side).transform().position(), cast.doubleOf(side).transform().position());
        EXPECT_FALSE(managers[side]->hammer->activeSelf());
        EXPECT_FALSE(managers[side]->isLowerReaction);
    }
    EXPECT_FALSE(hammerOnGround.activeSelf());
    EXPECT_FALSE(cm.hammerButtonClick);
    EXPECT_FALSE(cm.hammerButtonClickByPlayer);
    EXPECT_FALSE(cm.isHammerAttackHappend);
    EXPECT_FALSE(cm.isEnemyAttacking);
    EXPECT_FALSE(cm.hammerAttackHappening);
    EXPECT_EQ(cm.hammerPerson, "");
}

// Each distance falls in a different band of SwingChoice: 1.2 swings close, 2.0 steps back first
// and 3.0 swings heavy at once. The last argument turns the case's name into the test's name, so
// names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Swings, HammerSwingTest,
                         ::testing::Values(SwingCase{"PlayerClose", "Player", 1.2f, false, kClose, kFloored, kCloseTimes},
                                           SwingCase{"PlayerHeavy", "Player", 3.0f, true, kHeavy, kStaggered, kHeavyTimes},
                                           SwingCase{"PlayerStepBackHeavy", "Player", 2.0f, true, kStepBack, kStaggered,
                                                     kHeavyTimes},
                                           SwingCase{"EnemyClose", "Enemy", 1.2f, false, kClose, kFloored, kCloseTimes},
                                           SwingCase{"EnemyHeavy", "Enemy", 3.0f, true, kHeavy, kStaggered, kHeavyTimes}),
                         [](const ::testing::TestParamInfo<SwingCase>& info) { return std::string(info.param.name); });

TEST_F(HammerManagerTest, ASecondImpactOfACloseSwingFloorsTheVictimOnce)
{
    watch("Player");
    beginAttack("Player", attackerGraph(true));
    ASSERT_TRUE(runUntil(world, [&] { return timeline.seen("impact"); }, 5.0));
    HammerManager& attacker = *managers["Player"];
    ASSERT_TRUE(runUntil(world, [&] { return timeline.seen("down"); }, 4.0));
    // The fall has just happened, so a call still pending here would be a second one, queued by
    // the second impact.
    EXPECT_FALSE(attacker.isInvoking("GettingDownOnHammer"));
    // The return is due 6 s after the fall, which leaves a second to spare.
    ASSERT_TRUE(runUntil(world, [&] { return timeline.seen("back"); }, 7.0));
    EXPECT_FALSE(attacker.isInvoking("OnHammerAttackHappend"));
    // One light blow costs 2 points, so a second one that counted would leave 96.
    EXPECT_FLOAT_EQ(cast.healthOf("Enemy"), 98.0f);
}

// A knock-out with the hammer in hand lets it go, to the floor under the hand.
TEST_F(HammerManagerTest, TheRoundEndLetsGoOfTheHammer)
{
    beginAttack("Enemy", cm.hammerAttack);
    HammerManager& attacker = *managers["Enemy"];
    ASSERT_TRUE(runUntil(world, [&] { return attacker.hammer->activeSelf(); }, 3.0));
    // Copied before the round ends, since the check needs the place where the hammer was let go.
    // Only x and z are compared with it, as the hammer drops to height 0.
    const glm::vec3 hand = attacker.hammer->transform().position();
    cm.winnerPerson = "Enemy"; // what the round end stages
    frames(1);
    EXPECT_FALSE(attacker.hammer->activeSelf());
    EXPECT_TRUE(hammerOnGround.activeSelf());
    EXPECT_NEAR(hammerOnGround.transform().position().x, hand.x, 1e-4f);
    EXPECT_NEAR(hammerOnGround.transform().position().z, hand.z, 1e-4f);
    EXPECT_FLOAT_EQ(hammerOnGround.transform().position().y, 0.0f);
}

} // namespace
} // namespace tb::test
