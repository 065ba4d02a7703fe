/*
 * Works out a whole effect when it starts and then answers by formula, with no step per frame.
 * `play` draws each particle's emission time and velocity into `run_`. `particles` reads that list
 * and computes where the live ones are from the time since `playedAt`. Until `play` has run, or
 * after `stop`, it yields an empty list.
 */
#include "platform/particles/ParticleSystem.hpp"

#include "platform/Object.hpp"
#include "platform/Random.hpp"
#include "platform/World.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace tb {
namespace {

constexpr int kMaxParticles = 1024;           // per play
constexpr float kRadians = 0.017453292f;      // per degree
constexpr float kFullTurnRadians = 6.2831853f;

std::uint64_t nameSeed(const std::string& name)
{
    std::uint64_t h = 0xcbf29ce484222325ULL; // FNV-1a
    for (const unsigned char c : name) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

} // namespace

double ParticleSystem::age() const { return world().time().time() - run_.playedAt; }

void ParticleSystem::play()
{
    if (!isActiveAndEnabled())
        return;
    // Counted before seeding, so successive plays get different seeds; `stop` leaves the count
    // alone.
    ++run_.playCount;
    run_.playing = true;
    run_.playedAt = world().time().time();

    // Each play draws its own particles, the same ones on every run.
    Random random((seed != 0 ? seed : nameSeed(object().name())) + static_cast<std::uint64_t>(run_.playCount));
    const int extra = rate > 0.0f && duration > 0.0f ? static_cast<int>(std::floor(rate * duration)) : 0;
    // A burst of 16 with rate 20 over 0.5 s gives 16 + 10 = 26; past the cap, the latest emissions
    // are dropped.
    const int count = std::clamp(std::max(burst, 0) + extra, 0, kMaxParticles);
    run_.emissions.clear();
    run_.emissions.reserve(static_cast<std::size_t>(count));
    const float cone = std::clamp(coneDegrees, 0.0f, 180.0f) * kRadians;
    float last = 0.0f;
    for (int i = 0; i < count; ++i) {
        Emission e;
        // With burst 16 and rate 20, particle 16 leaves at 1/20 = 0.05 s and particle 25 at 0.5 s.
        // At rate 0 `extra` is 0, so the division is not reached.
        e.at = i < burst ? 0.0f : static_cast<float>(i - burst + 1) / rate;
        // A direction within the cone, spread evenly over its cap.
        const float cosTilt = 1.0f - random.value() * (1.0f - std::cos(cone));
        // Rounding could push the difference just below zero, and the root would then be NaN.
        const float sinTilt = std::sqrt(std::max(0.0f, 1.0f - cosTilt * cosTilt));
        const float around = random.value() * kFullTurnRadians;
        const glm::vec3 direction{sinTilt * std::cos(around), sinTilt * std::sin(around), cosTilt};
        const float pace = speed * (1.0f - std::clamp(speedSpread, 0.0f, 1.0f) * random.value());
        e.velocity = direction * pace;
        last = std::max(last, e.at);
        run_.emissions.push_back(e);
    }
    // Counted from the play, not the world clock, to match `age()`.
    run_.endsAt = static_cast<double>(last) + std::max(lifetime, 0.0f);
}

void ParticleSystem::stop()
{
    run_.playing = false;
    run_.emissions.clear();
}

bool ParticleSystem::isPlaying() const { return run_.playing && age() < run_.endsAt; }

std::vector<ParticleSystem::Particle> ParticleSystem::particles() const
{
    std::vector<Particle> alive;
    particles(alive);
    return alive;
}

void ParticleSystem::particles(std::vector<Particle>& alive) const
{
    alive.clear();
    if (!isPlaying())
        return;
    const auto now = static_cast<float>(age());
    const Transform& tf = transform();
    // Read afresh on each call, so particles in flight move and turn with the object.
    const glm::vec3 origin = tf.position();
    const glm::quat turn = tf.rotation();
    for (const Emission& e : run_.emissions) {
        const float a = now - e.at;
        if (a < 0.0f || a >= lifetime)
            continue;
        const glm::vec3 v0 = turn * e.velocity;
        Particle p;
        p.position = origin + v0 * a + 0.5f * gravity * a * a;
        p.velocity = v0 + gravity * a;
        p.age = a;
        p.lifetime = lifetime;
        p.size = size;
        alive.push_back(p);
    }
}

void ParticleSystem::onEnable()
{
    if (playOnEnable)
        play();
}

void ParticleSystem::onDisable() { stop(); }

} // namespace tb
