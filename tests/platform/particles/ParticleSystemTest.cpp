/*
 * Checks a particle effect through its public state: the play count, whether it is playing, and
 * the age, position and velocity of its particles. The tests start an effect with play or by
 * activating its object, then move world time on in fixed steps so that ages and positions can be
 * worked out by hand. Cases that need an untouched play count or random state build a World of
 * their own.
 */
#include "platform/particles/ParticleSystem.hpp"

#include "support/WorldFixture.hpp"

#include <cmath>
#include <functional>

namespace tb::test {
namespace {

constexpr double kStep = 0.02; // real seconds per frame in these cases

// The base class is built first and the members follow in declaration order, so effect must stay
// above sparks, which is added to it.
class ParticleSystemTest : public WorldFixture {
protected:
    Object& effect = make("punch_VFX");
    ParticleSystem& sparks = effect.add<ParticleSystem>();

    void SetUp() override
    {
        // Particles live for 0.5 s but emission ends after 0.2 s, so an effect goes on playing
        // well past its duration.
        sparks.burst = 8;
        sparks.lifetime = 0.5f;
        sparks.duration = 0.2f;
    }
};

TEST_F(ParticleSystemTest, EachPlayCountsAndRestartsTheEffect)
{
    EXPECT_FALSE(sparks.isPlaying());
    EXPECT_TRUE(sparks.particles().empty());

    sparks.play();
    EXPECT_EQ(sparks.playCount(), 1);
    EXPECT_TRUE(sparks.isPlaying());
    EXPECT_EQ(sparks.particles().size(), 8u);

    // At 0.3 s the 0.2 s duration is over but the 0.5 s lifetime is not, so the whole burst must
    // still be there.
    advance(0.3, kStep);
    ASSERT_EQ(sparks.particles().size(), 8u);
    EXPECT_NEAR(sparks.particles()[0].age, 0.3f, 1e-4f);
    sparks.play(); // a second blow before the first effect is over
    EXPECT_EQ(sparks.playCount(), 2);
    for (const ParticleSystem::Particle& p : sparks.particles())
        EXPECT_EQ(p.age, 0.0f) << "a play starts the effect over";

    // Counted from the second play, 0.48 s is just short of the lifetime and 0.52 s just past it.
    // Checking on both sides avoids the exact boundary, where rounding of the summed steps would
    // decide.
    advance(0.48, kStep);
    EXPECT_TRUE(sparks.isPlaying());
    advance(0.04, kStep);
    EXPECT_FALSE(sparks.isPlaying()) << "over when the last particle has died";
    EXPECT_TRUE(sparks.particles().empty());
    EXPECT_EQ(sparks.playCount(), 2);
}

TEST_F(ParticleSystemTest, ASystemThatDoesNotRunIgnoresPlay)
{
    struct Case {
        const char* name;
        std::function<void(Object&, ParticleSystem&)> switchOff;
    };
    const Case cases[] = {
        {"system disabled", [](Object&, ParticleSystem& s) { s.setEnabled(false); }},
        {"object inactive", [](Object& o, ParticleSystem&) { o.setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Object& o = w.scene().create("kick_VFX");
        auto& s = o.add<ParticleSystem>();
        c.switchOff(o, s);
        s.play();
        // The count stands for effects that were started, not for calls made, so a refused play
        // leaves it at 0.
        EXPECT_EQ(s.playCount(), 0);
        EXPECT_FALSE(s.isPlaying());
    }
}

TEST_F(ParticleSystemTest, SwitchingTheObjectOffClearsItAndPlayOnEnablePlaysOnActivation)
{
    sparks.play();
    effect.setActive(false);
    EXPECT_FALSE(sparks.isPlaying());
    EXPECT_TRUE(sparks.particles().empty());

    // Switching off removed the particles but not the count, so the play on activation raises it
    // from 1 to 2.
    sparks.playOnEnable = true;
    effect.setActive(true);
    EXPECT_EQ(sparks.playCount(), 2);
    EXPECT_TRUE(sparks.isPlaying());

    // The combo impacts copy an effect template: the copy plays by itself.
    effect.setActive(false);
    // The template is inactive when it is copied, so the copy has to start on its own activation,
    // with the playOnEnable setting it took over.
    Object& copy = scene().instantiate(effect);
    copy.setActive(true);
    EXPECT_EQ(copy.get<ParticleSystem>()->particles().size(), 8u);
    EXPECT_EQ(copy.get<ParticleSystem>()->playCount(), 1) << "a copy counts its own plays";
}

TEST_F(ParticleSystemTest, ParticlesFlyFromTheObjectWithinTheConeUnderGravity)
{
    effect.transform().setPosition({1.0f, 2.0f, 3.0f});
    effect.transform().setEulerAngles({0.0f, 90.0f, 0.0f}); // forward is +X
    sparks.coneDegrees = 20.0f;
    sparks.speed = 4.0f;
    sparks.play();
    const glm::vec3 forward = effect.transform().forward();
    // This is a copy of the list, since the start values are needed again after time has moved the
    // particles.
    const std::vector<ParticleSystem::Particle> start = sparks.particles();
    for (const ParticleSystem::Particle& p : start) {
        EXPECT_EQ(p.position, glm::vec3(1.0f, 2.0f, 3.0f));
        const float speed = glm::length(p.velocity);
        EXPECT_LE(speed, 4.0f + 1e-4f);
        EXPECT_GE(speed, 2.0f - 1e-4f);
        // The dot product of two unit vectors is the cosine of the angle between them, so a value
        // of at least cos 20°, about 0.94, means at most 20° away from the forward axis.
        EXPECT_GE(glm::dot(p.velocity / speed, forward), std::cos(glm::radians(20.0f)) - 1e-5f);
    }

    advance(0.2, kStep);
    const std::vector<ParticleSystem::Particle> later = sparks.particles();
    ASSERT_EQ(later.size(), start.size());
    for (std::size_t i = 0; i < later.size(); ++i) {
        const float t = later[i].age;
        // The closed form of constant acceleration, taken at each particle's own age. Plain
        // stepping with velocity first would miss the tolerance: for a gravity of 10 m/s² it is
        // off by 10 * 0.2 * 0.02 / 2 = 0.02 m. Matching by index also needs the list to keep its
        // order.
        const glm::vec3 expected = start[i].position + start[i].velocity * t + 0.5f * sparks.gravity * t * t;
        EXPECT_NEAR(glm::distance(later[i].position, expected), 0.0f, 1e-4f);
    }

    world.time().setTimeScale(0.0f);
    advance(0.2, kStep);
    EXPECT_EQ(sparks.particles()[0].position, later[0].position) << "a paused game freezes its effects";
}

TEST_F(ParticleSystemTest, EmissionOverItsDurationAddsParticles)
{
    sparks.burst = 2;
    sparks.rate = 50.0f; // 10 more over 0.2 s
    sparks.play();
    EXPECT_EQ(sparks.particles().size(), 2u);
    frames(6, kStep); // 0.12 s: one every 0.02 s
    EXPECT_EQ(sparks.particles().size(), 8u);
    // These frames reach 0.22 s, past the end of emission at 0.2 s, so only four of the five add a
    // particle: 2 + 10 = 12.
    frames(5, kStep);
    EXPECT_EQ(sparks.particles().size(), 12u);
    // About 0.67 s have passed now. The burst died at 0.5 s, but a particle emitted near 0.2 s
    // lives until about 0.7 s.
    advance(0.45, kStep);
    EXPECT_TRUE(sparks.isPlaying()) << "the last emitted still lives";
}

TEST_F(ParticleSystemTest, TheSameObjectGivesTheSameParticlesOnEveryRun)
{
    // Each call plays in a World of its own, so two results share nothing but the arguments. With
    // seed 0 the object's name decides the draws.
    const auto firstPlay = [](const std::string& name, std::uint64_t seed, int plays = 1) {
        World w;
        auto& s = w.scene().create(name).add<ParticleSystem>();
        s.seed = seed;
        for (int i = 0; i < plays; ++i)
            s.play();
        w.tick(kStep);
        std::vector<glm::vec3> velocities;
        for (const auto& p : s.particles())
            velocities.push_back(p.velocity);
        return velocities;
    };
    EXPECT_EQ(firstPlay("combo1_VFX", 0), firstPlay("combo1_VFX", 0));
    EXPECT_NE(firstPlay("combo1_VFX", 0), firstPlay("combo2_VFX", 0));
    EXPECT_EQ(firstPlay("combo1_VFX", 7), firstPlay("combo2_VFX", 7)) << "an explicit seed wins over the name";
    // A second play replaces the first burst, so the two lists differ in the values drawn and not
    // in the number of particles.
    EXPECT_NE(firstPlay("combo1_VFX", 0, 2), firstPlay("combo1_VFX", 0, 1)) << "each play draws its own burst";
    EXPECT_EQ(firstPlay("combo1_VFX", 0, 2), firstPlay("combo1_VFX", 0, 2));

    for (int i = 0; i < 3; ++i)
        sparks.play();
    // A new World starts from the same random state, so an equal next number shows that the plays
    // above drew nothing from the game's generator.
    World untouched;
    EXPECT_EQ(world.random().next(), untouched.random().next()) << "effects leave the game's random numbers alone";
}

} // namespace
} // namespace tb::test
