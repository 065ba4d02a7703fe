#pragma once

#include "platform/Component.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace tb {

// A burst of particles from its object, for hit effects. `play` restarts the effect from its
// start; it plays only while the system runs (enabled, on an active object), as with audio,
// and switching it or its object off clears it. Particles move in game time (a time scale of
// 0 freezes them) from the object's position, along its forward axis within a cone, under
// gravity; the same object name and seed give the same particles on every run.
class ParticleSystem : public Component {
public:
    // One particle as the renderer draws it.
    struct Particle {
        glm::vec3 position{0.0f}; // world space
        glm::vec3 velocity{0.0f}; // metres per second, world space
        float age = 0.0f;         // seconds
        float lifetime = 0.0f;    // seconds
        float size = 0.0f;        // metres
    };

    int burst = 16;                 // particles emitted at once on play
    float rate = 0.0f;              // further particles per second while emitting
    float duration = 0.5f;          // seconds of emission
    float lifetime = 0.5f;          // seconds each particle lives
    float speed = 2.0f;             // metres per second at emission
    float speedSpread = 0.5f;       // fraction by which a particle's speed may fall short
    float coneDegrees = 35.0f;      // half-angle of the emission cone about forward
    glm::vec3 gravity{0.0f, -9.81f, 0.0f}; // metres per second squared
    float size = 0.06f;             // metres
    bool playOnEnable = false;
    // 0 derives the seed from the object's name.
    std::uint64_t seed = 0;

    void play();
    // Ends the effect at once: no more particles, none left.
    void stop();
    // From play until its last particle has died.
    bool isPlaying() const;
    // Plays that took effect since the system was made.
    int playCount() const { return run_.playCount; }

    // The particles alive now.
    std::vector<Particle> particles() const;
    // The same into `alive` (cleared first), which keeps its room from frame to frame.
    void particles(std::vector<Particle>& alive) const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    // A particle as emitted, relative to the object.
    struct Emission {
        float at = 0.0f;              // seconds after play
        glm::vec3 velocity{0.0f};     // object space
    };

    // What a play set going; a copy of the system (a template's copy) starts without it.
    struct Run {
        std::vector<Emission> emissions;
        double playedAt = 0.0;
        double endsAt = 0.0;
        int playCount = 0;
        bool playing = false;

        Run() = default;
        Run(const Run&) {}
        Run& operator=(const Run&) = delete;
    };

    double age() const;

    Run run_;
};

} // namespace tb
