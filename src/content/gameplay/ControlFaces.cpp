#include "content/gameplay/ControlFaces.hpp"

#include "content/gameplay/Widgets.hpp"
#include "fight/TouchLayout.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/FitsWidth.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace tb::gameplay {
namespace {

using namespace widgets;
using namespace controlPlaces;

// Sizes and places, reference units: the stick under the left thumb, the fight buttons under
// the right one.
// The stick's area: the thumb lands anywhere in it (the ring comes to the thumb). No control
// may be moved over it, so it is only as wide as a thumb's roaming needs, leaving the middle
// of the screen free for the player's own arrangement.
constexpr glm::vec2 kJoystickArea{480.0f, 560.0f};
constexpr glm::vec2 kJoystickRing{300.0f, 300.0f};
constexpr glm::vec2 kJoystickKnob{130.0f, 130.0f};
constexpr glm::vec2 kJoystickRest{260.0f, 240.0f}; // centre of the stick at rest, from the area's corner
constexpr glm::vec4 kInvisible{0.0f, 0.0f, 0.0f, 0.0f};
constexpr glm::vec4 kStickColour{1.0f, 1.0f, 1.0f, 0.3f};
constexpr glm::vec4 kPunchColour{0.85f, 0.12f, 0.12f, 1.0f}; // the two strikes share the ropes' red
constexpr glm::vec4 kGuardColour{0.22f, 0.42f, 0.78f, 1.0f}; // block and dodge: blue
constexpr glm::vec4 kExchangeColour{0.95f, 0.55f, 0.05f, 1.0f};
constexpr glm::vec4 kReadyColour{0.98f, 0.86f, 0.25f, 1.0f};
constexpr glm::vec4 kInk{0.05f, 0.06f, 0.10f, 1.0f}; // dark words on bright bands
constexpr glm::vec2 kReadySize{170.0f, 30.0f};
constexpr glm::vec2 kPauseSize{120.0f, 120.0f}; // a fingertip's size on a phone
constexpr float kPauseTop = -(24.0f + 170.0f + 16.0f); // under the clock's dial: its margin, its height, a gap
constexpr float kPauseFont = 48.0f;
constexpr glm::vec4 kPauseColour{0.30f, 0.34f, 0.42f, 1.0f};
constexpr glm::vec4 kSpotColour{0.78f, 0.80f, 0.86f, 0.35f}; // a kept-clear place, on the controls screen
constexpr float kSpotFont = 28.0f;

constexpr float kPauseClear = 60.0f + 16.0f; // half the pause button's width and a gap

// Which half of the screen a place shrinks to fit in, between its side's portraits and the
// pause button, on a narrow screen or one whose notches take its sides.
enum class Fits { AsIs, LeftOfPause, RightOfPause };

// The kept-clear places, what the controls screen writes on them, and what a control that
// would cover one is told.
struct ScreenSpot {
    const char* name;
    Object* ScreenSpots::*field;
    Anchor anchor;
    glm::vec2 offset;
    glm::vec2 size;
    const char* caption;
    const char* label;
    Fits fits = Fits::AsIs;
};
const ScreenSpot kScreenSpots[] = {
    {"PlayerPortrait", &ScreenSpots::player, kTopLeft, {kPortraitEdge, -kPortraitEdge}, kPortraitSize, "YOU", "YOUR PORTRAIT"},
    {"PartnerPortrait", &ScreenSpots::partner, kTopLeft, {kPortraitEdge, kPartnerTop}, kPartnerSize, "TAG", "TAG PORTRAIT"},
    {"EnemyPortrait", &ScreenSpots::enemy, kTopRight, {-kPortraitEdge, -kPortraitEdge}, kPortraitSize, "RIVAL", "RIVAL'S PORTRAIT"},
    {"SecondEnemyPortrait", &ScreenSpots::secondEnemy, kTopRight, {-kPortraitEdge, kPartnerTop}, kPartnerSize, "TAG",
     "RIVAL'S PARTNER"},
    {"CoachSpot", &ScreenSpots::coach, kTopLeft, {kBarsLeft, kCoachTop}, kCoachSize, "COACH", "THE COACH", Fits::LeftOfPause},
    {"CueSpot", &ScreenSpots::cue, kTopRight, {-kBarsLeft, kCueTop}, kCueSize, "CUE LINE", "THE CUE LINE", Fits::RightOfPause},
};

// The four fight buttons. The strikes are the big pair nearest the corner; block and dodge
// sit above them.
struct FightButton {
    const char* name;
    const char* label;
    const char* operation;
    glm::vec2 corner; // its bottom-right corner, from the screen's
    glm::vec2 size;
    glm::vec4 colour;
    float labelSize;
};
constexpr glm::vec2 kStrike{210.0f, 210.0f};
constexpr glm::vec2 kGuard{170.0f, 150.0f};
constexpr FightButton kFightButtons[] = {
    {"PunchButton", "PUNCH", "PunchFunc", {-40.0f, 40.0f}, kStrike, kPunchColour, 48.0f},
    {"KickButton", "KICK", "KickFunc", {-274.0f, 40.0f}, kStrike, kPunchColour, 48.0f},
    {"BlockButton", "BLOCK", "BlockFunc", {-60.0f, 274.0f}, kGuard, kGuardColour, 38.0f},
    {"DodgeButton", "DODGE", "DodgeFunc", {-294.0f, 274.0f}, kGuard, kGuardColour, 38.0f},
};

// A button's face and label, pressable or a picture of it.
Object& face(Scene& scene, Object& parent, const char* name, Anchor anchor, glm::vec2 offset, glm::vec2 size,
             const char* label, glm::vec4 colour, float labelSize, FaceKind kind)
{
    if (kind == FaceKind::Buttons)
        return button(scene, parent, name, anchor, offset, size, label, colour, labelSize).object();
    return plate(scene, parent, name, anchor, offset, size, label, colour, labelSize).object();
}

} // namespace

Object& buildPauseFace(Scene& scene, Object& parent, FaceKind kind)
{
    return face(scene, parent, "PauseButton", kTop, {0.0f, kPauseTop}, kPauseSize, "II", kPauseColour, kPauseFont, kind);
}

ScreenSpots buildScreenSpots(Scene& scene, Object& parent, FaceKind kind)
{
    ScreenSpots spots;
    for (const ScreenSpot& p : kScreenSpots) {
        Object* within = &parent;
        if (p.fits != Fits::AsIs) {
            const bool left = p.fits == Fits::LeftOfPause;
            within = &fill(scene, parent, std::string(p.name) + (left ? " LeftHalf" : " RightHalf"));
            RectTransform& half = *within->get<RectTransform>();
            half.anchorMin = {left ? 0.0f : 0.5f, 0.0f};
            half.anchorMax = {left ? 0.5f : 1.0f, 1.0f};
        }
        Image& spot = kind == FaceKind::Buttons
                          ? image(scene, *within, p.name, p.anchor, p.offset, p.size, kInvisible)
                          : plate(scene, *within, p.name, p.anchor, p.offset, p.size, p.caption, kSpotColour, kSpotFont);
        if (p.fits != Fits::AsIs) {
            FitsWidth& fits = spot.object().add<FitsWidth>();
            fits.leftMargin = p.fits == Fits::LeftOfPause ? kBarsLeft : kPauseClear;
            fits.rightMargin = p.fits == Fits::LeftOfPause ? kPauseClear : kBarsLeft;
        }
        spot.raycastTarget = false; // the fight's portraits take touches only while the fight lets them
        spots.*p.field = &spot.object();
    }
    return spots;
}

void keepClear(TouchLayout& layout, Object& pause, const ScreenSpots& spots)
{
    layout.keptClear.push_back({Ref<Object>(pause), "PAUSE"});
    for (const ScreenSpot& p : kScreenSpots)
        layout.keptClear.push_back({Ref<Object>(*(spots.*p.field)), p.label});
}

ControlFaces buildControlFaces(Scene& scene, Object& strikes, Object& exchanges, FaceKind kind)
{
    ControlFaces faces;
    Image& area = image(scene, strikes, "JoystickArea", kBottomLeft, glm::vec2(0.0f), kJoystickArea, kInvisible, true);
    Object& stickArea = area.object();
    const glm::vec2 rest = kJoystickRest - kJoystickArea * 0.5f; // from the area's centre
    Image& ring = image(scene, stickArea, "JoyStickBackground", kCentre, rest, kJoystickRing, kStickColour);
    ring.picture = "stick_circle";
    Image& knob = image(scene, stickArea, "JoyStick", kCentre, rest, kJoystickKnob, kStickColour);
    knob.picture = "stick_knob";
    faces.stickArea = &stickArea;
    faces.ring = &ring.object();
    faces.knob = &knob.object();
    faces.ringRest = &rect(scene, stickArea, "JoyStickRest", kCentre, rest, glm::vec2(1.0f));
    faces.knobRest = &rect(scene, stickArea, "KnobRest", kCentre, rest, glm::vec2(1.0f));

    for (std::size_t i = 0; i < std::size(kFightButtons); ++i) {
        const FightButton& b = kFightButtons[i];
        faces.strikes[i] = {&face(scene, strikes, b.name, kBottomRight, b.corner, b.size, b.label, b.colour, b.labelSize, kind), b.operation};
    }

    faces.combo = &face(scene, exchanges, "ComboButton", kBottomRight, kComboCorner, kExchangeButton, "COMBO", kExchangeColour, 0.0f, kind);
    Image& ready = image(scene, *faces.combo, "FillButton", kBottom, glm::vec2(0.0f), kReadySize, kReadyColour);
    Text& readyWord = text(scene, ready.object(), "ReadyCaption", kCentre, glm::vec2(0.0f), kReadySize, "READY", kReadySize.y * 0.8f);
    readyWord.colour = kInk;
    faces.comboReady = &ready.object();
    faces.object = &face(scene, exchanges, "ObjectButton", kBottomRight, kObjectCorner, kExchangeButton, "THROW", kExchangeColour, 0.0f, kind);
    faces.hammer = &face(scene, exchanges, "HammerButton", kBottomRight, kHammerCorner, kExchangeButton, "HAMMER", kExchangeColour, 0.0f, kind);
    return faces;
}

} // namespace tb::gameplay
