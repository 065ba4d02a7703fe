#pragma once

#include <cstdint>
#include <set>
#include <utility>

namespace tb {

class Collider;
class Scene;

// The physics world of the loaded scene.
class Physics {
public:
    // Stops (or restores) collisions between two colliders.
    void ignoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    bool ignoring(const Collider& a, const Collider& b) const;

    // One fixed step: integration, then the buffered trigger and collision events.
    void step(Scene& scene, float dt);
    void reset();

private:
    static std::pair<std::uint32_t, std::uint32_t> pairOf(const Collider& a, const Collider& b);

    std::set<std::pair<std::uint32_t, std::uint32_t>> ignored_;
};

} // namespace tb
