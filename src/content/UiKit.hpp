#pragma once

#include "platform/Object.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

#include <glm/glm.hpp>

#include <string>
#include <string_view>

namespace tb {

class ButtonKeys;
class ClickSound;
class ServiceMessage;

// Building blocks of the menu screens, on the 1920 x 1080 reference canvas.
namespace ui {

// Anchor points of a parent's rectangle.
namespace anchor {
inline const glm::vec2 TopLeft{0.0f, 1.0f};
inline const glm::vec2 Top{0.5f, 1.0f};
inline const glm::vec2 TopRight{1.0f, 1.0f};
inline const glm::vec2 Left{0.0f, 0.5f};
inline const glm::vec2 Centre{0.5f, 0.5f};
inline const glm::vec2 Right{1.0f, 0.5f};
inline const glm::vec2 BottomLeft{0.0f, 0.0f};
inline const glm::vec2 Bottom{0.5f, 0.0f};
inline const glm::vec2 BottomRight{1.0f, 0.0f};
} // namespace anchor

// Where a widget sits in its parent (see RectTransform).
struct Place {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

// Pinned to a point of the parent, its own matching point there: at(anchor::TopLeft, {40,
// -40}, ...) sits 40 units in from the parent's top-left corner.
Place at(glm::vec2 anchorPoint, glm::vec2 offset, glm::vec2 size);
// Centred on the parent's middle, moved by `offset`.
Place centred(glm::vec2 offset, glm::vec2 size);
// The parent's whole rectangle, less `inset` on every side.
Place fill(float inset = 0.0f);
// A band across the parent's full width, `height` tall, pinned to its top (or bottom) edge.
Place topBand(float height, float offset = 0.0f);
Place bottomBand(float height, float offset = 0.0f);

namespace colour {
inline const glm::vec4 Night{0.05f, 0.06f, 0.10f, 1.0f};     // backdrops
inline const glm::vec4 Canvas{0.13f, 0.15f, 0.22f, 1.0f};    // ring-mat blue of panels
inline const glm::vec4 Veil{0.0f, 0.0f, 0.0f, 0.72f};        // behind dialogs
inline const glm::vec4 Rope{0.85f, 0.12f, 0.16f, 1.0f};      // the main buttons' red
inline const glm::vec4 Steel{0.30f, 0.34f, 0.42f, 1.0f};     // secondary buttons
inline const glm::vec4 Gold{0.96f, 0.76f, 0.18f, 1.0f};      // coins, highlights
inline const glm::vec4 Green{0.20f, 0.68f, 0.32f, 1.0f};     // confirm
inline const glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
inline const glm::vec4 Mist{0.78f, 0.80f, 0.86f, 1.0f};      // quiet text
inline const glm::vec4 Shade{0.0f, 0.0f, 0.0f, 0.55f};       // locks, empty bar tracks
} // namespace colour

namespace font {
inline constexpr float Title = 96.0f;
inline constexpr float Heading = 60.0f;
inline constexpr float Button = 44.0f;
inline constexpr float Body = 34.0f;
inline constexpr float Small = 26.0f;
} // namespace font

// How wide a line of these words is at this font size, reference units: the UI font's
// advances (a font size is the font's line height, about 1.16 of its em).
float textWidth(std::string_view words, float fontSize);
// The largest font size up to `preferred` at which the words fit on one line of `box`.
float fittingSize(std::string_view words, glm::vec2 box, float preferred);

// The scene a screen is built in, and the click its buttons make.
class Kit {
public:
    explicit Kit(Scene& scene) : scene_(scene) {}

    Scene& scene() const { return scene_; }
    // Every button made from now on plays this when pressed.
    void setClick(ClickSound* click) { click_ = click; }
    // The back key works this button as a finger would. Each screen and each popup names
    // its way back; of those, the one a finger could reach acts, so an open popup closes
    // before its screen is left.
    void backKey(Button& button);

    // A canvas covering the screen.
    Object& canvas(std::string name, int sortOrder = 0);
    // A placed rectangle that draws nothing.
    Object& node(Object& parent, std::string name, const Place& place);
    // A filled rectangle that stops touches (backdrops, dialogs, veils).
    Image& panel(Object& parent, std::string name, const Place& place, glm::vec4 colour);
    // A named picture that lets touches through.
    Image& picture(Object& parent, std::string name, const Place& place, std::string pictureName,
                   glm::vec4 tint = colour::White);
    Text& text(Object& parent, std::string name, const Place& place, std::string words, float size = font::Body,
               TextAlignment alignment = TextAlignment::MiddleCenter, glm::vec4 colour = colour::White);
    // A button with a caption that calls `operation` on `target` when tapped (and the click
    // when pressed).
    Button& button(Object& parent, std::string name, const Place& place, std::string caption, Behaviour& target,
                   std::string_view operation, CallArg arg = {}, glm::vec4 colour = colour::Rope);
    // Makes an object made otherwise a button, which clicks like every other.
    Button& makeButton(Object& o, Behaviour& target, std::string_view operation, CallArg arg = {});
    // A bar: a dark track and, inside it, the image whose fill amount shows the value. Starts
    // empty; returns the fill.
    Image& bar(Object& parent, std::string name, const Place& place, glm::vec4 fillColour);
    // A dialog box over a veil that covers the screen and stops touches from reaching what
    // lies under it. Show and hide the veil; fill the box.
    struct Dialog {
        Object& veil;
        Object& box;
    };
    Dialog dialog(Object& parent, std::string name, glm::vec2 size);
    // The screen's line for a service that cannot act, on a canvas of its own over
    // everything; it never takes a touch.
    ServiceMessage& serviceMessage();

private:
    Scene& scene_;
    ClickSound* click_ = nullptr;
    ButtonKeys* backKeys_ = nullptr; // made with the first way back
};

// A menu screen's two audio sources, which its behaviour switches by "Music" and "Sound":
// "Music" plays one of the game's music loops, chosen at random, and "Sound" carries the
// buttons' click.
struct MenuAudio {
    Object& music;
    Object& sound;
    ClickSound& click;
};
MenuAudio menuAudio(Scene& scene);

} // namespace ui
} // namespace tb
