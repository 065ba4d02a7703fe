#pragma once

#include "render/Solids.hpp"

#include "content/Look.hpp"

#include <glm/glm.hpp>

namespace tb::render {

// The arena: the floor of the hall and each piece drawn as what it is, in the colours of its
// kind, in its box (a frame, the box's centre and half sizes in that frame).
class ArenaDrawer {
public:
    void floor(Solids& solids) const;
    void piece(Look::Kind kind, const glm::mat4& frame, const glm::vec3& c, const glm::vec3& h, Solids& solids) const;
    // The weapons, which cast a spot like the figures where they rest.
    static bool isProp(Look::Kind kind);
};

} // namespace tb::render
