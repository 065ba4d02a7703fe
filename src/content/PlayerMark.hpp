#pragma once

#include "platform/Component.hpp"

#include <glm/glm.hpp>

namespace tb {

// A ring of light on the mat under the wrestler the player steers, in the colour of the
// player's corner (the edge of the player's portrait). The player's fighters carry it, so it
// follows the fighter in play and is gone while an exchange's doubles and cut shots stand in.
class PlayerMark : public Component {
public:
    glm::vec4 colour{1.0f};
    float radius = 0.6f; // metres, the ring's outer edge
};

} // namespace tb
