#pragma once

#include "render/Flat.hpp"
#include "render/Shadows.hpp"
#include "render/Solids.hpp"

#include <glm/glm.hpp>

namespace tb {
class Object;
class Animator;
} // namespace tb

namespace tb::render {

// How a figure is dressed: a wrestler in trunks and boots in the roster's colours and build,
// anyone else (the crowd) in a shirt and trousers of their own.
struct Dress {
    glm::vec3 skin{0.85f, 0.64f, 0.5f}, hair{0.1f}, torso{0.5f}, upperLegs{0.2f}, lowerLegs{0.2f}, boots{0.12f}, trim{0.9f};
    float height = 1.0f, width = 1.0f;
    bool taped = false; // knee pads, wrist tape and boot tops in the trim
};

// A posed figure: limbs between the skeleton's joints with the figure's proportions and dress,
// its shadow on the ground under the pelvis.
class FigureDrawer {
public:
    // Adds the figure's solids and its shadow; returns the frame a held prop takes: between the
    // hands, turned with the chest.
    glm::mat4 draw(const Object& o, const Animator& animator, const Dress& dress, Solids& solids, FlatBatch& blended,
                   const Shadows& shadows) const;
};

} // namespace tb::render
