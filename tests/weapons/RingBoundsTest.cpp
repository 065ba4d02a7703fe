#include "support/WorldFixture.hpp"

#include "combo/ComboManager.hpp"
#include "fight/User_Stats.hpp"
#include "platform/anim/AnimClipBuilder.hpp"
#include "platform/anim/AnimGraphBuilder.hpp"
#include "platform/anim/Animator.hpp"
#include "state/LevelManager.hpp"
#include "weapons/RingBounds.hpp"

namespace tb::test {
namespace {

class RingBoundsTest : public WorldFixture {
protected:
    Object& player = make("p0");
    Object& enemy = make("e0");
    Object& waiting = make("p1");

    void SetUp() override
    {
        LevelManager::level_Manager.reset();
        LevelManager& roster = make("Roster").add<LevelManager>();
        roster.playerSelector = {Ref<Object>(make("sel0")), Ref<Object>(make("sel1"))};
        roster.players = {Ref<Object>(player), Ref<Object>(waiting)};
        roster.enemySelector = {Ref<Object>(make("E1"))};
        roster.enemy = {Ref<Object>(enemy)};
        Object& ring = make("Ring");
        ring.transform().setPosition({10.0f, 0.3f, 0.0f});
        RingBounds& bounds = ring.add<RingBounds>();
        bounds.centre = Ref<Object>(ring);
        bounds.halfSize = 2.0f;
        frames(1);
    }
};

TEST_F(RingBoundsTest, FightersInPlayStopAtTheRopes)
{
    struct Case {
        glm::vec3 at;
        glm::vec3 kept;
    };
    const Case cases[] = {
        {{11.0f, 0.3f, 1.0f}, {11.0f, 0.3f, 1.0f}},   // inside: left alone
        {{15.0f, 0.3f, 0.5f}, {12.0f, 0.3f, 0.5f}},   // past the east ropes
        {{7.0f, 1.0f, -9.0f}, {8.0f, 1.0f, -2.0f}},   // past a corner, height kept
    };
    for (const Case& c : cases) {
        player.transform().setPosition(c.at);
        enemy.transform().setPosition(c.at);
        frames(1);
        EXPECT_EQ(player.transform().position(), c.kept);
        EXPECT_EQ(enemy.transform().position(), c.kept);
    }
}

TEST_F(RingBoundsTest, WrestlersNotInPlayAreLeftWhereTheyStand)
{
    waiting.setActive(true);
    waiting.transform().setPosition({30.0f, 0.0f, 30.0f});
    frames(1);
    EXPECT_EQ(waiting.transform().position(), glm::vec3(30.0f, 0.0f, 30.0f));
}

// A fighter falling into the ropes goes out under them only when an entry point can walk it
// back in; with none, the ropes hold it like any other fighter.
TEST_F(RingBoundsTest, AFallIntoTheRopesWithNoWayBackInIsHeldAtThem)
{
    ComboManager::cm_Instance.reset();
    make("Combo").add<ComboManager>();
    for (Object* f : {&player, &enemy}) {
        f->add<Animator>().setGraph(AnimGraphBuilder("falling").state("Fall", AnimClipBuilder("Fall", 1.0f).loop().build()).build());
        f->add<User_Stats>().setEnabled(false); // a plain record: only its health is read
    }
    frames(1);
    player.transform().setPosition({13.0f, 0.3f, 0.0f});
    enemy.transform().setPosition({11.0f, 0.3f, 0.0f});
    frames(2);
    EXPECT_EQ(player.transform().position(), glm::vec3(12.0f, 0.3f, 0.0f));
    EXPECT_TRUE(player.activeSelf());
    EXPECT_FALSE(ComboManager::cm_Instance->isEntryCombo);
}

} // namespace
} // namespace tb::test
