/*
 * Measures the physics world directly, without a full world tick: one fixed step of a busy ring,
 * and one box cast through a field of obstacles. Both scenes are built from the small helpers,
 * which return references so that colliders and settings can be chained on. The step benchmark
 * moves its fighters and pushes its props before every step, so the contacts keep changing; the
 * cast benchmark leaves its scene untouched and repeats one query.
 */
#include "platform/Object.hpp"
#include "platform/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

tb::Object& place(tb::Scene& scene, const std::string& name, const glm::vec3& at)
{
    tb::Object& o = scene.create(name);
    o.transform().setPosition(at);
    return o;
}

tb::Rigidbody& body(tb::Object& o, bool kinematic)
{
    tb::Rigidbody& b = o.add<tb::Rigidbody>();
    b.isKinematic = kinematic;
    return b;
}

// One fixed step of a ring-sized scene with 20 colliders: floor, ropes, posts and steps (11
// static solids), three trigger volumes, two fighters walked by the game (kinematic capsules)
// and four loose props (dynamic) kept sliding about.
void BM_PhysicsFixedStep(benchmark::State& state)
{
    tb::World world;
    tb::Scene& scene = world.scene();
    // Box sizes are half extents: a centre at -0.5 with a half height of 0.5 puts the floor's top
    // at y = 0.
    place(scene, "floor", {0, -0.5f, 0}).add<tb::Collider>().asBox({6, 0.5f, 6});
    for (int side = 0; side < 4; ++side) {
        // This angle is in radians for sin and cos, while axisAngle below takes degrees. Side 1
        // puts the rope at x = 4, z = 0 and turns it 90 degrees, so its long axis runs along z.
        const float angle = 1.5707964f * static_cast<float>(side);
        tb::Object& rope = place(scene, "rope", {4.0f * std::sin(angle), 1.0f, 4.0f * std::cos(angle)});
        rope.transform().setRotation(tb::rotation::axisAngle({0, 1, 0}, 90.0f * static_cast<float>(side)));
        rope.add<tb::Collider>().asBox({4, 0.6f, 0.05f});
        // 0.785 is an eighth of a turn, which sets each post midway between two rope directions;
        // side 0 gives about x = 2.83, z = 2.83.
        place(scene, "post", {4.0f * std::sin(angle + 0.785f), 1.0f, 4.0f * std::cos(angle + 0.785f)})
            .add<tb::Collider>()
            .asCapsule(0.15f, 2.0f);
    }
    place(scene, "stair", {5, 0.25f, 0}).add<tb::Collider>().asBox({0.5f, 0.25f, 1});
    place(scene, "apron", {0, 0.1f, 5}).add<tb::Collider>().asBox({3, 0.1f, 0.5f});

    place(scene, "presence", {0, 1, 0}).add<tb::Collider>().asBox({2, 1, 2}).isTrigger = true;
    place(scene, "marker", {3, 1, 0}).add<tb::Collider>().asBox({0.5f, 1, 0.5f}).isTrigger = true;
    place(scene, "marker", {-3, 1, 0}).add<tb::Collider>().asSphere(0.8f).isTrigger = true;

    // A height of 0.9 is half the capsule's 1.8, so the feet touch the floor's top.
    tb::Object* fighters[2] = {&place(scene, "Player", {-1, 0.9f, 0}), &place(scene, "Enemy", {1, 0.9f, 0})};
    for (tb::Object* f : fighters) {
        body(*f, true);
        f->add<tb::Collider>().asCapsule(0.3f, 1.8f);
    }
    tb::Rigidbody* props[4] = {};
    for (int i = 0; i < 4; ++i) {
        tb::Object& prop = place(scene, "prop", {-1.5f + static_cast<float>(i), 0.4f, 2});
        // Kept so that the loop can push the bodies without looking them up.
        props[i] = &body(prop, false);
        if (i % 2 == 0)
            prop.add<tb::Collider>().asSphere(0.25f);
        else
            prop.add<tb::Collider>().asBox(glm::vec3(0.3f));
    }

    int step = 0;
    for (auto _ : state) {
        // The phase advances 0.05 radians per step, so the motion repeats about every 126 steps.
        const float phase = 0.05f * static_cast<float>(step++);
        fighters[0]->transform().setPosition({-1.5f + std::sin(phase) * 2.0f, 0.9f, 0});
        // The fighters pass each other closely but do not overlap. Where sin is 0.8 and cos is 0.6
        // they stand at x = 0.1, z = 0 and x = -0.1, z = 0.6, about 0.63 apart against a combined
        // radius of 0.6.
        fighters[1]->transform().setPosition({1.5f - std::sin(phase) * 2.0f, 0.9f, std::cos(phase)});
        for (int i = 0; i < 4; ++i)
            props[i]->addForce({std::cos(phase + static_cast<float>(i)) * 30.0f, 0, std::sin(phase) * 30.0f});
        world.physics().step(scene, 0.02f);
    }
    // Counts collider-steps, so the rate is per collider.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(world.physics().colliderCount()));
}
BENCHMARK(BM_PhysicsFixedStep);

void BM_PhysicsBoxCast(benchmark::State& state)
{
    tb::World world;
    tb::Scene& scene = world.scene();
    for (int i = 0; i < 20; ++i) {
        // A grid of five columns and four rows, x from -2 to 2 and z from 3 to 6, with shapes
        // taking turns: i = 7 is a capsule at x = 0, z = 4.
        tb::Object& o = place(scene, "obstacle", {static_cast<float>(i % 5) - 2.0f, 1, static_cast<float>(i / 5) + 3.0f});
        if (i % 3 == 0)
            o.add<tb::Collider>().asSphere(0.3f);
        else if (i % 3 == 1)
            o.add<tb::Collider>().asCapsule(0.2f, 1.5f);
        else
            o.add<tb::Collider>().asBox(glm::vec3(0.25f));
    }
    tb::RaycastHit hit;
    // GLM takes w first, so this is the identity rotation.
    const glm::quat straight(1, 0, 0, 0);
    // The cast runs along the middle column and first meets obstacle 2, a box whose near face is
    // at z = 2.75; the capsule, sphere and box behind it lie within range too.
    for (auto _ : state)
        benchmark::DoNotOptimize(world.physics().boxCast({0.1f, 1, 0}, {0.2f, 0.12f, 0}, straight, {0, 0, 1}, 10.0f,
                                                         tb::Physics::kAllLayers, hit));
}
BENCHMARK(BM_PhysicsBoxCast);

} // namespace
