#pragma once

#include "platform/Object.hpp"
#include "platform/Scene.hpp"

#include <glm/glm.hpp>

#include <array>

namespace tb {
class TouchLayout;
}

// The fight's on-screen joystick and buttons as the fight scene puts them: built by the fight
// and, without their bindings, by the controls screen's preview, so both show the same set in
// the same standard places.
namespace tb::gameplay {

// The exchange buttons stand in a column left of the fight buttons, offsets of their
// bottom-right corners from the screen's, reference units (the keyboard hints sit beside them).
namespace controlPlaces {
inline constexpr glm::vec2 kExchangeButton{170.0f, 130.0f};
inline constexpr float kExchangeRight = -508.0f;
inline constexpr glm::vec2 kComboCorner{kExchangeRight, 40.0f};
inline constexpr glm::vec2 kObjectCorner{kExchangeRight, 194.0f};
inline constexpr glm::vec2 kHammerCorner{kExchangeRight, 348.0f};

// The portraits in the top corners: the player's and the partner's on the left, the
// opponents' on the right, each partner's under its side's first. The partner's is the
// finger's way to tag in: over 44 CSS pixels on a phone of pixel ratio 2.6.
inline constexpr float kPortraitEdge = 24.0f;
inline constexpr glm::vec2 kPortraitSize{150.0f, 150.0f};
inline constexpr glm::vec2 kPartnerSize{124.0f, 124.0f};
inline constexpr float kPartnerTop = -(kPortraitEdge + kPortraitSize.y + 16.0f);

// The bars, names and the coach's words run beside the portraits, from their side's edge.
// The coach's board sits under the player's name, the cue line under the opponent's combo
// count: above the ring, and no control may cover either.
inline constexpr float kBarsLeft = kPortraitEdge + kPortraitSize.x + 16.0f;
inline constexpr float kCoachTop = -160.0f;
inline constexpr glm::vec2 kCoachSize{660.0f, 64.0f};
inline constexpr float kCueTop = kCoachTop - 40.0f;
inline constexpr glm::vec2 kCueSize{660.0f, 56.0f};
} // namespace controlPlaces

struct ControlFaces {
    // One of the four fight buttons and the match manager's operation it works (with 1 on
    // press, 0 on release).
    struct Strike {
        Object* face = nullptr;
        const char* operation = "";
    };

    Object* stickArea = nullptr; // takes the thumb; the ring and knob float inside it
    Object* ring = nullptr;
    Object* knob = nullptr;
    Object* ringRest = nullptr; // invisible markers of the ring's and knob's rest places
    Object* knobRest = nullptr;
    std::array<Strike, 4> strikes{};
    Object* combo = nullptr;
    Object* comboReady = nullptr; // the band shown while a combo can be started
    Object* object = nullptr;
    Object* hammer = nullptr;
};

// The places on the fight's screen that no control may cover: the portraits, which take the
// touches there (the pictures are the wrestlers' own, drawn under them), and the coach's board
// and the cue line (their words are drawn by the fight's panels, at the same places).
struct ScreenSpots {
    Object* player = nullptr;
    Object* partner = nullptr;
    Object* enemy = nullptr;
    Object* secondEnemy = nullptr;
    Object* coach = nullptr;
    Object* cue = nullptr;
};

// Whether the faces are the fight's buttons (a Button on each, for the caller to bind) or
// pictures of them.
enum class FaceKind { Buttons, Pictures };

// The pause button, under the clock at the top middle of the screen, where no control may
// cover it; "PauseButton" under `parent` (a full-screen rectangle).
Object& buildPauseFace(Scene& scene, Object& parent, FaceKind kind);

// Those places under `parent` (a full-screen rectangle): unseen on the fight's screen, faint
// named frames on the controls screen.
ScreenSpots buildScreenSpots(Scene& scene, Object& parent, FaceKind kind);

// What no control may cover (the pause button and those places), for a layout of the controls.
void keepClear(TouchLayout& layout, Object& pause, const ScreenSpots& spots);

// The joystick and the four fight buttons under `strikes`, the combo, object and hammer
// buttons under `exchanges` (each may be the same object); every one is shown.
ControlFaces buildControlFaces(Scene& scene, Object& strikes, Object& exchanges, FaceKind kind);

} // namespace tb::gameplay
