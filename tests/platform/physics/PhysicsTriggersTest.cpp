/*
 * Moves a small ball into, through and out of a trigger volume and compares the enter and exit
 * events that the two sides log. Fixed steps find new touches, so a case changes the scene, ticks
 * the world and then reads the logs, while an exit caused by switching something off is expected
 * without a step. Later cases let a handler change the scene during delivery, to pin the order of
 * moving, events and frame updates, and the last one replaces the scene under a live contact.
 */
#include "platform/physics/PhysicsFixture.hpp"
#include "support/Probe.hpp"

#include <algorithm>
#include <functional>

namespace tb::test {
namespace {

using Heard = std::vector<std::string>;

constexpr float kStride = 0.1f; // metres per step

// A box volume at the origin and a small ball that can walk through it along x.
class PhysicsTriggers : public PhysicsFixture {
protected:
    // Members are initialised in declaration order: the log is attached to the volume, so it has
    // to stay below it.
    Object& volume = build.box("volume", {0, 0, 0}, glm::vec3(1.0f), BodyKind::None, true);
    ContactLog& volumeLog = listen(volume);

    // Points moverLog at the newest mover's log; it is null until this has been called.
    Object& mover(BodyKind body = BodyKind::Kinematic, const glm::vec3& at = {-3, 0, 0})
    {
        Object& m = build.sphere("mover", at, 0.25f, body);
        moverLog = &listen(m);
        return m;
    }
    // Moves the object by `stride` before each of `count` steps.
    void walk(Object& o, int count, const glm::vec3& stride = {kStride, 0, 0})
    {
        for (int i = 0; i < count; ++i) {
            o.transform().translate(stride);
            steps(1);
        }
    }

    ContactLog* moverLog = nullptr;
};

TEST_F(PhysicsTriggers, PassingThroughEntersOnceAndExitsOnce)
{
    struct Case {
        const char* name;
        BodyKind body;
    };
    // The ball overlaps the volume while |x| < 1.25: from the 18th stride (x = -1.2) to the
    // 42nd (x = 1.2).
    for (const Case& k : {Case{"kinematic, moved by the game", BodyKind::Kinematic},
                          Case{"dynamic, moved by its velocity", BodyKind::Dynamic}}) {
        SCOPED_TRACE(k.name);
        // A World per row, as the fixture's own would keep the first row's ball and events. The
        // inherited volume plays no part here.
        World w;
        Build b{w.scene()};
        ContactLog& inside = b.box("volume", {0, 0, 0}, glm::vec3(1.0f), BodyKind::None, true).add<ContactLog>();
        Object& ball = b.sphere("mover", {-3, 0, 0}, 0.25f, k.body);
        ContactLog& ballLog = ball.add<ContactLog>();
        // 0.1 m in 0.02 s is 5 m/s, so the dynamic ball covers the same stride and both rows share
        // the expected step numbers.
        if (k.body == BodyKind::Dynamic)
            ball.get<Rigidbody>()->velocity = {kStride / static_cast<float>(kStep), 0, 0};
        int enteredAt = 0;
        int exitedAt = 0;
        for (int i = 1; i <= 60; ++i) {
            if (k.body == BodyKind::Kinematic)
                ball.transform().translate({kStride, 0, 0});
            w.tick(kStep);
            // The first event marks the entry and the second the exit. Zero means not seen yet,
            // which is why i starts at 1.
            if (!enteredAt && !inside.heard.empty())
                enteredAt = i;
            if (!exitedAt && inside.heard.size() > 1)
                exitedAt = i;
        }
        EXPECT_EQ(inside.heard, (Heard{"enter mover", "exit mover"}));
        EXPECT_EQ(ballLog.heard, (Heard{"enter volume", "exit volume"}));
        // After 17 strides the ball is at x = -1.3, still 0.05 short of touching; after 43 it is
        // at 1.3, the first step that finds it clear again.
        EXPECT_EQ(enteredAt, 18);
        EXPECT_EQ(exitedAt, 43);
    }
}

TEST(PhysicsTriggerRules, ABodyOnEitherSideIsNeeded)
{
    struct Case {
        const char* name;
        BodyKind volumeBody;
        BodyKind moverBody;
        bool moverIsTrigger;
        bool reported;
    };
    // One Rigidbody in the pair is enough, kinematic or dynamic, on the mover or on the volume.
    // Whether the mover is a trigger too makes no difference.
    const Case cases[] = {
        {"no body on either side", BodyKind::None, BodyKind::None, false, false},
        {"kinematic body on the mover", BodyKind::None, BodyKind::Kinematic, false, true},
        {"dynamic body on the mover", BodyKind::None, BodyKind::Dynamic, false, true},
        {"kinematic body on the volume only", BodyKind::Kinematic, BodyKind::None, false, true},
        {"two triggers, one with a body", BodyKind::None, BodyKind::Kinematic, true, true},
        {"two triggers, no body", BodyKind::None, BodyKind::None, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        World w;
        Build b{w.scene()};
        ContactLog& inside = b.box("volume", {0, 0, 0}, glm::vec3(1.0f), k.volumeBody, true).add<ContactLog>();
        Object& ball = b.sphere("mover", {-3, 0, 0}, 0.25f, k.moverBody, k.moverIsTrigger);
        // Inside before the first step and outside before the second, so a reported pair gives one
        // enter and one exit.
        ball.transform().setPosition({0, 0, 0});
        w.tick(0.02);
        ball.transform().setPosition({3, 0, 0});
        w.tick(0.02);
        EXPECT_EQ(inside.heard, k.reported ? (Heard{"enter mover", "exit mover"}) : Heard{});
    }
}

TEST(PhysicsTriggerRules, LeavingWhileInsideTellsOnlyTheSideThatStays)
{
    struct Case {
        const char* name;
        std::function<void(Object& ball, Object& rig, Object& volume)> leave;
        Heard ballHears;   // after its enter
        Heard volumeHears; // after its enter
    };
    const Heard none;
    // Who hears the exit depends on whether the listener itself is still active. Deactivating or
    // destroying an object, or deactivating its parent, silences its own log, so the other side
    // alone is told. Taking away just the collider leaves both objects active, and both hear it.
    const Case cases[] = {
        {"ball deactivated", [](Object& b, Object&, Object&) { b.setActive(false); }, none, {"exit mover"}},
        {"ball's parent deactivated", [](Object&, Object& r, Object&) { r.setActive(false); }, none, {"exit mover"}},
        {"ball destroyed", [](Object& b, Object&, Object&) { b.destroy(); }, none, {"exit mover"}},
        {"ball's collider disabled", [](Object& b, Object&, Object&) { b.get<Collider>()->setEnabled(false); },
         {"exit volume"}, {"exit mover"}},
        {"ball's collider removed", [](Object& b, Object&, Object&) { b.scene().destroy(*b.get<Collider>()); },
         {"exit volume"}, {"exit mover"}},
        {"volume deactivated", [](Object&, Object&, Object& v) { v.setActive(false); }, {"exit volume"}, none},
        {"volume destroyed", [](Object&, Object&, Object& v) { v.destroy(); }, {"exit volume"}, none},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        World w;
        Build b{w.scene()};
        Object& volume = b.box("volume", {0, 0, 0}, glm::vec3(1.0f), BodyKind::None, true);
        Object& rig = b.object("rig", {0, 0, 0});
        Object& ball = b.sphere("mover", {0, 0, 0}, 0.25f, BodyKind::Kinematic);
        ball.transform().setParent(&rig);
        // Held here as well as by the logs, so it can still be read after a row has destroyed an
        // object whose log wrote to it.
        auto journal = std::make_shared<Heard>();
        volume.add<ContactLog>().journal = journal;
        ball.add<ContactLog>().journal = journal;
        w.tick(0.02);
        ASSERT_EQ(*journal, (Heard{"volume: enter mover", "mover: enter volume"}));
        journal->clear();

        k.leave(ball, rig, volume);
        w.tick(0.01); // a frame with no fixed step: the exit does not wait for one
        Heard expected;
        for (const auto& s : k.ballHears)
            expected.push_back("mover: " + s);
        for (const auto& s : k.volumeHears)
            expected.push_back("volume: " + s);
        // Which side hears its exit first is left open, so both lists are sorted.
        std::sort(expected.begin(), expected.end());
        Heard got = *journal;
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected);
        // Three more steps with nothing changed: a second exit or a fresh enter would be added to
        // the journal and make the lists differ.
        for (int i = 0; i < 3; ++i)
            w.tick(0.02);
        std::sort(journal->begin(), journal->end());
        EXPECT_EQ(*journal, expected) << "nothing more: one exit, no new enter";
        EXPECT_EQ(w.physics().contactCount(), 0u);
    }
}

TEST_F(PhysicsTriggers, ExitComesInsideTheDeactivationAndReturningEntersAgain)
{
    Object& ball = mover(BodyKind::Kinematic, {0, 0, 0});
    steps(1);
    ASSERT_EQ(volumeLog.heard, (Heard{"enter mover"}));
    // No step runs before the next check, so the exit has to be delivered within this call.
    ball.setActive(false);
    EXPECT_EQ(volumeLog.heard, (Heard{"enter mover", "exit mover"}));
    ball.setActive(true);
    EXPECT_EQ(volumeLog.heard.size(), 2u) << "back inside, but only the next step finds it";
    steps(1);
    EXPECT_EQ(volumeLog.heard, (Heard{"enter mover", "exit mover", "enter mover"}));
    EXPECT_EQ(moverLog->heard, (Heard{"enter volume", "enter volume"})) << "it heard no exit while inactive";
}

TEST_F(PhysicsTriggers, OneContactPerObjectPairHoweverManyColliders)
{
    Object& ball = mover(BodyKind::Kinematic, {-3, 0, 0});
    // Centred 0.3 ahead of the ball with a half width of 0.2. With the ball at x = -1 it spans
    // -0.9 to -0.5 and the sphere -1.25 to -0.75, so both touch the volume.
    Collider& second = ball.add<Collider>().asBox(glm::vec3(0.2f), {0.3f, 0, 0});
    walk(ball, 20); // x = -1: both colliders inside
    EXPECT_EQ(volumeLog.heard, (Heard{"enter mover"}));
    EXPECT_EQ(moverLog->heard, (Heard{"enter volume"}));
    second.setEnabled(false);
    EXPECT_EQ(volumeLog.heard.size(), 1u) << "the sphere still holds the contact";
    steps(2);
    // The sphere, added first by mover(), is the last collider holding the contact, so disabling
    // it ends the touch at once, without a step.
    ball.get<Collider>()->setEnabled(false);
    EXPECT_EQ(volumeLog.heard, (Heard{"enter mover", "exit mover"}));
}

TEST(PhysicsTriggerRules, IgnoredPairsAndLayersRaiseNothing)
{
    struct Case {
        const char* name;
        std::function<void(Physics&, Object& volume, Object& ball)> rule;
    };
    constexpr int kVolumes = 3;
    constexpr int kFighters = 9;
    const Case cases[] = {
        {"ignored pair",
         [](Physics& p, Object& v, Object& b) { p.ignoreCollision(*v.get<Collider>(), *b.get<Collider>()); }},
        {"ignored pair, named the other way round",
         [](Physics& p, Object& v, Object& b) { p.ignoreCollision(*b.get<Collider>(), *v.get<Collider>()); }},
        {"layers ignore each other",
         [](Physics& p, Object& v, Object& b) {
             v.setLayer(kVolumes);
             b.setLayer(kFighters);
             // The volume's layer comes second here although the volume is the trigger: the order
             // of the two layers must not matter.
             p.ignoreLayerCollision(kFighters, kVolumes);
         }},
        {"one layer ignores itself",
         [](Physics& p, Object& v, Object& b) {
             v.setLayer(kFighters);
             b.setLayer(kFighters);
             p.ignoreLayerCollision(kFighters, kFighters);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        World w;
        Build b{w.scene()};
        Object& volume = b.box("volume", {0, 0, 0}, glm::vec3(1.0f), BodyKind::None, true);
        Object& ball = b.sphere("mover", {-3, 0, 0}, 0.25f, BodyKind::Kinematic);
        ContactLog& log = volume.add<ContactLog>();
        k.rule(w.physics(), volume, ball);
        // 60 strides of 0.1 carry the ball from x = -3 to 3, right through the volume; without the
        // rule it would log an enter and an exit.
        for (int i = 0; i < 60; ++i) {
            ball.transform().translate({kStride, 0, 0});
            w.tick(0.02);
        }
        EXPECT_TRUE(log.heard.empty());
    }
}

TEST_F(PhysicsTriggers, IgnoringAPairInsideEndsTheTouchAndRestoringItBeginsAnother)
{
    Object& ball = mover(BodyKind::Kinematic, {0, 0, 0});
    steps(1);
    Collider& a = *volume.get<Collider>();
    Collider& b = *ball.get<Collider>();
    // The ignore is set while the two touch, and the step after it reports the exit. ignoring() is
    // asked with the pair swapped, as the rule has no direction.
    physics().ignoreCollision(a, b);
    EXPECT_TRUE(physics().ignoring(b, a));
    steps(1);
    EXPECT_EQ(volumeLog.heard, (Heard{"enter mover", "exit mover"}));
    physics().ignoreCollision(a, b, false);
    EXPECT_FALSE(physics().ignoring(a, b));
    // The ball hasn't moved since the first step, so lifting the rule is all that begins the new
    // touch.
    steps(1);
    EXPECT_EQ(volumeLog.heard, (Heard{"enter mover", "exit mover", "enter mover"}));
}

TEST_F(PhysicsTriggers, ARecycledSlotDoesNotInheritAnIgnore)
{
    Object& old = mover(BodyKind::Kinematic, {0, 0, 0});
    physics().ignoreCollision(*volume.get<Collider>(), *old.get<Collider>());
    // Read before the destroy, because the collider must not be used after it.
    const std::uint32_t slot = old.get<Collider>()->trackSlot();
    old.destroy();
    steps(1);

    Object& fresh = build.sphere("fresh", {0, 0, 0}, 0.25f, BodyKind::Kinematic);
    Collider& freshCollider = *fresh.get<Collider>();
    ASSERT_EQ(freshCollider.trackSlot(), slot) << "this case needs the removed collider's slot to be reused";
    // An ignore kept by slot number alone would now apply to the new ball, and its enter below
    // would go missing.
    EXPECT_FALSE(physics().ignoring(*volume.get<Collider>(), freshCollider));
    steps(1);
    EXPECT_EQ(volumeLog.heard, (Heard{"enter fresh"}));
}

// Notes where both balls are whenever the volume hears an enter.
class Witness : public ContactLog {
public:
    Ref<Object> first;
    Ref<Object> second;
    std::vector<std::pair<glm::vec3, glm::vec3>> seen;
    std::function<void(Object&)> onEnter;

protected:
    void onTriggerEnter(Object& other) override
    {
        // The log and the positions are taken before onEnter runs, so they show the state in which
        // the event arrived and not what the hook did to it.
        ContactLog::onTriggerEnter(other);
        seen.emplace_back(first->transform().position(), second->transform().position());
        if (onEnter)
            onEnter(other);
    }
};

class PhysicsEvents : public PhysicsFixture {
protected:
    // The witness is made before the balls, so its references to them are set later, in SetUp,
    // ahead of the first step.
    Object& volume = build.box("volume", {0, 0, 0}, glm::vec3(1.0f), BodyKind::None, true);
    Witness& witness = volume.add<Witness>();
    // Two balls that both reach the volume in the same step.
    Object& a = ball("a", {-1.4f, 0, 0}, {10, 0, 0});
    // 10 m/s over a step of 0.02 s is 0.2 m, which brings the balls from 1.4 to 1.2 from the
    // centre, inside the touching distance of 1.25.
    Object& b = ball("b", {1.4f, 0, 0}, {-10, 0, 0});
    ContactLog& aLog = listen(a);
    ContactLog& bLog = listen(b);

    Object& ball(const std::string& name, const glm::vec3& at, const glm::vec3& velocity)
    {
        Object& o = build.sphere(name, at, 0.25f, BodyKind::Dynamic);
        o.get<Rigidbody>()->velocity = velocity;
        return o;
    }
    void SetUp() override
    {
        witness.first = a;
        witness.second = b;
    }
};

TEST_F(PhysicsEvents, EveryBodyHasMovedBeforeAnyEventIsHeard)
{
    steps(1);
    ASSERT_EQ(witness.heard, (Heard{"enter a", "enter b"}));
    // If b had still been waiting for its move when a's enter was heard, atB.x would be 1.4 and
    // not 1.2.
    for (const auto& [atA, atB] : witness.seen) {
        EXPECT_EQ(atA, a.transform().position());
        EXPECT_EQ(atB, b.transform().position());
    }
}

TEST_F(PhysicsEvents, EventsComeAfterTheFixedStepsAndBeforeTheFrameSteps)
{
    auto journal = std::make_shared<Heard>();
    volume.add<Probe>(journal, "volume");
    // Probe and log write to one journal, so their lines stand in the order they happened. The
    // log's own lines have a space after the colon.
    witness.journal = journal;
    steps(1);
    const Heard frame(journal->begin() + 2, journal->end()); // past its wake and enable
    EXPECT_EQ(frame, (Heard{"volume:start", "volume:fixed", "volume: enter a", "volume: enter b", "volume:update",
                            "volume:late"}));
}

TEST_F(PhysicsEvents, AHandlerMovingABodyAwayDoesNotUndoWhatTheStepFound)
{
    witness.onEnter = [this](Object& other) {
        if (other.name() == "a")
            b.transform().setPosition({0, 0, 10});
    };
    // b now stands still well inside the volume, so it enters in the first step and nothing but
    // the handler takes it out.
    b.get<Rigidbody>()->velocity = glm::vec3(0.0f);
    b.transform().setPosition({0.5f, 0, 0});
    steps(1);
    // b was already at z = 10 when its enter was delivered: what the step found stands, and the
    // next step finds the exit.
    EXPECT_EQ(witness.heard, (Heard{"enter a", "enter b"}));
    steps(1);
    EXPECT_EQ(witness.heard, (Heard{"enter a", "enter b", "exit b"}));
}

TEST_F(PhysicsEvents, AHandlerSwitchingOffAnotherBodyCancelsItsPendingEnter)
{
    witness.onEnter = [this](Object& other) {
        if (other.name() == "a")
            b.setActive(false);
    };
    // Three steps take a from x = -1.4 to -0.8, still inside, so it adds no exit of its own to the
    // list.
    steps(3);
    EXPECT_EQ(witness.heard, (Heard{"enter a"})) << "b never heard of, so no exit for it either";
    EXPECT_TRUE(bLog.heard.empty());
    EXPECT_EQ(aLog.heard, (Heard{"enter volume"}));
}

TEST(PhysicsScenes, LoadingASceneEndsItsContactsQuietly)
{
    World w;
    auto journal = std::make_shared<Heard>();
    // Makes a scene builder. It captures the prefix by value because the parameter is a reference
    // that may be gone when the builder runs.
    const auto pair = [journal](const std::string& prefix) {
        return [journal, prefix](Scene& s) {
            Build b{s};
            b.box(prefix + " volume", {0, 0, 0}, glm::vec3(1.0f), BodyKind::None, true).add<ContactLog>().journal =
                journal;
            b.sphere(prefix + " ball", {0, 0, 0}, 0.25f, BodyKind::Kinematic).add<ContactLog>().journal = journal;
        };
    };
    w.addScene("First", pair("first"));
    w.addScene("Second", pair("second"));
    w.loadSceneNow("First");
    w.tick(0.02);
    Object& volume = *w.scene().find("first volume");
    // Leaves an ignored pair behind on purpose: if the new scene's volume and ball took it over,
    // the enters expected at the end would be missing.
    w.physics().ignoreCollision(*volume.get<Collider>(), *w.scene().find("first ball")->get<Collider>(), true);
    journal->clear();

    w.loadSceneNow("Second");
    EXPECT_TRUE(journal->empty()) << "nobody is left to hear an exit";
    EXPECT_EQ(w.physics().contactCount(), 0u);
    EXPECT_EQ(w.physics().colliderCount(), 2u);
    w.tick(0.02);
    EXPECT_EQ(*journal, (Heard{"second volume: enter second ball", "second ball: enter second volume"}));
}

} // namespace
} // namespace tb::test
