/*
 * Plays whole object throws between two doubles and checks each stage: lifting, holding ready,
 * flight, strike and the end of the exchange. The fixture wires ground objects, hidden templates
 * and hand points into the combo manager and both sides' attack managers; a test then sets the
 * near flags with standAt, starts the throw with beginAttack and ticks the world. From there the
 * clips' events drive the code under test, so the times the tests wait follow from the event times
 * in the two graphs below. The flags must be set before the first event, which is where they
 * choose the object.
 */
#include "weapons/ExchangeScene.hpp"

#include "support/WorldFixture.hpp"

#include "fight/ChairTarget.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "weapons/ChairTableAttackManager.hpp"

#include <map>
#include <string>
#include <vector>

namespace tb::test {
namespace {

// A copy at this distance or more is still flying; once nearer, it has struck.
constexpr float kStrike = 0.4f; // metres from the aim point

// The thrower: lifts on "PickUp", takes the object up at 0.5 s and lets go at 1 s.
std::shared_ptr<const AnimGraph> throwerGraph()
{
    // Each event swaps what is visible: 0.1 s hides the ground object and shows the lifted one,
    // 0.5 s replaces that with the one held ready, and 1.0 s replaces that with a flying copy. The
    // clip runs on to 1.2 s, so the release comes before "Follow".
    return AnimGraphBuilder("chairTableAttack")
        .boolParam("PickUp")
        .state("Idle", held("StandAtObject"))
        .state("Lift",
               AnimClipBuilder("LiftAndThrow", 1.2f)
                   .event(0.1f, "OnChairPickUp")
                   .event(0.5f, "ChairPicked")
                   .event(1.0f, "InitializingObject")
                   .build())
        .state("Follow", held("FollowThrough"))
        .transition("Idle", "Lift").whenTrue("PickUp")
        .transition("Lift", "Follow").exitTime(1.0f)
        .build();
}

// The victim: reels on "IsChairHit" and ends the exchange at the end of its fall.
std::shared_ptr<const AnimGraph> victimGraph()
{
    // AnimationComplete at 0.9 s ends the exchange before the clip does at 1.0 s, so "Down" is not
    // reached in a normal throw.
    return AnimGraphBuilder("chairTableAttackRev")
        .boolParam("IsChairHit")
        .state("Idle", held("FaceThrower"))
        .state("ChairHit",
               AnimClipBuilder("ChairHit", 1.0f).event(0.3f, "WaitForFallDown2").event(0.9f, "AnimationComplete").build())
        .state("Down", held("LieDown"))
        .transition("Idle", "ChairHit").whenTrue("IsChairHit")
        .transition("ChairHit", "Down").exitTime(1.0f)
        .build();
}

// None stands for a thrower with no object near; it has no entry in the fixture's maps.
enum class Kind { Chair, Stair, Table, None };

// The result serves as the tag of the thrown copy, as part of object names ("ChairOnGround",
// "ThrownChair") and as part of test names, so changing a string here changes what the strike
// recognises.
const char* nameOf(Kind k)
{
    switch (k) {
    case Kind::Chair: return "Chair";
    case Kind::Stair: return "Stair";
    case Kind::Table: return "Table";
    case Kind::None: break;
    }
    return "None";
}

class ChairTableAttackTest : public WorldFixture {
protected:
    // Declared before cm, which is a reference into it; members are initialised in this order.
    ExchangeScene cast{scene(), 2.0f};
    ComboManager& cm = cast.cm;
    std::map<std::string, ChairTableAttackManager*> managers;
    std::map<std::string, ChairTarget*> targets;
    std::map<Kind, Object*> grounds;
    std::map<Kind, glm::vec3> groundStart;
    std::map<Kind, Object*> templates;
    Object& impact = make("ChairImpact");

    // Everything is wired before the single frame at the end, so the behaviours find their
    // references when their start steps run.
    void SetUp() override
    {
        cm.chairTableAttack = throwerGraph();
        cm.chairTableAttackRev = victimGraph();
        // Three separate places, so that a test can tell which object moved and which stayed.
        const std::map<Kind, glm::vec3> standing{
            {Kind::Chair, {1.5f, 0.0f, -0.5f}}, {Kind::Stair, {-1.5f, 0.0f, -0.5f}}, {Kind::Table, {0.0f, 0.0f, -1.5f}}};
        for (Kind k : {Kind::Chair, Kind::Stair, Kind::Table}) {
            Object& ground = make(std::string(nameOf(k)) + "OnGround");
            ground.transform().setPosition(standing.at(k));
            grounds[k] = &ground;
            groundStart[k] = standing.at(k);

            // Templates wait hidden; their copies fly without gravity, pushed by the throw.
            Object& thrown = make(std::string("Thrown") + nameOf(k));
            // The strike reads this tag from the copy to decide which ground object to put down.
            thrown.setTag(nameOf(k));
            auto& body = thrown.add<Rigidbody>();
            body.useGravity = false;
            thrown.setActive(false);
            templates[k] = &thrown;
        }
        cm.chairOnGround = *grounds[Kind::Chair];
        cm.stairOnGround = *grounds[Kind::Stair];
        cm.tableOnGround = *grounds[Kind::Table];

        // The effect plays as soon as it is enabled, so the original stays inactive and only a
        // shown copy plays.
        impact.add<ParticleSystem>().playOnEnable = true;
        impact.setActive(false);
        cast.vfx->c_Attack = impact;

        for (const std::string side : {"Player", "Enemy"}) {
            Object& d = cast.doubleOf(side);
            auto& m = d.add<ChairTableAttackManager>();
            const glm::vec3 overHead{0.0f, 1.9f, 0.2f};
            // The first set is shown while lifting and the second while held overhead. The three
            // objects of a set can share a place because one throw shows at most one of them.
            m.Chair1 = cast.pointOn(d, "Chair1", {0.0f, 1.0f, 0.4f});
            m.Stair1 = cast.pointOn(d, "Stair1", {0.0f, 1.0f, 0.4f});
            m.Table1 = cast.pointOn(d, "Table1", {0.0f, 1.0f, 0.4f});
            m.Chair2 = cast.pointOn(d, "Chair2", overHead);
            m.Stair2 = cast.pointOn(d, "Stair2", overHead);
            m.Table2 = cast.pointOn(d, "Table2", overHead);
            // Both sides throw copies of the same three templates, so a change to a template
            // affects either thrower.
            m.throwingObjChair = *templates[Kind::Chair];
            m.throwingObjStair = *templates[Kind::Stair];
            m.throwingObjTable = *templates[Kind::Table];
            managers[side] = &m;

            auto& t = d.add<ChairTarget>();
            t.chairTarget = cast.pointOn(d, "ChairTarget", {0.0f, 1.2f, 0.0f});
            t.cameraTarget = cast.pointOn(d, "CameraTarget", {0.0f, 1.6f, 0.0f});
            targets[side] = &t;
        }
        frames(1);
        cast.started();
    }

    Animator& animOf(const std::string& side) { return ExchangeScene::animOf(cast.doubleOf(side)); }

    Object& liftedOf(const std::string& side, Kind k)
    {
        ChairTableAttackManager& m = *managers[side];
        // Any kind other than chair or stair gives the table, None included, so callers pass only
        // the three real kinds.
        return k == Kind::Chair ? *m.Chair1 : k == Kind::Stair ? *m.Stair1 : *m.Table1;
    }
    Object& readyOf(const std::string& side, Kind k)
    {
        ChairTableAttackManager& m = *managers[side];
        return k == Kind::Chair ? *m.Chair2 : k == Kind::Stair ? *m.Stair2 : *m.Table2;
    }

    // The side's near flags, chair, stair, table, as the combo manager keeps them.
    void standAt(const std::string& side, bool chair, bool stair, bool table)
    {
        // Any side but "Player" counts as the enemy.
        if (side == "Player") {
            cm.isChairNear = chair;
            cm.isStairNear = stair;
            cm.isTableNear = table;
        } else {
            cm.isChairNear_Enemy = chair;
            cm.isStairNear_Enemy = stair;
            cm.isTableNear_Enemy = table;
        }
    }

    // What the combo manager does when `side` starts an object attack.
    void beginAttack(const std::string& side)
    {
        // The doubles are swapped in before they get their graphs, and the thrower's graph is set
        // before "PickUp", because that parameter belongs to the graph. The victim's graph is in
        // place from the start, ready for the hit.
        const std::string victim = ExchangeScene::otherSide(side);
        cm.chairTablePerson = side;
        cm.chairAttackPressed = cm.isChairButtonPressed = true;
        cm.swapIn();
        animOf(victim).setGraph(cm.chairTableAttackRev);
        animOf(side).setGraph(cm.chairTableAttack);
        cast.doubleOf(side).transform().lookAt(cast.doubleOf(victim).transform().position());
        animOf(side).setBool("PickUp", true);
        cast.pivotAnim->setInteger("Zoom", 2);
    }

    // The flight, frame by frame, sampled after each frame's per-frame steps: the copy's
    // distance to the aim point and the push it was given for the next fixed step. Each frame
    // holds exactly one fixed step of game time, so every push is one frame's.
    struct Sample {
        // All three are values, not references, because the copy may be gone by the time they are
        // compared.
        float distance;
        glm::vec3 push;
        glm::vec3 forward;
    };
    std::vector<Sample> fly(ChairTableAttackManager& thrower, const Object& aim)
    {
        // Dividing by the time scale gives one fixed step of game time: at scale 0.5 a frame lasts
        // two steps of real time. The scale is read once and must not be zero; the strike may
        // reset it, but the loop ends there anyway.
        const double frame = Time::kFixedStep / world.time().timeScale();
        std::vector<Sample> samples;
        // The strike clears gm, which ends the loop. The limit of 300 frames stops a copy that
        // never strikes, and the caller then sees gm still set.
        for (int i = 0; i < 300 && thrower.gm; ++i) {
            const Object& copy = *thrower.gm;
            // Sampled before the tick, because the tick may remove the copy.
            samples.push_back({glm::distance(copy.transform().position(), aim.transform().position()),
                               copy.get<Rigidbody>()->pendingForce(), copy.transform().forward()});
            frames(1, frame);
        }
        return samples;
    }
};

struct ThrowCase {
    std::string side;
    Kind kind;
};

// GoogleTest finds this by argument type and uses it to describe a failing case.
void PrintTo(const ThrowCase& c, std::ostream* os) { *os << c.side << " " << nameOf(c.kind); }

// The fixture already derives from ::testing::Test, so only the parameter interface is added.
class ThrowTest : public ChairTableAttackTest, public ::testing::WithParamInterface<ThrowCase> {};

// Follows one throw from lift to the end of the exchange, for each side and each object. The
// stages are awaited by their visible result rather than by a fixed time, so a late or skipped
// stage fails at its own assertion.
TEST_P(ThrowTest, ObjectGoesUpFliesIntoTheVictimAndStaysWhereItStruck)
{
    const std::string side = GetParam().side;
    const Kind kind = GetParam().kind;
    const std::string victim = ExchangeScene::otherSide(side);
    ChairTableAttackManager& thrower = *managers[side];
    // This point hangs on the victim's double, which is the body in the ring during the exchange.
    const Object& aim = *targets[victim]->chairTarget;
    standAt(side, kind == Kind::Chair, kind == Kind::Stair, kind == Kind::Table);
    beginAttack(side);

    ASSERT_TRUE(runUntil(world, [&] { return liftedOf(side, kind).activeSelf(); }, 1.0));
    EXPECT_FALSE(grounds[kind]->activeSelf());
    ASSERT_TRUE(runUntil(world, [&] { return readyOf(side, kind).activeSelf(); }, 1.0));
    EXPECT_FALSE(liftedOf(side, kind).activeSelf());

    ASSERT_TRUE(runUntil(world, [&] { return thrower.isChairMoving; }, 1.0));
    EXPECT_FALSE(readyOf(side, kind).activeSelf());
    ASSERT_TRUE(thrower.gm);
    EXPECT_EQ(thrower.gm->tag(), nameOf(kind));
    EXPECT_TRUE(thrower.gm->activeSelf());
    // The copy starts exactly at the overhead object, since no push has moved it yet in the frame
    // that created it.
    EXPECT_EQ(thrower.gm->transform().position(), readyOf(side, kind).transform().position());
    EXPECT_TRUE(faces(cast.doubleOf(side), cast.doubleOf(victim)));
    // A slow-motion moment of the throw ends at the strike.
    world.time().setTimeScale(0.5f);

    const std::vector<Sample> flight = fly(thrower, aim);
    ASSERT_FALSE(thrower.gm) << "the copy never struck";
    // The distances are compared from the third sample on, so fewer than three would leave that
    // check without effect.
    ASSERT_GT(flight.size(), 2u);
    for (std::size_t i = 0; i < flight.size(); ++i) {
        SCOPED_TRACE(i);
        // A copy nearer than this would have struck in that same frame and left no sample.
        EXPECT_GE(flight[i].distance, kStrike);
        if (i > 0) {
            // The push is 35 along the copy's own forward: facing +z it must be (0, 0, 35). The
            // first sample is left out because it belongs to the frame in which the copy appeared.
            EXPECT_NEAR(glm::length(flight[i].push - 35.0f * flight[i].forward), 0.0f, 1e-3f);
        }
        // The copy appears after its frame's fixed step: the first push moves it a frame later.
        if (i > 1) {
            EXPECT_LT(flight[i].distance, flight[i - 1].distance);
        }
    }
    EXPECT_FALSE(thrower.isChairMoving);
    // The scale was set to 0.5 above, so 1 here shows that the strike itself restored it.
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);

    // The ground object is moved to the place of the strike and shown again; the flying copy is
    // gone.
    Object& landed = *grounds[kind];
    EXPECT_TRUE(landed.activeSelf());
    EXPECT_LT(glm::distance(landed.transform().position(), aim.transform().position()), kStrike);
    for (Kind other : {Kind::Chair, Kind::Stair, Kind::Table})
        if (other != kind) {
            EXPECT_EQ(grounds[other]->transform().position(), groundStart[other]) << nameOf(other);
        }
    // The effect is a copy with the template's name, so finding that name must give an object
    // other than the hidden original.
    const Ref<Object> shown = scene().find("ChairImpact");
    ASSERT_TRUE(shown);
    EXPECT_NE(shown.get(), &impact);
    EXPECT_EQ(shown->transform().position(), aim.transform().position());

    // The damage goes to the victim's fighter, although the double took the blow; both doubles
    // keep full health.
    EXPECT_FLOAT_EQ(cast.healthOf(victim), 100.0f - ExchangeScene::kChairPower);
    EXPECT_FLOAT_EQ(cast.healthOf(side), 100.0f);
    EXPECT_FLOAT_EQ(cast.doubleHealth("Player"), 100.0f);
    EXPECT_FLOAT_EQ(cast.doubleHealth("Enemy"), 100.0f);

    // The victim's fall ends the exchange; the object stays where it struck.
    const glm::vec3 whereItStruck = landed.transform().position();
    // The player's fighter coming back marks the end of the exchange, whichever side threw.
    ASSERT_TRUE(runUntil(world, [&] { return cast.playerFighter().activeSelf(); }, 2.0));
    // The thrower has no "Idle" entry because "PickUp" is already set when its graph first runs.
    // The victim waits in "Idle", and its list stops at "ChairHit" because the exchange ends at
    // 0.9 s of that clip.
    EXPECT_EQ(cast.trailOf(side).states, (std::vector<std::string>{"Lift", "Follow"}));
    EXPECT_EQ(cast.trailOf(victim).states, (std::vector<std::string>{"Idle", "ChairHit"}));
    EXPECT_TRUE(cast.enemyFighter().activeSelf());
    EXPECT_FALSE(cast.doubleOf(side).activeSelf());
    EXPECT_EQ(cm.chairTablePerson, "");
    EXPECT_EQ(landed.transform().position(), whereItStruck);
    for (Kind k : {Kind::Chair, Kind::Stair, Kind::Table})
        EXPECT_TRUE(grounds[k]->activeSelf()) << nameOf(k);
}

INSTANTIATE_TEST_SUITE_P(EachSideEachObject, ThrowTest,
                         ::testing::Values(ThrowCase{"Player", Kind::Chair}, ThrowCase{"Player", Kind::Stair},
                                           ThrowCase{"Player", Kind::Table}, ThrowCase{"Enemy", Kind::Chair},
                                           ThrowCase{"Enemy", Kind::Stair}, ThrowCase{"Enemy", Kind::Table}),
                         [](const ::testing::TestParamInfo<ThrowCase>& info) {
                             // Gives names such as "PlayerChair"; GoogleTest needs them unique and
                             // without spaces.
                             return info.param.side + nameOf(info.param.kind);
                         });

// A knock-out while the object is in the hands (lifted or held up to throw) lets it go: the
// winner does not celebrate holding it, and it lies on the floor under the hand.
TEST_F(ChairTableAttackTest, TheRoundEndLetsGoOfAHeldObject)
{
    // Both passes run in one world, so the second starts with the chair where the first left it.
    for (const bool heldUp : {false, true}) {
        SCOPED_TRACE(heldUp ? "held up to throw" : "lifted");
        standAt("Player", true, false, false);
        beginAttack("Player");
        Object& held = heldUp ? readyOf("Player", Kind::Chair) : liftedOf("Player", Kind::Chair);
        ASSERT_TRUE(runUntil(world, [&] { return held.activeSelf(); }, 1.0));
        EXPECT_FALSE(grounds[Kind::Chair]->activeSelf());
        // Copied now, as the place to compare with once the object has been let go.
        const glm::vec3 hand = held.transform().position();

        cm.winnerPerson = "Player"; // what the round end stages
        frames(1);
        EXPECT_FALSE(held.activeSelf());
        EXPECT_FALSE(liftedOf("Player", Kind::Chair).activeSelf());
        EXPECT_FALSE(readyOf("Player", Kind::Chair).activeSelf());
        const Object& lying = *grounds[Kind::Chair];
        EXPECT_TRUE(lying.activeSelf());
        EXPECT_NEAR(lying.transform().position().x, hand.x, 1e-4f);
        EXPECT_NEAR(lying.transform().position().z, hand.z, 1e-4f);
        // Only x and z come from the hand; the height is the one at which the chair stood at the
        // start.
        EXPECT_FLOAT_EQ(lying.transform().position().y, groundStart[Kind::Chair].y) << "on the floor";
        // Left set, it would make the second pass let go of the chair at once.
        cm.winnerPerson.clear();
    }
}

// One combination of near flags with the object it must lead to; name becomes the test's name.
struct ChoiceCase {
    const char* name;
    std::string side;
    bool chair, stair, table;
    bool victimAtChair; // the victim's own flag must not count
    Kind expected;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ObjectChoiceTest : public ChairTableAttackTest, public ::testing::WithParamInterface<ChoiceCase> {};

// With several objects near, chair wins over stair and stair over table. The three waits add up to
// 0.3, 0.7 and 1.05 s, each falling just after one event of the thrower's clip and before the
// next.
TEST_P(ObjectChoiceTest, ChairBeforeStairBeforeTable)
{
    const ChoiceCase& c = GetParam();
    const std::string victim = ExchangeScene::otherSide(c.side);
    standAt(c.side, c.chair, c.stair, c.table);
    standAt(victim, c.victimAtChair, false, false);
    beginAttack(c.side);
    // Turned away after the start: the lift turns the thrower back whatever it holds.
    cast.doubleOf(c.side).transform().setRotation(rotation::look({1.0f, 0.0f, 0.0f}));

    advance(0.3);
    for (Kind k : {Kind::Chair, Kind::Stair, Kind::Table}) {
        SCOPED_TRACE(nameOf(k));
        // With None expected, nothing is lifted and all three ground objects stay visible.
        EXPECT_EQ(liftedOf(c.side, k).activeSelf(), k == c.expected);
        EXPECT_EQ(grounds[k]->activeSelf(), k != c.expected);
        EXPECT_FALSE(liftedOf(victim, k).activeSelf());
    }
    // Still turned away at 0.3 s: the turn towards the victim belongs to the event at 0.5 s, so
    // the same check passes after the next wait.
    EXPECT_FALSE(faces(cast.doubleOf(c.side), cast.doubleOf(victim)));

    advance(0.4);
    EXPECT_TRUE(faces(cast.doubleOf(c.side), cast.doubleOf(victim)));
    for (Kind k : {Kind::Chair, Kind::Stair, Kind::Table})
        EXPECT_EQ(readyOf(c.side, k).activeSelf(), k == c.expected) << nameOf(k);

    advance(0.35);
    ChairTableAttackManager& thrower = *managers[c.side];
    // At 1.05 s a copy has just been released and is still in the air. Without an object the event
    // must create none and leave the flag unset.
    EXPECT_EQ(thrower.isChairMoving, c.expected != Kind::None);
    EXPECT_EQ(static_cast<bool>(thrower.gm), c.expected != Kind::None);
    if (thrower.gm) {
        EXPECT_EQ(thrower.gm->tag(), nameOf(c.expected));
    }
}

// The last two table and chair cases check that the victim's flag neither replaces the thrower's
// own choice nor supplies an object when the thrower has none.
INSTANTIATE_TEST_SUITE_P(
    NearFlags, ObjectChoiceTest,
    ::testing::Values(ChoiceCase{"PlayerAtChairAndStair", "Player", true, true, false, false, Kind::Chair},
                      ChoiceCase{"PlayerAtAllThree", "Player", true, true, true, false, Kind::Chair},
                      ChoiceCase{"PlayerAtStairAndTable", "Player", false, true, true, false, Kind::Stair},
                      ChoiceCase{"EnemyAtTableVictimAtChair", "Enemy", false, false, true, true, Kind::Table},
                      ChoiceCase{"EnemyAtStairAndTable", "Enemy", false, true, true, false, Kind::Stair},
                      ChoiceCase{"PlayerAtNothingVictimAtChair", "Player", false, false, false, true, Kind::None}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST_F(ChairTableAttackTest, ACopyWithAnUnknownTagIsRemovedAtTheStrikeAndMovesNothing)
{
    // Changed on the template before the throw, so that the copy is made with it.
    templates[Kind::Chair]->setTag("Prop");
    standAt("Player", true, false, false);
    beginAttack("Player");
    ChairTableAttackManager& thrower = *managers["Player"];
    ASSERT_TRUE(runUntil(world, [&] { return thrower.isChairMoving; }, 1.5));
    fly(thrower, *targets["Enemy"]->chairTarget);

    EXPECT_FALSE(thrower.gm);
    // The hidden template has this name too, so the check relies on find passing over inactive
    // objects.
    EXPECT_FALSE(scene().find("ThrownChair"));
    for (Kind k : {Kind::Chair, Kind::Stair, Kind::Table})
        EXPECT_EQ(grounds[k]->transform().position(), groundStart[k]) << nameOf(k);
    // No ground object matched the tag, so the chair hidden at the lift is not brought back.
    EXPECT_FALSE(grounds[Kind::Chair]->activeSelf());
    // The tag only decides what is put down; the damage and the victim's reaction happen all the
    // same.
    EXPECT_FLOAT_EQ(cast.healthOf("Enemy"), 100.0f - ExchangeScene::kChairPower);
    EXPECT_TRUE(animOf("Enemy").getBool("IsChairHit"));
}

TEST_F(ChairTableAttackTest, ACopyThatNeverComesCloseKeepsFlyingAndHurtsNobody)
{
    // The aim point sits far above the victim, out of the copy's reach in the time given.
    targets["Enemy"]->chairTarget->transform().setLocalPosition({0.0f, 40.0f, 0.0f});
    standAt("Player", true, false, false);
    beginAttack("Player");
    ChairTableAttackManager& thrower = *managers["Player"];
    ASSERT_TRUE(runUntil(world, [&] { return thrower.isChairMoving; }, 1.5));
    // The release comes at about 1 s of the clip, so this leaves roughly a second of flight
    // towards a point 40 m up.
    advance(1.0);

    EXPECT_TRUE(thrower.isChairMoving);
    ASSERT_TRUE(thrower.gm);
    EXPECT_FALSE(grounds[Kind::Chair]->activeSelf());
    EXPECT_FLOAT_EQ(cast.healthOf("Enemy"), 100.0f);
    // Damage, reaction and effect all wait for the copy to come close; time alone must not trigger
    // them.
    EXPECT_FALSE(animOf("Enemy").getBool("IsChairHit"));
    EXPECT_FALSE(scene().find("ChairImpact"));
}

} // namespace
} // namespace tb::test
