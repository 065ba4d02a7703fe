/*
 * Runs rigid bodies and colliders through fixed physics steps and compares their motion and
 * contact events with values worked out by hand. The tests build simple shapes, give them
 * velocities, forces or switches, step the world, and read back positions along with the events
 * that ContactLog components heard. The expected numbers rest on a step that spends the pending
 * forces, updates velocity first and then moves the body by the new velocity. Where cases differ
 * in their rules, they get a separate World or a freshly loaded scene.
 */
#include "platform/physics/PhysicsFixture.hpp"
#include "platform/physics/RagdollController.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace tb::test {
namespace {

using Heard = std::vector<std::string>;

// Pushes its body along its own forward axis at every fixed step.
class Thruster : public Behaviour {
public:
    float newtons = 0.0f;

protected:
    // The force is given in the body's own axes, where z is forward. It has to be added again at
    // each fixed step because a step uses up what is pending. The object must carry a Rigidbody.
    void fixedUpdate() override { object().get<Rigidbody>()->addRelativeForce({0, 0, newtons}); }
};

// Flies its body at a point the way a thrown chair does: every frame it turns to face the
// point and is pushed along its forward axis, until it comes within reach.
class Homing : public Behaviour {
public:
    glm::vec3 aim{0.0f};
    float newtons = 35.0f;
    float reach = 0.4f;
    // Set once and not cleared again: from then on the body is no longer turned or pushed and
    // coasts, and frames stops counting.
    bool arrived = false;
    int frames = 0;

protected:
    void update() override
    {
        if (arrived)
            return;
        ++frames;
        // Turning has to come before the push, because the force follows the forward axis. In the
        // other order it would act along the previous frame's heading.
        transform().lookAt(aim);
        object().get<Rigidbody>()->addRelativeForce({0, 0, newtons});
        arrived = glm::distance(transform().position(), aim) < reach;
    }
};

class PhysicsBodies : public PhysicsFixture {
protected:
    Rigidbody& body(Object& o) { return *o.get<Rigidbody>(); }
};

TEST_F(PhysicsBodies, AForwardForceAcceleratesTheBodyEveryFixedStep)
{
    // Facing +x, 2 kg, pushed with 10 N along its own forward axis: 5 m/s² → after n steps of
    // 0.02 s, velocity 0.1 n m/s and (velocity first, then position) x = 0.001 n (n + 1).
    Object& sled = build.sphere("sled", {0, 1, 0}, 0.2f, BodyKind::Dynamic);
    // A quarter turn about y takes the local +z axis to world +x, so motion along x shows that the
    // relative force is rotated with the body.
    sled.transform().setRotation(rotation::axisAngle({0, 1, 0}, 90.0f));
    body(sled).mass = 2.0f;
    sled.add<Thruster>().newtons = 10.0f;
    for (int n = 1; n <= 10; ++n) {
        steps(1);
        SCOPED_TRACE(n);
        EXPECT_NEAR(body(sled).velocity.x, 0.1f * static_cast<float>(n), 1e-5f);
        EXPECT_NEAR(sled.transform().position().x, 0.001f * static_cast<float>(n * (n + 1)), 1e-5f);
    }
    // The formula gives 0.001 * 10 * 11 = 0.11 for the tenth step. Comparing the whole position
    // also catches drift in y or z.
    EXPECT_NEAR(glm::distance(sled.transform().position(), glm::vec3(0.11f, 1, 0)), 0.0f, 1e-5f)
        << "nothing but the push moved it";
}

TEST_F(PhysicsBodies, ForcesAddUpUntilTheStepThatSpendsThem)
{
    Object& puck = build.sphere("puck", {0, 0, 0}, 0.2f, BodyKind::Dynamic);
    Rigidbody& b = body(puck);
    b.addForce({50, 0, 0});
    b.addForce({0, 0, 50});
    EXPECT_EQ(b.pendingForce(), glm::vec3(50, 0, 50));
    steps(1);
    EXPECT_EQ(b.pendingForce(), glm::vec3(0.0f));
    // 50 N for 0.02 s on 1 kg gives 1 m/s on each axis. The mass is not set here, so the numbers
    // depend on a default of 1 kg.
    EXPECT_NEAR(glm::distance(b.velocity, glm::vec3(1, 0, 1)), 0.0f, 1e-5f);
    steps(5);
    EXPECT_NEAR(glm::distance(b.velocity, glm::vec3(1, 0, 1)), 0.0f, 1e-5f) << "spent forces do not come back";
    world.time().setTimeScale(0.0f);
    b.addForce({100, 0, 0});
    steps(5);
    EXPECT_EQ(b.pendingForce(), glm::vec3(100, 0, 0)) << "no fixed step ran to spend it";
}

TEST_F(PhysicsBodies, GravityAndDragTable)
{
    struct Case {
        const char* name;
        bool gravity;
        float drag;
        bool kinematic;
        glm::vec3 start;
        glm::vec3 velocity;  // after 10 steps
        glm::vec3 position;
    };
    // Gravity: v = -9.81 * 0.2; y = -9.81 * 0.02² * (1 + ... + 10). Drag 5 from 1 m/s:
    // v = 1.1^-10; x = 0.02 * (1.1^-1 + ... + 1.1^-10).
    const float decay = std::pow(1.1f, -10.0f);
    // The fall adds up to -9.81 * 0.0004 * 55 = -0.21582. Drag 5 divides the velocity by 1 + 5 *
    // 0.02 = 1.1 in each step, and the sum of those steps shortens to 0.2 * (1 - decay). The
    // kinematic body keeps its stored velocity of 1 m/s, yet neither that velocity nor gravity
    // moves it.
    const Case cases[] = {
        {"falls", true, 0.0f, false, {0, 0, 0}, {0, -1.962f, 0}, {0, -0.21582f, 0}},
        {"slowed by drag", false, 5.0f, false, {1, 0, 0}, {decay, 0, 0}, {0.2f * (1.0f - decay), 0, 0}},
        {"kinematic keeps still", true, 0.0f, true, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        World w;
        Build b{w.scene()};
        Object& o = b.sphere("ball", {0, 0, 0}, 0.2f, k.kinematic ? BodyKind::Kinematic : BodyKind::Dynamic);
        Rigidbody& rb = *o.get<Rigidbody>();
        rb.useGravity = k.gravity;
        rb.drag = k.drag;
        rb.velocity = k.start;
        for (int i = 0; i < 10; ++i)
            w.tick(0.02);
        EXPECT_NEAR(glm::distance(rb.velocity, k.velocity), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(o.transform().position(), k.position), 0.0f, 1e-4f);
    }
}

TEST_F(PhysicsBodies, ABodyFacingItsAimAndPushedEveryFrameReachesIt)
{
    Object& chair = build.box("chair", {2, 1, 0}, {0.3f, 0.4f, 0.3f}, BodyKind::Dynamic);
    body(chair).drag = 0.5f;
    Homing& flight = chair.add<Homing>();
    flight.aim = {-1, 1, 6};
    advance(3.0);
    EXPECT_TRUE(flight.arrived);
    // The chair starts about 6.7 m from its aim. Counting stops on arrival, so this bounds the
    // flight itself and not the three seconds simulated.
    EXPECT_LT(flight.frames, 90);
    // A positive dot product with the first line of flight means that the chair still travels
    // onward and has not turned back.
    EXPECT_GT(glm::dot(body(chair).velocity, glm::normalize(flight.aim - glm::vec3(2, 1, 0))), 0.0f);
}

TEST_F(PhysicsBodies, AThrownBodyHitsASolidTargetAndStopsAtIt)
{
    struct Case {
        const char* name;
        float speed;          // metres per second toward the target
        bool thinPlank;       // else a fighter-like capsule with a kinematic body
    };
    // At 60 m/s the stool covers 1.2 m per step. Its centre would go from z = 3.6 to 4.8 and jump
    // a plank that spans 3.95 to 4.05, so looking for overlaps at the end of each step is not
    // enough.
    const Case cases[] = {
        {"slow into a plank", 3.0f, true},
        {"fast into a plank thinner than one step's travel", 60.0f, true},
        {"fast into a standing fighter", 60.0f, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        World w;
        Build b{w.scene()};
        Object& target = k.thinPlank ? b.box("target", {0, 0, 4}, {1.0f, 1.0f, 0.05f})
                                     : b.capsule("target", {0, 0, 4}, 0.3f, 1.8f, BodyKind::Kinematic);
        // The near side of the target. Box sizes are half extents, so the plank's face lies at
        // 3.95 and the stool, with radius 0.2, must stop at 3.75. For the capsule it is 3.7 and
        // 3.5.
        const float front = k.thinPlank ? 4.0f - 0.05f : 4.0f - 0.3f;
        Object& stool = b.sphere("stool", {0, 0, 0}, 0.2f, BodyKind::Dynamic);
        ContactLog& stoolLog = stool.add<ContactLog>();
        ContactLog& targetLog = target.add<ContactLog>();
        stool.get<Rigidbody>()->velocity = {0, 0, k.speed};
        // This is 3 s of time, while even the slow stool arrives after about 1.25 s. The rest of
        // the run shows that it stays there and that lasting contact is not reported as new hits.
        for (int i = 0; i < 150; ++i)
            w.tick(0.02);
        EXPECT_EQ(stoolLog.heard, (Heard{"hit target"}));
        EXPECT_EQ(targetLog.heard, (Heard{"hit stool"}));
        EXPECT_NEAR(stool.transform().position().z, front - 0.2f, 0.01f) << "stopped in front, not through";
        EXPECT_NEAR(stool.get<Rigidbody>()->velocity.z, 0.0f, 1e-4f);
    }
}

TEST_F(PhysicsBodies, AFallingBodyComesToRestOnTheFloorWithOneCollision)
{
    // A half height of 0.5 around y = -0.5 puts the top of the floor at y = 0, so a ball of radius
    // 0.25 comes to rest with its centre at 0.25.
    Object& floor = build.box("floor", {0, -0.5f, 0}, {5.0f, 0.5f, 5.0f});
    ContactLog& floorLog = listen(floor);
    Object& ball = build.sphere("ball", {0, 2, 0}, 0.25f, BodyKind::Dynamic);
    body(ball).useGravity = true;
    // The fall of 1.75 m takes about 0.6 s. For the remaining time the ball lies on the floor, and
    // that may not add a second hit to the log.
    advance(3.0, kStep);
    EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.005f);
    EXPECT_NEAR(body(ball).velocity.y, 0.0f, 1e-4f);
    EXPECT_EQ(floorLog.heard, (Heard{"hit ball"}));
}

TEST(PhysicsCollisionRules, WhoCollides)
{
    struct Case {
        const char* name;
        BodyKind mover;
        // Applied once both objects exist and before the first step. An empty rule leaves the
        // default behaviour in place.
        std::function<void(Physics&, Object& mover, Object& wall)> rule;
        bool hits;
    };
    const Case cases[] = {
        {"dynamic body", BodyKind::Dynamic, nullptr, true},
        {"kinematic body", BodyKind::Kinematic, nullptr, false},
        {"ignored pair", BodyKind::Dynamic,
         [](Physics& p, Object& m, Object& wall) { p.ignoreCollision(*m.get<Collider>(), *wall.get<Collider>()); },
         false},
        {"layers that ignore each other", BodyKind::Dynamic,
         [](Physics& p, Object& m, Object&) {
             // The wall is left on its default layer, so the ignored pair 4 and 0 describes
             // exactly these two objects.
             m.setLayer(4);
             p.ignoreLayerCollision(4, 0);
         },
         false},
        {"wall is a trigger", BodyKind::Dynamic,
         [](Physics&, Object&, Object& wall) { wall.get<Collider>()->isTrigger = true; }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        World w;
        Build b{w.scene()};
        Object& wall = b.box("wall", {0, 0, 2}, {1.0f, 1.0f, 0.1f});
        Object& mover = b.sphere("mover", {0, 0, 0}, 0.2f, k.mover);
        ContactLog& log = wall.add<ContactLog>();
        if (k.rule)
            k.rule(w.physics(), mover, wall);
        Rigidbody& rb = *mover.get<Rigidbody>();
        rb.velocity = {0, 0, 2};
        for (int i = 0; i < 100; ++i) {
            // A kinematic body is not carried by its velocity, so it is moved by hand: 0.04 m per
            // step of 0.02 s is the same 2 m/s as the others have.
            if (rb.isKinematic)
                mover.transform().translate({0, 0, 0.04f});
            w.tick(0.02);
        }
        // A blocked mover stops near 2 - 0.1 - 0.2 = 1.7, while one that passes ends near 4 after
        // 100 steps, so z = 2 tells the two apart.
        const bool stopped = mover.transform().position().z < 2.0f;
        EXPECT_EQ(stopped, k.hits) << "blocked exactly when it collides";
        // Only hits are counted, because the log also records other events, such as the enter and
        // exit of a trigger.
        const auto hits = std::count_if(log.heard.begin(), log.heard.end(),
                                        [](const std::string& s) { return s == "hit mover"; });
        EXPECT_EQ(hits, k.hits ? 1 : 0);
    }
}

TEST_F(PhysicsBodies, TwoDynamicBodiesMeetAndMoveOnTogether)
{
    // 3 kg at 1 m/s into 1 kg at rest: they part no more and share the momentum, 0.75 m/s.
    Object& heavy = build.sphere("heavy", {0, 0, 0}, 0.25f, BodyKind::Dynamic);
    Object& light = build.sphere("light", {1, 0, 0}, 0.25f, BodyKind::Dynamic);
    body(heavy).mass = 3.0f;
    body(heavy).velocity = {1, 0, 0};
    ContactLog& heavyLog = listen(heavy);
    ContactLog& lightLog = listen(light);
    // The surfaces are 0.5 m apart, so the bodies meet after about 25 steps. The other 15 show
    // that they stay together without a second hit.
    steps(40);
    EXPECT_NEAR(body(heavy).velocity.x, 0.75f, 1e-3f);
    EXPECT_NEAR(body(light).velocity.x, 0.75f, 1e-3f);
    // The centres may not come closer than the sum of the radii, 0.25 + 0.25, apart from a small
    // tolerance.
    EXPECT_GE(glm::distance(heavy.transform().position(), light.transform().position()), 0.5f - 1e-3f);
    EXPECT_EQ(heavyLog.heard, (Heard{"hit light"}));
    EXPECT_EQ(lightLog.heard, (Heard{"hit heavy"}));
}

// Bodies "a", "b" and "c" drift along z inside a trigger zone; the step gathers only the
// bodies and colliders that run, so switching one off, on, or removing one before it must
// leave exactly the others moving and touching, step after step.
TEST_F(PhysicsBodies, SwitchedBodiesAndCollidersBetweenStepsTable)
{
    using Act = std::function<void(std::map<std::string, Ref<Object>>&)>;
    struct Case {
        const char* name;
        std::vector<Act> acts;            // each followed by one step
        std::vector<std::string> moved;   // per step, the bodies that moved
        std::vector<std::string> touched; // the zone's events over those steps
    };
    // These helpers build actions that run later, so the name and the flag are captured by value.
    // Within this test, body means this helper and hides the fixture's method of the same name.
    const auto body = [](const char* n, bool on) { return [n, on](auto& o) { o.at(n)->template get<Rigidbody>()->setEnabled(on); }; };
    const auto collider = [](const char* n, bool on) { return [n, on](auto& o) { o.at(n)->template get<Collider>()->setEnabled(on); }; };
    const auto active = [](const char* n, bool on) { return [n, on](auto& o) { o.at(n)->setActive(on); }; };
    const Act keep = [](auto&) {};
    // Declared before the table because one action captures it by reference: the table is filled
    // before a scene exists, and the builder is looked up when the action runs.
    std::unique_ptr<Build> make; // the builder of the current case's scene
    // Bodies and colliders are switched separately. In the case where "a" is destroyed, "b" goes
    // on moving after its collider is off and only leaves the zone, while "c" without a running
    // body neither moves nor touches. When the body of "c" comes back, "c" enters again, but "b"
    // does not, as its collider stays off.
    const std::vector<Case> cases = {
        {"a disabled body stays put, enabled it moves again", {body("b", false), body("b", true)}, {"a c", "a b c"},
         {"exit b", "enter b"}}, // a collider without a running body meets no static trigger
        {"an inactive object stays put", {active("c", false), active("c", true)}, {"a b", "a b c"}, {"exit c", "enter c"}},
        {"a disabled collider leaves the zone, enabled it comes back", {collider("a", false), keep, collider("a", true)},
         {"a b c", "a b c", "a b c"}, {"exit a", "enter a"}},
        {"after one before them leaves, the others keep their own state",
         {[](auto& o) { o.at("a")->destroy(); }, body("c", false), collider("b", false), body("c", true)},
         {"b c", "b", "b", "b c"}, {"exit a", "exit c", "exit b", "enter c"}},
        {"one that joins later moves and touches",
         {[&make](auto& o) { o["d"] = &make->sphere("d", {6, 0, 0}, 0.25f, BodyKind::Dynamic); }, keep},
         {"a b c d", "a b c d"}, {"enter d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.addScene(c.name, [](Scene&) {}); // a fresh scene each case
        world.loadSceneNow(c.name);
        make = std::make_unique<Build>(Build{scene()});
        // Half extents of 10 around x = 3 cover x from -7 to 13, so the bodies at 0, 2, 4 and
        // later 6 start inside and do not drift out in these few steps. Exits therefore come from
        // the actions alone.
        ContactLog& zone = listen(make->box("zone", {3, 0, 0}, {10.0f, 10.0f, 10.0f}, BodyKind::None, true));
        std::map<std::string, Ref<Object>> objects; // empty once removed
        for (const char* n : {"a", "b", "c"})
            objects[n] = &make->sphere(n, {static_cast<float>(2 * (n[0] - 'a')), 0, 0}, 0.25f, BodyKind::Dynamic);
        // The first step lets the three bodies enter the zone. Those events are cleared so that
        // the log holds only what the actions cause.
        steps(1);
        zone.heard.clear();
        std::vector<std::string> moved;
        for (const Act& act : c.acts) {
            act(objects);
            std::map<std::string, float> before;
            for (const auto& [n, o] : objects) {
                if (!o)
                    continue;
                // Bodies that are switched off get a velocity too, so standing still proves that
                // the step left them out and not that they lacked speed.
                if (Rigidbody* b = o->get<Rigidbody>())
                    b->velocity = {0, 0, 1};
                before[n] = o->transform().position().z;
            }
            steps(1);
            std::string line;
            // The map is walked in name order, so the line reads "a c" and never "c a". The count
            // check comes before before[n], which would otherwise add an entry of 0 for an unknown
            // name.
            for (const auto& [n, o] : objects)
                if (o && before.count(n) && o->transform().position().z > before[n])
                    line += (line.empty() ? "" : " ") + n;
            moved.push_back(line);
        }
        EXPECT_EQ(moved, c.moved);
        EXPECT_EQ(zone.heard, c.touched);
    }
}

TEST_F(PhysicsBodies, CopiesOfATemplateKeepTheirSettingsButNothingPending)
{
    Object& wall = build.box("wall", {0, 0, 3}, {1.0f, 1.0f, 0.1f});
    Object& original = build.object("template", {0, 0, 0});
    // The template is inactive while it is set up and takes no part in a step, so the force added
    // below is still pending when the copy is made.
    original.setActive(false);
    original.add<Collider>().asCapsule(0.3f, 1.2f, {0, 0.6f, 0});
    Rigidbody& rb = original.add<Rigidbody>();
    rb.mass = 3.0f;
    rb.drag = 0.5f;
    rb.useGravity = false;
    rb.velocity = {0, 0, 2};
    rb.addForce({0, 0, 500});
    RagdollController& rag = original.add<RagdollController>();
    rag.normalModeKinematic = true;
    rag.activateOnStaticCollisions = true;
    rag.knockOutDistance = 15.0f;
    rag.alive = false;
    // The ignore is set on the original's collider so that the checks below can show that a copy
    // does not take it over.
    physics().ignoreCollision(*original.get<Collider>(), *wall.get<Collider>());

    Object& copy = scene().instantiate(original);
    copy.setActive(true);
    ContactLog& log = listen(copy);
    const Collider& c = *copy.get<Collider>();
    EXPECT_EQ(c.shape, Collider::Shape::Capsule);
    EXPECT_EQ(c.radius, 0.3f);
    EXPECT_EQ(c.height, 1.2f);
    EXPECT_EQ(c.center, glm::vec3(0, 0.6f, 0));
    const Rigidbody& crb = *copy.get<Rigidbody>();
    EXPECT_EQ(crb.mass, 3.0f);
    EXPECT_EQ(crb.drag, 0.5f);
    EXPECT_FALSE(crb.useGravity);
    EXPECT_EQ(crb.velocity, glm::vec3(0, 0, 2));
    // The velocity is copied as a setting, but the 500 N waiting on the template are not.
    EXPECT_EQ(crb.pendingForce(), glm::vec3(0.0f));
    const RagdollController& crag = *copy.get<RagdollController>();
    EXPECT_TRUE(crag.normalModeKinematic);
    EXPECT_TRUE(crag.activateOnStaticCollisions);
    EXPECT_EQ(crag.knockOutDistance, 15.0f);
    EXPECT_FALSE(crag.alive);
    EXPECT_FALSE(physics().ignoring(c, *wall.get<Collider>())) << "an ignore belongs to the two colliders named";

    // The copy has to cover 3 - 0.1 - 0.3 = 2.6 m to reach the wall. From 2 m/s a drag of 0.5 lets
    // it coast about 4 m in total, so it arrives after roughly 2 s, and the hit confirms that the
    // pair is not ignored.
    advance(5.0, kStep);
    EXPECT_EQ(log.heard, (Heard{"hit wall"}));
}

} // namespace
} // namespace tb::test
