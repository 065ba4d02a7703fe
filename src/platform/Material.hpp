#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace tb {

// How a surface is drawn: a colour and the name of its main texture. Materials are shared:
// every object drawn with one changes when it does.
struct Material {
    std::string name;
    std::string mainTexture; // picture name; empty draws the plain colour
    glm::vec4 colour{1.0f};
};

using MaterialRef = std::shared_ptr<Material>;

} // namespace tb
