#pragma once

#include <glm/glm.hpp>

// The arena's lighting, shared by the lit shaders' uniforms and the shadows.
namespace tb::render {

inline constexpr glm::vec3 kLightFrom{0.35f, 1.0f, 0.45f}; // towards the arena's lights
inline constexpr glm::vec3 kHaze{0.05f, 0.05f, 0.08f};     // the hall's dark, also the clear colour

} // namespace tb::render
