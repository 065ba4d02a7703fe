#pragma once

#include "render/Flat.hpp"

#include <glm/glm.hpp>

#include <vector>

namespace tb::render {

// Soft dark spots under what stands in the arena, on whatever is under it: the top of the
// highest flat solid box right under the spot (the ring's mat), else the floor.
class Shadows {
public:
    void clear() { grounds_.clear(); }
    // A box's top (world centre and half sizes) that things stand on.
    void addGround(const glm::vec3& centre, const glm::vec3& half);
    float groundUnder(const glm::vec3& p) const;
    // A spot of `radius` under `at`, a hair above the ground, pushed a little away from the
    // lights; `strength` 0..1 of the full darkness.
    void cast(FlatBatch& batch, const glm::vec3& at, float radius, float strength) const;

private:
    struct Ground {
        glm::vec2 min, max; // x and z
        float top = 0.0f;
    };
    std::vector<Ground> grounds_;
};

} // namespace tb::render
