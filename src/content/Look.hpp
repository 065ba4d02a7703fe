#pragma once

#include "platform/Component.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>

namespace tb {

class Object;

// What an object looks like in the 3D view, attached once when its scene is built: the
// renderer draws an object by its look and nothing else (an object without one is not drawn).
// A figure is posed by the animator on the same object; a piece fills its box in its object's
// frame, and a piece that hangs inside a figure is held in that figure's hands.
class Look : public Component {
public:
    // A Stand is a block of tiered seats filled with spectators (x along its rows, +z up the
    // tiers away from the ring); its animator carries the block's mood, as its crowd state set it.
    enum class Kind : std::uint8_t { Figure, Ring, Post, Rope, Hammer, Chair, Table, Stair, Car, Stand, Barrier, Ramp, Stage };

    Kind kind = Kind::Figure;
    glm::vec3 centre{0.0f};      // a piece's box, metres in its object's frame
    glm::vec3 halfExtents{0.0f};
    int wrestler = 0;            // a figure dressed as this roster wrestler (1..11); 0: anyone else,
    glm::vec3 colour{0.5f};      // who wears this colour

    // A wrestler's figure, in the roster's costume and build.
    static Look& wrestlerFigure(Object& o, int wrestlerNumber);
    // Anyone else's figure (the crowd, the dancers), in a colour of their own drawn from `who`.
    static Look& extraFigure(Object& o, std::string_view who);
    static Look& piece(Object& o, Kind kind, const glm::vec3& halfExtents, const glm::vec3& centre = glm::vec3(0.0f));
};

} // namespace tb
