#pragma once

#include "render/Dress.hpp"
#include "render/Solids.hpp"

#include "platform/anim/Pose.hpp"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace tb::render {

// The parts of a figure's body by what they wear: a figure's palette gives each its colour,
// so every dress, a wrestler's and an extra's, is the one mesh.
enum Paint : std::uint8_t {
    Skin, Hair, Torso, Belt, Trunks, Thigh, Shin, LowShin, Boots, Wrist, KneePad, BootBand, Eye, PaintCount
};

// A corner of the figure's skin at rest (build 1, figure space): it follows two joints, the
// second by `weight`, and wears a paint.
struct SkinVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 joints; // joint numbers, as floats for the vertex stage
    float weight;     // of the second joint
    float paint;
};

// One smooth skin over the whole skeleton: the limbs are round tubes whose rings near a joint
// follow both bones that meet there, so a bent elbow or knee stays closed.
struct FigureMesh {
    std::vector<SkinVertex> vertices;
    std::vector<std::uint16_t> indices; // triangles, counter-clockwise from outside

    static FigureMesh build(Detail detail);
    // Where each joint stands at rest, build 1, figure space.
    static const std::array<glm::vec3, kJointCount>& restPlaces();
};

// What the vertex stage blends: each joint's matrix from rest to where the pose puts it.
using JointMatrices = std::array<glm::mat4, kJointCount>;
using Palette = std::array<glm::vec4, PaintCount>;

Palette paletteOf(const Dress& dress);

// A figure to draw this frame: its skin posed and dressed, cut at a detail.
struct SkinnedFigure {
    JointMatrices joints{};
    Palette palette{};
    Detail detail = Fine;
};

} // namespace tb::render
