#pragma once

#include "render/Dress.hpp"
#include "render/FigureMesh.hpp"
#include "render/Flat.hpp"
#include "render/Shadows.hpp"

#include <glm/glm.hpp>

namespace tb {
class Object;
class Animator;
} // namespace tb

namespace tb::render {

// A posed figure: its skin's joints where the pose puts them, with the figure's proportions,
// in its dress's palette; its shadow on the ground under the pelvis.
class FigureDrawer {
public:
    // Fills `figure` (the detail is the caller's) and adds the shadow; returns the frame a held
    // prop takes: between the hands, turned with the chest.
    glm::mat4 draw(const Object& o, const Animator& animator, const Dress& dress, SkinnedFigure& figure, FlatBatch& blended,
                   const Shadows& shadows) const;
};

} // namespace tb::render
