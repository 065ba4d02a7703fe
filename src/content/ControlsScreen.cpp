#include "content/ControlsScreen.hpp"

#include "content/KeysPage.hpp"
#include "content/UiKit.hpp"
#include "content/gameplay/ControlFaces.hpp"
#include "fight/TouchLayout.hpp"
#include "menus/ControlHandle.hpp"
#include "menus/ControlsEditor.hpp"
#include "menus/KeysEditor.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/FitsWidth.hpp"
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

// The tools, in four boxes round the fight's fixed places, which the controls keep clear of
// and which stay in sight: a row of buttons across the top between the portraits and above
// the coach's board and the cue line; the two sliders either side of the pause button and its
// caption, under those; haptics and the hint in a row under all, above where the fight puts
// its controls. Each box shrinks to fit between the portraits (and the pause button) on a
// narrow screen or one whose notches take its sides. Reference units, from the safe area's
// top; in a box, from its top corners.
constexpr float kPortraitColumn = 190.0f; // the portraits' width and margins, at each side
constexpr float kPauseColumn = 160.0f;    // half the pause caption's width and a margin
constexpr glm::vec2 kButtonsBox{1540.0f, 120.0f};
constexpr float kButtonsTop = -24.0f;
constexpr glm::vec2 kSliderBox{610.0f, 120.0f};
constexpr float kSlidersTop = -264.0f; // under the cue line
constexpr glm::vec2 kLowerBox{1540.0f, 110.0f};
constexpr float kLowerTop = -390.0f; // under the pause caption
constexpr float kInset = 30.0f;
constexpr float kRow = -12.0f; // a row's top in its box
constexpr float kRowHeight = 96.0f;
constexpr float kLineHeight = 86.0f;
constexpr glm::vec2 kTitleSize{300.0f, kRowHeight};
constexpr float kKeysLeft = 350.0f; // the KEYS page's button, right of the title
constexpr glm::vec2 kKeysButton{150.0f, kRowHeight};
constexpr float kButtonGap = 20.0f;
constexpr glm::vec2 kCornerButton{200.0f, kRowHeight};
constexpr glm::vec2 kSwitchSize{340.0f, kRowHeight};
constexpr glm::vec2 kSizeLabel{220.0f, kLineHeight};
constexpr glm::vec2 kSizeSlider{340.0f, 60.0f};
constexpr glm::vec2 kOpacityLabel{170.0f, kLineHeight};
constexpr glm::vec2 kOpacitySlider{390.0f, 60.0f};
constexpr float kSliderDrop = -13.0f; // a slider's top below its row's, centring it on the line
constexpr glm::vec2 kHapticsLabel{190.0f, kLineHeight};
constexpr glm::vec2 kStrengthSize{180.0f, kLineHeight};
constexpr float kStrengthGap = 12.0f;
constexpr glm::vec2 kHintSize{700.0f, kLineHeight};
constexpr glm::vec2 kMessageSize{700.0f, 90.0f}; // two lines, between the stick and the exchange buttons
constexpr float kMessageTop = -506.0f;
constexpr glm::vec2 kPauseCaptionSize{300.0f, 44.0f}; // under the pause button, between the sliders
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

    // Where the fight's portraits and the coach's words stand, faint: no control may cover them.
    Object& fixedTargets = kit.node(screen.object(), "ControlsFixedTargets", fill());
    fixedTargets.get<RectTransform>()->keepsToSafeArea = true;
    const gameplay::ScreenSpots spots = gameplay::buildScreenSpots(scene, fixedTargets, gameplay::FaceKind::Pictures);

    // The tools keep to the safe area; each box fits between the fixed places it stands by.
    Object& tools = kit.node(screen.object(), "ControlsToolsArea", fill());
    tools.get<RectTransform>()->keepsToSafeArea = true;
    Object& leftHalf = kit.node(tools, "ControlsToolsLeftHalf", Place{{0.0f, 0.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {}, {}});
    Object& rightHalf = kit.node(tools, "ControlsToolsRightHalf", Place{{0.5f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {}});
    const auto box = [&](Object& within, const char* name, const Place& place, float fromLeft, float fromRight) -> Object& {
        Object& b = kit.panel(within, name, place, kToolsColour).object();
        FitsWidth& fits = b.add<FitsWidth>();
        fits.leftMargin = fromLeft;
        fits.rightMargin = fromRight;
        return b;
    };
    Object& top = box(tools, "ControlsTools", at(anchor::Top, {0.0f, kButtonsTop}, kButtonsBox), kPortraitColumn, kPortraitColumn);
    // The sliders' boxes stand by the pause column, under the ends of the row above.
    Object& left = box(leftHalf, "ControlsSizeBox", at(anchor::TopRight, {-kPauseColumn, kSlidersTop}, kSliderBox),
                       kPortraitColumn, kPauseColumn);
    Object& right = box(rightHalf, "ControlsOpacityBox", at(anchor::TopLeft, {kPauseColumn, kSlidersTop}, kSliderBox),
                        kPauseColumn, kPortraitColumn);
    Object& lower = box(tools, "ControlsLowerTools", at(anchor::Top, {0.0f, kLowerTop}, kLowerBox), kPortraitColumn, kPortraitColumn);

    kit.text(top, "ControlsTitle", fromTopLeft({kInset, kRow}, kTitleSize), "CONTROLS", font::Heading,
             TextAlignment::MiddleLeft, colour::Gold);
    Text& sizeLabel = kit.text(left, "ControlSizeLabel", fromTopLeft({kInset, kRow}, kSizeLabel), "PUNCH SIZE",
                               font::Body, TextAlignment::MiddleLeft);
    Slider& size = slider(kit, left, "ControlSizeSlider", fromTopLeft({kInset + kSizeLabel.x, kRow + kSliderDrop}, kSizeSlider));
    kit.text(lower, "HapticsLabel", fromTopLeft({kInset, kRow}, kHapticsLabel), "HAPTICS", font::Body,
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
        Button& b = kit.button(lower, s.name, fromTopLeft({x, kRow}, kStrengthSize), s.caption, editor, "SetHaptics",
                               s.value, colour::Steel);
        editor.hapticsChoices[i] = Ref<Image>(*b.object().get<Image>());
        x += kStrengthSize.x + kStrengthGap;
    }

    // The back key works DONE: the screen saves and leaves.
    kit.backKey(kit.button(top, "ControlsDone", fromTopRight({-kInset, kRow}, kCornerButton), "DONE", editor, "Done",
                           {}, colour::Green));
    kit.button(top, "ControlsReset", fromTopRight({-kInset - kCornerButton.x - kButtonGap, kRow}, kCornerButton),
               "RESET", editor, "Reset", {}, colour::Steel);
    Button& hands = kit.button(
        top, "LeftHandedSwitch", fromTopRight({-kInset - 2.0f * (kCornerButton.x + kButtonGap), kRow}, kSwitchSize),
        "LEFT-HANDED: OFF", editor, "SwitchHands", {}, colour::Steel);
    kit.text(right, "OpacityLabel", fromTopLeft({kInset, kRow}, kOpacityLabel), "OPACITY", font::Body,
             TextAlignment::MiddleLeft);
    Slider& opacity = slider(kit, right, "OpacitySlider",
                             fromTopLeft({kInset + kOpacityLabel.x, kRow + kSliderDrop}, kOpacitySlider));
    kit.text(lower, "ControlsHint", fromTopRight({-kInset, kRow}, kHintSize), "Drag to move, pinch or slide to resize",
             font::Small, TextAlignment::MiddleRight, colour::Mist);

    Text& message = kit.text(tools, "ControlsMessage", at(anchor::Top, {0.0f, kMessageTop}, kMessageSize), "", font::Body,
                             TextAlignment::MiddleCenter, kMessageColour);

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
    gameplay::keepClear(preview, pause, spots);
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
    kit.button(top, "ControlsKeys", fromTopLeft({kKeysLeft, kRow}, kKeysButton), "KEYS", keys, "OpenKeys", {},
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
