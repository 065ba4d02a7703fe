#pragma once

#include <glm/glm.hpp>

namespace tb::render {

// How a figure is dressed: a wrestler in trunks and boots in the roster's colours and build,
// anyone else (the crowd) in a shirt and trousers of their own.
struct Dress {
    glm::vec3 skin{0.85f, 0.64f, 0.5f}, hair{0.1f}, torso{0.5f}, upperLegs{0.2f}, lowerLegs{0.2f}, boots{0.12f}, trim{0.9f};
    float height = 1.0f, width = 1.0f;
    bool taped = false; // knee pads, wrist tape and boot tops in the trim
};

} // namespace tb::render
