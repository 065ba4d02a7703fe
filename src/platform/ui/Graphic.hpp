#pragma once

#include "platform/Component.hpp"

#include <glm/glm.hpp>

namespace tb {

// Something a canvas draws in its object's rectangle: an image or a text. A graphic that is
// a raycast target accepts touches: they land on it and stop there, going to the pointer
// target at or above its object (or to nothing, as on a plain panel). One that is not lets
// touches through to whatever lies under it.
class Graphic : public Component {
public:
    glm::vec4 colour{1.0f}; // linear RGBA, 0..1
    bool raycastTarget = true;
};

} // namespace tb
