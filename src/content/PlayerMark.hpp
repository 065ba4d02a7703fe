#pragma once

#include "platform/Component.hpp"

#include <glm/glm.hpp>

namespace tb {

// A ring of light on the ground under its object. Under the wrestler the player steers, in
// the colour of the player's corner (the edge of the player's portrait): the player's fighters
// carry it, so it follows the fighter in play and is gone while an exchange's doubles and cut
// shots stand in. Under a prop by the ring, in gold, while the player can take it.
class PlayerMark : public Component {
public:
    glm::vec4 colour{1.0f};
    float radius = 0.6f; // metres, the ring's outer edge
};

} // namespace tb
