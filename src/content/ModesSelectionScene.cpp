/*
 * Builds the difficulty screen on one canvas: a backdrop, two corner buttons, a title and a row of
 * three cards driven by a small table. The buttons share one ModeSelection component as target and
 * name the operation to run on it, so that component is created first. The cards' markers and the
 * audio objects are handed back to it as references.
 */
#include "content/ModesSelectionScene.hpp"

#include "content/UiKit.hpp"
#include "menus/ModeSelection.hpp"

namespace tb {
namespace {

constexpr float kEdge = 40.0f; // reference units from the screen's edges
const glm::vec2 kCornerButton{240.0f, 100.0f};
const glm::vec2 kModeCard{480.0f, 600.0f};
constexpr float kModeSpacing = 560.0f;
constexpr float kModeRowY = -40.0f;
const glm::vec2 kMarkerSize{320.0f, 70.0f};

struct ModeCard {
    const char* name;       // the button's object
    const char* title;
    const char* blurb;
    // Passed by name to the kit, so it must match an operation of ModeSelection.
    const char* operation;
    glm::vec4 colour;
};

} // namespace

void buildModesSelection(Scene& scene)
{
    using namespace ui;
    Kit kit(scene);

    Object& root = scene.create("Mode Screen");
    auto& screen = root.add<ModeSelection>();
    const MenuAudio audio = menuAudio(scene);
    kit.setClick(&audio.click);

    Object& canvas = kit.canvas("Mode Canvas");
    kit.panel(canvas, "Backdrop", fill(), colour::Night);
    kit.backKey(kit.button(canvas, "Back", at(anchor::TopLeft, {kEdge, -kEdge}, kCornerButton), "BACK", screen, "Back",
                           {}, colour::Steel));
    kit.button(canvas, "Training", at(anchor::TopRight, {-kEdge, -kEdge}, kCornerButton), "TRAINING", screen, "Training",
               {}, colour::Green);
    kit.text(canvas, "Title", at(anchor::Top, {0.0f, -kEdge}, {900.0f, 110.0f}), "CHOOSE DIFFICULTY", font::Heading,
             TextAlignment::MiddleCenter, colour::Gold);

    const ModeCard cards[] = {
        {"Easy", "EASY", "Ten bouts to learn the ropes.", "Easy", colour::Green},
        {"Medium", "MEDIUM", "Tougher rivals, and more tag teams.", "Medium", colour::Steel},
        {"Hard", "HARD", "The champions' circuit. No mercy.", "Hard", colour::Rope},
    };
    // Card centres fall at -560, 0 and 560; with cards 480 wide that leaves gaps of 80. A fourth
    // card would need a new starting x to keep the row centred.
    float x = -kModeSpacing;
    for (const ModeCard& c : cards) {
        // The caption is empty because the title and blurb are separate texts laid on the card.
        Button& button = kit.button(canvas, c.name, centred({x, kModeRowY}, kModeCard), "", screen, c.operation, {},
                                    c.colour);
        Object& card = button.object();
        kit.text(card, "Mode Title", at(anchor::Top, {0.0f, -110.0f}, {440.0f, 110.0f}), c.title, font::Title);
        kit.text(card, "Mode Blurb", centred({0.0f, -80.0f}, {400.0f, 200.0f}), c.blurb, font::Body);
        Image& marker = kit.panel(card, std::string(c.name) + " Marker", at(anchor::Top, {0.0f, -20.0f}, kMarkerSize),
                                  colour::Gold);
        // The marker lies over the button, so it must not take the pointer itself or presses on it
        // would miss the card.
        marker.raycastTarget = false;
        kit.text(marker.object(), "Marker Text", fill(), "SELECTED", font::Small, TextAlignment::MiddleCenter,
                 colour::Night);
        // Markers are appended in table order, Easy, Medium, Hard, so reordering the cards also
        // reorders this list.
        screen.selector.emplace_back(marker.object());
        x += kModeSpacing;
    }

    screen.music = Ref<Object>(audio.music);
    screen.sound = Ref<Object>(audio.sound);
}

} // namespace tb
