#include "content/ControlsScreen.hpp"

#include "content/KeysPage.hpp"
#include "content/UiKit.hpp"
#include "content/gameplay/ControlFaces.hpp"
#include "fight/TouchLayout.hpp"
#include "menus/ControlHandle.hpp"
#include "menus/ControlsEditor.hpp"
#include "menus/KeysEditor.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/PointerRelay.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"

#include <string>

namespace tb {
namespace {

using namespace ui;

constexpr int kCanvasOrder = 20; // over the screens it opens from, their popups and panels
constexpr glm::vec4 kPausedRingVeil{0.0f, 0.0f, 0.0f, 0.35f};
constexpr glm::vec4 kStillTint{1.0f, 1.0f, 1.0f, 0.7f};
constexpr glm::vec4 kToolsColour{0.13f, 0.15f, 0.22f, 0.92f};
constexpr glm::vec4 kSelectionColour{0.96f, 0.76f, 0.18f, 0.45f};
constexpr glm::vec4 kMessageColour{1.0f, 0.55f, 0.45f, 1.0f};
constexpr glm::vec4 kUnseen{0.0f, 0.0f, 0.0f, 0.0f};
constexpr glm::vec4 kStickAreaColour{1.0f, 1.0f, 1.0f, 0.10f};

// The tools: two boxes along the top, either side of the fight's pause button (which the
// controls keep clear of) and clear of where the fight puts its controls. Reference units;
// in a box, from its top corners.
constexpr glm::vec2 kBoxSize{840.0f, 350.0f};
constexpr float kBoxTop = -24.0f;
constexpr float kBoxApart = 160.0f; // between the boxes: the pause button's column
constexpr float kInset = 40.0f;
constexpr float kRowA = -24.0f;  // the title; the left-handed switch, RESET, DONE
constexpr float kRowB = -144.0f; // the size slider; the opacity slider
constexpr float kRowC = -244.0f; // haptics; the hint
constexpr float kRowHeight = 96.0f;
constexpr float kLineHeight = 80.0f;
constexpr float kKeysLeft = 470.0f; // the KEYS page's button, right of the title
constexpr glm::vec2 kKeysButton{150.0f, kRowHeight};
constexpr float kButtonGap = 20.0f;
constexpr glm::vec2 kCornerButton{200.0f, kRowHeight};
constexpr glm::vec2 kSwitchSize{340.0f, kRowHeight};
constexpr glm::vec2 kSizeLabel{300.0f, kLineHeight};
constexpr glm::vec2 kSizeSlider{460.0f, 60.0f};
constexpr glm::vec2 kOpacityLabel{220.0f, kLineHeight};
constexpr glm::vec2 kOpacitySlider{540.0f, 60.0f};
constexpr float kSliderDrop = -10.0f; // a slider's top below its row's, centring it on the line
constexpr glm::vec2 kHapticsLabel{190.0f, kLineHeight};
constexpr glm::vec2 kStrengthSize{180.0f, kLineHeight};
constexpr float kStrengthGap = 12.0f;
constexpr glm::vec2 kHintSize{760.0f, kLineHeight};
constexpr glm::vec2 kMessageSize{1500.0f, 70.0f};
constexpr float kMessageGap = 16.0f;
constexpr glm::vec2 kPauseCaptionSize{300.0f, 44.0f}; // under the pause button, between the tools
constexpr float kPauseCaptionGap = 6.0f;

Place fromTopLeft(glm::vec2 offset, glm::vec2 size) { return at(anchor::TopLeft, offset, size); }
Place fromTopRight(glm::vec2 offset, glm::vec2 size) { return at(anchor::TopRight, offset, size); }

// A slider the finger takes over its whole bar: an unseen face catches the touches and the
// slider draws its track and fill. A press does not jump it: the finger carries the value from
// where it stands.
Slider& slider(Kit& kit, Object& parent, std::string name, const Place& place)
{
    Object& bar = kit.panel(parent, std::move(name), place, kUnseen).object();
    Slider& s = bar.add<Slider>();
    s.interactable = true;
    s.dragsFromValue = true;
    return s;
}

// The player takes a preview control by its face: the relay hands its pointers to a handle
// that tells the editor which control it is.
void makeHandle(Object& face, std::string_view control, ControlsEditor& editor)
{
    face.add<PointerRelay>();
    ControlHandle& handle = face.add<ControlHandle>();
    handle.editor = Ref<ControlsEditor>(editor);
    handle.control = std::string(control);
}

} // namespace

ControlsEditor& buildControlsScreen(Scene& scene, Object* parent, ControlsBackdrop backdrop, ClickSound* click)
{
    Kit kit(scene);
    kit.setClick(click);
    Object& canvas = scene.create("ControlsCanvas", parent);
    canvas.add<Canvas>().sortOrder = kCanvasOrder;
    ControlsEditor& editor = canvas.add<ControlsEditor>();

    // The backdrop stops every touch from reaching the screen under it.
    Image& screen = kit.panel(canvas, "ControlsScreen", fill(),
                              backdrop == ControlsBackdrop::PausedRing ? kPausedRingVeil : colour::Night);
    if (backdrop == ControlsBackdrop::RingStill)
        kit.picture(screen.object(), "ControlsRingStill", fill(), "menu_arena", kStillTint);

    // Where the fight's portraits stand, faint under the tools: no control may cover them.
    Object& fixedTargets = kit.node(screen.object(), "ControlsFixedTargets", fill());
    fixedTargets.get<RectTransform>()->keepsToSafeArea = true;
    const gameplay::PortraitSpots portraits =
        gameplay::buildPortraitSpots(scene, fixedTargets, gameplay::FaceKind::Pictures);

    const float boxX = (kBoxApart + kBoxSize.x) * 0.5f;
    Object& left =
        kit.panel(screen.object(), "ControlsTools", at(anchor::Top, {-boxX, kBoxTop}, kBoxSize), kToolsColour).object();
    Object& right =
        kit.panel(screen.object(), "ControlsToolsRight", at(anchor::Top, {boxX, kBoxTop}, kBoxSize), kToolsColour).object();

    kit.text(left, "ControlsTitle", fromTopLeft({kInset, kRowA}, {420.0f, kRowHeight}), "CONTROLS", font::Heading,
             TextAlignment::MiddleLeft, colour::Gold);
    Text& sizeLabel = kit.text(left, "ControlSizeLabel", fromTopLeft({kInset, kRowB}, kSizeLabel), "PUNCH SIZE",
                               font::Body, TextAlignment::MiddleLeft);
    Slider& size = slider(kit, left, "ControlSizeSlider", fromTopLeft({kInset + kSizeLabel.x, kRowB + kSliderDrop}, kSizeSlider));
    kit.text(left, "HapticsLabel", fromTopLeft({kInset, kRowC}, kHapticsLabel), "HAPTICS", font::Body,
             TextAlignment::MiddleLeft);
    struct Strength {
        const char* name;
        const char* caption;
        const char* value;
    };
    const Strength strengths[] = {{"HapticsOff", "OFF", "Off"}, {"HapticsLight", "LIGHT", "Light"},
                                  {"HapticsStrong", "STRONG", "Strong"}};
    float x = kInset + kHapticsLabel.x;
    for (std::size_t i = 0; i < std::size(strengths); ++i) {
        const Strength& s = strengths[i];
        Button& b = kit.button(left, s.name, fromTopLeft({x, kRowC}, kStrengthSize), s.caption, editor, "SetHaptics",
                               s.value, colour::Steel);
        editor.hapticsChoices[i] = Ref<Image>(*b.object().get<Image>());
        x += kStrengthSize.x + kStrengthGap;
    }

    // The back key works DONE: the screen saves and leaves.
    kit.backKey(kit.button(right, "ControlsDone", fromTopRight({-kInset, kRowA}, kCornerButton), "DONE", editor, "Done",
                           {}, colour::Green));
    kit.button(right, "ControlsReset", fromTopRight({-kInset - kCornerButton.x - kButtonGap, kRowA}, kCornerButton),
               "RESET", editor, "Reset", {}, colour::Steel);
    Button& hands = kit.button(
        right, "LeftHandedSwitch", fromTopRight({-kInset - 2.0f * (kCornerButton.x + kButtonGap), kRowA}, kSwitchSize),
        "LEFT-HANDED: OFF", editor, "SwitchHands", {}, colour::Steel);
    kit.text(right, "OpacityLabel", fromTopLeft({kInset, kRowB}, kOpacityLabel), "OPACITY", font::Body,
             TextAlignment::MiddleLeft);
    Slider& opacity = slider(kit, right, "OpacitySlider",
                             fromTopLeft({kInset + kOpacityLabel.x, kRowB + kSliderDrop}, kOpacitySlider));
    kit.text(right, "ControlsHint", fromTopRight({-kInset, kRowC}, kHintSize), "Drag to move, pinch or slide to resize",
             font::Small, TextAlignment::MiddleRight, colour::Mist);

    Text& message = kit.text(screen.object(), "ControlsMessage",
                             at(anchor::Top, {0.0f, kBoxTop - kBoxSize.y - kMessageGap}, kMessageSize), "",
                             font::Heading, TextAlignment::MiddleCenter, kMessageColour);

    // The fight's controls, laid by the fight's own layout code, over the tools so a control
    // carried there stays in sight and in reach; the selected one stands on a frame.
    Image& frame = kit.panel(screen.object(), "ControlsSelection", at(anchor::BottomLeft, glm::vec2(0.0f), glm::vec2(0.0f)),
                             kSelectionColour);
    frame.raycastTarget = false;
    // Where the fight's pause button stands: shown, named, and kept clear.
    Object& pauseColumn = kit.node(screen.object(), "ControlsPauseColumn", fill());
    pauseColumn.get<RectTransform>()->keepsToSafeArea = true;
    Object& pause = gameplay::buildPauseFace(scene, pauseColumn, gameplay::FaceKind::Pictures);
    pause.get<Image>()->raycastTarget = false;
    kit.text(pause, "PauseCaption", at(anchor::Bottom, {0.0f, -kPauseCaptionSize.y - kPauseCaptionGap}, kPauseCaptionSize),
             "PAUSE (in the fight)", font::Small, TextAlignment::MiddleCenter, colour::Mist);
    Object& previewRoot = kit.node(screen.object(), "ControlsPreview", fill());
    previewRoot.get<RectTransform>()->keepsToSafeArea = true;
    TouchLayout& preview = previewRoot.add<TouchLayout>();
    gameplay::keepClear(preview, pause, portraits);
    preview.notice = Ref<Text>(message);
    const gameplay::ControlFaces faces =
        gameplay::buildControlFaces(scene, previewRoot, previewRoot, gameplay::FaceKind::Pictures);
    // The stick is taken by its ring; its whole area, where the thumb lands in the fight and
    // which no control may cover, shows faintly round it.
    faces.stickArea->get<Image>()->raycastTarget = false;
    faces.stickArea->get<Image>()->colour = kStickAreaColour;
    faces.ring->get<Image>()->raycastTarget = true;
    makeHandle(*faces.ring, "JoystickArea", editor);
    for (const gameplay::ControlFaces::Strike& strike : faces.strikes)
        makeHandle(*strike.face, strike.face->name(), editor);
    for (Object* face : {faces.combo, faces.object, faces.hammer})
        makeHandle(*face, face->name(), editor);

    // The KEYS page covers the whole screen, the preview too.
    KeysEditor& keys = buildKeysPage(kit, screen.object());
    kit.button(left, "ControlsKeys", fromTopLeft({kKeysLeft, kRowA}, kKeysButton), "KEYS", keys, "OpenKeys", {},
               colour::Steel);

    editor.screen = Ref<Object>(screen.object());
    editor.keys = Ref<KeysEditor>(keys);
    editor.preview = Ref<TouchLayout>(preview);
    editor.sizeSlider = Ref<Slider>(size);
    editor.sizeLabel = Ref<Text>(sizeLabel);
    editor.opacitySlider = Ref<Slider>(opacity);
    editor.selection = Ref<Object>(frame.object());
    editor.message = Ref<Text>(message);
    editor.handedSwitch = Ref<Image>(*hands.object().get<Image>());
    editor.handedCaption = Ref<Text>(*hands.object().transform().children().front()->get<Text>());
    editor.chosenColour = colour::Gold;
    editor.otherColour = colour::Steel;
    screen.object().setActive(false);
    return editor;
}

} // namespace tb
