#pragma once

#include "platform/Object.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

#include <glm/glm.hpp>

#include <string>

// Building blocks of the fight scene's screens, on the 1920 x 1080 reference canvas.
namespace tb::gameplay::widgets {

// Where a widget hangs in its parent: the anchor point (0..1 of the parent) that is also its pivot.
struct Anchor {
    glm::vec2 point;
};
inline constexpr Anchor kTopLeft{{0.0f, 1.0f}};
inline constexpr Anchor kTop{{0.5f, 1.0f}};
inline constexpr Anchor kTopRight{{1.0f, 1.0f}};
inline constexpr Anchor kLeft{{0.0f, 0.5f}};
inline constexpr Anchor kCentre{{0.5f, 0.5f}};
inline constexpr Anchor kRight{{1.0f, 0.5f}};
inline constexpr Anchor kBottomLeft{{0.0f, 0.0f}};
inline constexpr Anchor kBottom{{0.5f, 0.0f}};
inline constexpr Anchor kBottomRight{{1.0f, 0.0f}};

inline constexpr glm::vec4 kPanelColour{0.05f, 0.05f, 0.08f, 0.85f};
inline constexpr glm::vec4 kButtonColour{0.85f, 0.15f, 0.1f, 1.0f};
inline constexpr glm::vec4 kLabelColour{1.0f, 1.0f, 1.0f, 1.0f};

// A canvas root object.
Object& canvas(Scene& scene, Object* parent, const std::string& name, int sortOrder);
// A rectangle: `offset` from the anchor point (reference units, +y up), `size` reference units.
Object& rect(Scene& scene, Object& parent, const std::string& name, Anchor anchor, glm::vec2 offset, glm::vec2 size);
// A rectangle that fills its parent.
Object& fill(Scene& scene, Object& parent, const std::string& name);
// A full-screen panel that catches touches, so nothing under it is pressed.
Object& panel(Scene& scene, Object& parent, const std::string& name, glm::vec4 colour = kPanelColour);
Image& image(Scene& scene, Object& parent, const std::string& name, Anchor anchor, glm::vec2 offset, glm::vec2 size,
             glm::vec4 colour, bool acceptsTouches = false);
Text& text(Scene& scene, Object& parent, const std::string& name, Anchor anchor, glm::vec2 offset, glm::vec2 size,
           const std::string& words, float fontSize);
// A button with its label; the caller binds it. The label is `labelSize` (or a share of the
// button's height) or smaller, so that it fits on one line.
Button& button(Scene& scene, Object& parent, const std::string& name, Anchor anchor, glm::vec2 offset, glm::vec2 size,
               const std::string& label, glm::vec4 colour = kButtonColour, float labelSize = 0.0f);
// A button's face and label with no button on it (a picture of one).
Image& plate(Scene& scene, Object& parent, const std::string& name, Anchor anchor, glm::vec2 offset, glm::vec2 size,
             const std::string& label, glm::vec4 colour = kButtonColour, float labelSize = 0.0f);
Slider& bar(Scene& scene, Object& parent, const std::string& name, Anchor anchor, glm::vec2 offset, glm::vec2 size);

} // namespace tb::gameplay::widgets
