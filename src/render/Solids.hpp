#pragma once

#include "render/Meshes.hpp"

#include <glm/glm.hpp>

#include <array>
#include <cstddef>
#include <vector>

namespace tb::render {

// How finely the round shapes are cut: finer for what is large on screen.
enum Detail : std::size_t { Fine, Medium, Coarse, DetailCount };

// Solids to draw, as copies of the shared meshes: boxes, balls, the rounded ends of limbs and
// tubes, the round ones at the detail set when they were added.
class Solids {
public:
    std::vector<Instance> cubes;
    std::array<std::vector<Instance>, DetailCount> spheres, caps, cylinders;
    Detail detail = Fine;

    void clear();
    bool empty() const;

    void box(const glm::mat4& frame, const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec4& colour);
    void ball(const glm::mat4& frame, const glm::vec3& center, float radius, const glm::vec4& colour);
    // A unit tube (radius 1, y from -0.5 to 0.5) under `model`.
    void tube(const glm::mat4& model, const glm::vec4& colour);
    // A capsule standing along the frame's y axis, centred on `center`.
    void capsule(const glm::mat4& frame, const glm::vec3& center, float radius, float height, const glm::vec4& colour);
    // A capsule from one world point to another.
    void limb(const glm::vec3& a, const glm::vec3& b, float radius, const glm::vec4& colour);
    // A band round a limb from a to b at `at` (0..1) along it, like tape or a pad.
    void band(const glm::vec3& a, const glm::vec3& b, float at, float radius, float width, const glm::vec4& colour);

    // A frame whose y axis runs from a to b, centred between them.
    static glm::mat4 along(const glm::vec3& a, const glm::vec3& b);
};

} // namespace tb::render
