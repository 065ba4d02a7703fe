#include "weapons/ExchangeScene.hpp"

#include "support/WorldFixture.hpp"

#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "weapons/Entery.hpp"

#include <string>
#include <vector>

namespace tb::test {
namespace {

constexpr float kWalkSpeed = 1.5f; // metres per second ahead
constexpr float kDrift = 0.5f;     // metres per second to the right: unsteered, the walker misses
constexpr float kTick = 0.1f;      // seconds between the walk's steering ticks

// The walker's graph: walks (drifting to its right) while "IsEnter" holds.
std::shared_ptr<const AnimGraph> walkerGraph()
{
    return AnimGraphBuilder("entryRev")
        .boolParam("IsEnter")
        .state("Stand", held("StandAtEntry"))
        .state("Walk", AnimClipBuilder("WalkIn", 1.0f).loop().rootMotion(kWalkSpeed, kDrift).build())
        .transition("Stand", "Walk").whenTrue("IsEnter")
        .transition("Walk", "Stand").whenFalse("IsEnter")
        .build();
}

std::shared_ptr<const AnimGraph> waiterGraph()
{
    return AnimGraphBuilder("entry").boolParam("IsEnter").state("Wait", held("WaitInRing")).build();
}

class EntryWalkTest : public WorldFixture {
protected:
    ExchangeScene cast{scene(), 6.0f};
    ComboManager& cm = cast.cm;
    Object& entryPoint = make("RingEntry");
    Entery& entery = entryPoint.add<Entery>();
    Object& target = make("EntryTarget");

    void SetUp() override
    {
        entery.target = target;
        cm.entry = waiterGraph();
        cm.entryRev = walkerGraph();
        frames(1);
        cm.isEntryCombo = true;
        cm.hammerAttackHappening = true;
        cast.pivotAnim->setInteger("Zoom", 1);
    }

    void walk(const std::string& walker)
    {
        if (walker == "Enemy")
            entery.EntryForPlayer();
        else
            entery.EntryForEnemy();
    }
};

struct WalkCase {
    std::string walker; // "Enemy": EntryForPlayer, "Player": EntryForEnemy
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.walker << " walks"; }

class EntryWalkSideTest : public EntryWalkTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(EntryWalkSideTest, WalkerSteersToTheTargetAndTheWalkEndsBelow1_2)
{
    const std::string walker = GetParam().walker;
    const std::string waiter = ExchangeScene::otherSide(walker);
    Object& walking = cast.doubleOf(walker);
    // The ring spot lies 1 m beyond the waiting wrestler: the walker is steered only while the
    // waiter has not reached it, and meets the waiter on the way. Both start looking away.
    const glm::vec3 waiting = cast.fighterOf(waiter).transform().position();
    const glm::vec3 from = cast.fighterOf(walker).transform().position();
    target.transform().setPosition(waiting + glm::normalize(waiting - from));
    cast.playerFighter().transform().setRotation(rotation::look({1.0f, 0.0f, 0.0f}));
    cast.enemyFighter().transform().setRotation(rotation::look({-1.0f, 0.0f, 0.0f}));
    walk(walker);

    EXPECT_TRUE(cast.playerDouble().activeSelf());
    EXPECT_TRUE(cast.enemyDouble().activeSelf());
    EXPECT_FALSE(cast.playerFighter().activeSelf());
    EXPECT_FALSE(cast.enemyFighter().activeSelf());
    EXPECT_EQ(ExchangeScene::animOf(walking).graph(), cm.entryRev);
    EXPECT_EQ(ExchangeScene::animOf(cast.doubleOf(waiter)).graph(), cm.entry);
    EXPECT_TRUE(faces(walking, target));
    EXPECT_TRUE(ExchangeScene::animOf(walking).getBool("IsEnter"));
    EXPECT_FALSE(ExchangeScene::animOf(cast.doubleOf(waiter)).getBool("IsEnter"));
    EXPECT_EQ(cast.zoom(), 2);
    EXPECT_EQ(walker == "Enemy" ? entery.playerCenterTarget : entery.enemyCenterTarget, false);
    EXPECT_TRUE(entery.isInvoking("TargetFinder"));

    float apartBefore = cast.doublesApart();
    const bool ended = runUntil(world, [&] {
            if (cast.playerFighter().activeSelf())
                return true;
            apartBefore = cast.doublesApart();
            return false;
        },
        10.0);
    ASSERT_TRUE(ended);
    const float apart = cast.doublesApart();
    EXPECT_LT(apart, 1.2f);
    // Ticks come every 0.1 s: the walk ends at the first one below 1.2, not earlier.
    EXPECT_GT(apart, 1.2f - 1.1f * std::hypot(kWalkSpeed, kDrift) * kTick);
    EXPECT_GE(apartBefore, apart);
    EXPECT_EQ(cast.trailOf(walker).states, (std::vector<std::string>{"Walk"}));

    for (const std::string side : {"Player", "Enemy"}) {
        EXPECT_TRUE(cast.fighterOf(side).activeSelf());
        EXPECT_FALSE(cast.doubleOf(side).activeSelf());
        EXPECT_EQ(cast.fighterOf(side).transform().position(), cast.doubleOf(side).transform().position());
    }
    // Back in their places the fighters turn to face each other; the ending tick still steers
    // the walker's double, after the fighters took their places.
    EXPECT_TRUE(faces(cast.fighterOf(waiter), cast.fighterOf(walker)));
    EXPECT_TRUE(faces(cast.fighterOf(walker), cast.fighterOf(waiter)));
    EXPECT_TRUE(faces(walking, target));
    EXPECT_EQ(cast.zoom(), 1);
    EXPECT_FALSE(cm.isEntryCombo);
    EXPECT_FALSE(entery.isInvoking("TargetFinder"));

    const double endedAt = world.time().time();
    EXPECT_TRUE(cm.hammerAttackHappening);
    ASSERT_TRUE(runUntil(world, [&] { return !cm.hammerAttackHappening; }, 5.0));
    EXPECT_NEAR(world.time().time() - endedAt, 4.0, kFrame + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(BothSides, EntryWalkSideTest, ::testing::Values(WalkCase{"Enemy"}, WalkCase{"Player"}),
                         [](const ::testing::TestParamInfo<WalkCase>& info) { return info.param.walker + "Walks"; });

TEST_F(EntryWalkTest, WalkerThatArrivesAwayFromTheOtherDoubleNeverEndsTheWalk)
{
    // A first walk, the player's double to a spot beyond the opponent, leaves the opponent's
    // flag down: nothing in it brings the opponent's double to the spot.
    target.transform().setPosition({0.0f, 0.0f, 7.0f});
    walk("Player");
    ASSERT_TRUE(runUntil(world, [&] { return cast.playerFighter().activeSelf(); }, 10.0));
    EXPECT_FALSE(entery.enemyCenterTarget);
    EXPECT_TRUE(entery.playerCenterTarget);

    // The second walk's spot is far from the waiting double, which the leftover flag turns
    // toward the spot too, until the walker arrives there.
    cast.rig.standApart(6.0f);
    target.transform().setPosition({3.0f, 0.0f, 4.0f});
    cm.isEntryCombo = true;
    walk("Enemy");
    cast.enemyTrail->states.clear();
    cast.playerDouble().transform().setRotation(rotation::look({-1.0f, 0.0f, 0.0f}));
    frames(2);
    EXPECT_TRUE(faces(cast.playerDouble(), target));
    advance(15.0);

    Object& walking = cast.enemyDouble();
    const float fromSpot = glm::distance(walking.transform().position(), target.transform().position());
    EXPECT_LT(fromSpot, 0.8f);
    EXPECT_GT(fromSpot, 0.8f - 1.1f * kWalkSpeed * kTick);
    EXPECT_GT(cast.doublesApart(), 1.2f);
    EXPECT_EQ(cast.trailOf("Enemy").states, (std::vector<std::string>{"Walk", "Stand"}));
    EXPECT_TRUE(entery.isInvoking("TargetFinder"));
    EXPECT_TRUE(walking.activeSelf());
    EXPECT_FALSE(cast.enemyFighter().activeSelf());
    EXPECT_FALSE(cast.playerFighter().activeSelf());
    EXPECT_EQ(cast.zoom(), 2);
    EXPECT_TRUE(cm.isEntryCombo);
    EXPECT_TRUE(entery.enemyCenterTarget);
    EXPECT_FALSE(entery.playerCenterTarget);
}

// An entry point on its own: a solid block with the mark inside the ring as its first child.
class EntryPointTest : public WorldFixture {
protected:
    Object& entryPoint = make("RingEntry");
    Object& mark = make("InsideTheRing", &entryPoint);

    void SetUp() override
    {
        entryPoint.transform().setPosition({5.0f, 1.0f, 0.0f});
        entryPoint.add<Collider>().asBox({0.5f, 1.0f, 1.0f});
        entryPoint.add<Entery>();
        mark.transform().setLocalPosition({-2.0f, -1.0f, 0.5f});
        mark.transform().setLocalRotation(rotation::look({-1.0f, 0.0f, 0.0f}));
    }

    // A body walking at the entry point from the ring side.
    Object& walker(const std::string& tag)
    {
        Object& o = make("Walker");
        o.setTag(tag);
        o.transform().setPosition({2.0f, 1.0f, 0.0f});
        o.add<Collider>().asCapsule(0.3f, 1.8f);
        auto& body = o.add<Rigidbody>();
        body.useGravity = false;
        body.velocity = {2.0f, 0.0f, 0.0f};
        return o;
    }
};

TEST_F(EntryPointTest, OnlyFightersArePutAtTheMark)
{
    struct Case {
        std::string tag;
        bool moved;
    };
    for (const Case& c : std::vector<Case>{{"Player", true}, {"Enemy", true}, {"Referee", false}, {"Untagged", false}}) {
        SCOPED_TRACE(c.tag);
        Object& o = walker(c.tag);
        // Still moving after it was put there, so it is caught in the frame it arrives.
        const bool arrived = [&] {
            for (int i = 0; i < 120; ++i) {
                frames(1);
                if (glm::distance(o.transform().position(), mark.transform().position()) < 0.1f)
                    return true;
            }
            return false;
        }();
        EXPECT_EQ(arrived, c.moved);
        if (c.moved) {
            EXPECT_EQ(o.transform().rotation(), mark.transform().rotation());
        } else {
            EXPECT_LT(o.transform().position().x, 4.5f - 0.3f + 0.01f);
            EXPECT_GT(o.transform().position().x, 3.5f);
            EXPECT_EQ(o.transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        o.destroy();
        frames(1);
    }
}

} // namespace
} // namespace tb::test
