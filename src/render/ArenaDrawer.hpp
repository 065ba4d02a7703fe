#pragma once

#include "render/Solids.hpp"

#include <glm/glm.hpp>

namespace tb::render {

// The arena's pieces: what each is drawn as in its box.
enum class Piece { Block, Ring, Post, Rope, Hammer, Chair, Table, Stair };

// The arena: the floor of the hall and each piece drawn as what it is, in its box (a frame,
// the box's centre and half sizes in that frame).
class ArenaDrawer {
public:
    void floor(Solids& solids) const;
    void piece(Piece piece, const glm::vec3& colour, const glm::mat4& frame, const glm::vec3& c, const glm::vec3& h,
               Solids& solids) const;
    // The weapons by the ring, which cast a spot like the figures.
    static bool isProp(Piece piece);
};

} // namespace tb::render
