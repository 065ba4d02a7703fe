/*
 * Checks that a Ref goes empty once its target is gone, through removal at the end of a frame or a
 * scene unload, and that a reused slot does not bring it back. Announcer supplies a static Ref,
 * filled from awake, to show who holds a singleton slot and when it frees.
 */
#include "support/Probe.hpp"
#include "support/WorldFixture.hpp"

namespace tb::test {
namespace {

// A behaviour that takes a static slot the way the game's singletons do.
class Announcer : public Behaviour {
public:
    static inline Ref<Announcer> instance;

protected:
    void awake() override { claimSingleton(instance, *this); }
};

class RefTest : public WorldFixture {
protected:
    // The static slot outlives a test's world, so it is emptied first; a holder left by an earlier
    // test cannot then decide the next one.
    void SetUp() override { Announcer::instance.reset(); }
};

TEST_F(RefTest, EmptyWhenUnsetAndOnceTheTargetIsRemoved)
{
    Ref<Object> unset;
    EXPECT_FALSE(unset);
    Object& o = make("o");
    Probe& p = o.add<Probe>();
    Ref<Object> objectRef(o);
    Ref<Probe> probeRef(p);
    // Widening from Ref<Probe> keeps the same target, so all three refs must empty together.
    Ref<Behaviour> base(probeRef);
    EXPECT_EQ(base.get(), &p);
    o.destroy();
    EXPECT_TRUE(objectRef) << "a removal waits for the end of the frame";
    frames(1);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(base);
}

TEST_F(RefTest, ARecycledSlotDoesNotRevive)
{
    Ref<Object> old(make("old"));
    old->destroy();
    frames(1);
    Object& fresh = make("fresh"); // may reuse the freed slot
    EXPECT_FALSE(old);
    EXPECT_EQ(Ref<Object>(fresh)->name(), "fresh");
}

TEST_F(RefTest, SceneUnloadEmptiesEveryRef)
{
    world.addScene("A", [](Scene& s) { s.create("a").add<Announcer>(); });
    world.addScene("B", [](Scene& s) { s.create("b"); });
    world.loadSceneNow("A");
    Ref<Object> a = scene().find("a");
    ASSERT_TRUE(a);
    ASSERT_TRUE(Announcer::instance);
    // Loading B takes effect within this call: no frame runs before the refs are checked.
    world.loadSceneNow("B");
    EXPECT_FALSE(a);
    EXPECT_FALSE(Announcer::instance) << "an instance unloaded with its scene counts as empty";
}

TEST_F(RefTest, SingletonSlotTakenOnlyWhenEmpty)
{
    Object& first = make("first");
    Announcer& one = first.add<Announcer>();
    Object& second = make("second");
    second.add<Announcer>();
    EXPECT_EQ(Announcer::instance.get(), &one) << "the first to wake keeps the slot";
    first.destroy();
    frames(1);
    EXPECT_FALSE(Announcer::instance);
    Object& third = make("third");
    Announcer& three = third.add<Announcer>();
    EXPECT_EQ(Announcer::instance.get(), &three) << "a destroyed holder leaves the slot free";
}

TEST_F(RefTest, AsNarrowsOrEmpties)
{
    Object& o = make("o");
    Probe& p = o.add<Probe>();
    Ref<Behaviour> b(p);
    EXPECT_EQ(b.as<Probe>().get(), &p);
    // The target is a Probe, so asking for an unrelated type gives an empty Ref.
    EXPECT_FALSE(b.as<Announcer>());
}

} // namespace
} // namespace tb::test
