#pragma once

#include "platform/ui/RectTransform.hpp"

#include <glm/glm.hpp>

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

class Preferences;

// The fight's on-screen joystick and buttons as the player arranged them: where each one sits
// and how big it is, the whole set's opacity, and whether it is mirrored for left hands.
//
// A moved control keeps its centre as a fraction of the screen (0..1 across and up) and its
// size as a multiple of its standard size, so a layout made on one screen shape lands inside
// any other. Controls never moved stay where the scene puts them. Mirroring flips every
// centre left to right, edited or standard. What is stored reads back as the default when it
// is absent or damaged, control by control.
class ControlLayout {
public:
    // The controls a player may move: their objects' names in the fight scene, and what the
    // player reads on them.
    struct Named {
        std::string_view name;
        std::string_view label;
    };
    static constexpr std::array<Named, 8> kControls{{{"JoystickArea", "STICK"},
                                                     {"PunchButton", "PUNCH"},
                                                     {"KickButton", "KICK"},
                                                     {"BlockButton", "BLOCK"},
                                                     {"DodgeButton", "DODGE"},
                                                     {"ComboButton", "COMBO"},
                                                     {"ObjectButton", "THROW"},
                                                     {"HammerButton", "HAMMER"}}};
    static bool isControl(std::string_view name);
    static std::string_view labelOf(std::string_view name);
    static constexpr float kMinScale = 0.6f;
    static constexpr float kMaxScale = 1.8f;
    static constexpr float kMinOpacity = 0.2f;
    // The smallest side a control may shrink to, reference units: about 9 mm on a phone, whose
    // 1080 reference units span some 65-70 mm held sideways. A control whose standard side is
    // smaller than this does not shrink at all.
    static constexpr float kMinSide = 140.0f;

    struct Place {
        glm::vec2 centre{0.5f}; // fraction of the screen, origin bottom-left
        float scale = 1.0f;     // of the control's standard size
    };

    // One control as the scene builds it on the current screen: its standard rectangle on
    // the canvas, reference units.
    struct Control {
        std::string_view name;
        Rect standard;
    };

    static ControlLayout load(const Preferences& prefs);
    // Every key of the layout in one durable write.
    void save(Preferences& prefs) const;

    bool leftHanded() const { return leftHanded_; }
    void setLeftHanded(bool on) { leftHanded_ = on; }
    float opacity() const { return opacity_; }
    void setOpacity(float opacity);

    // Moves or resizes a control to where the player sees it (on the mirrored screen when
    // left-handed). Names outside kControls are ignored.
    void place(std::string_view name, Place place);
    bool edited(std::string_view name) const { return places_.count(std::string(name)) > 0; }
    // Back to the standard arrangement, opacity and handedness.
    void reset();

    // Where each control lands on a canvas of `canvas` size, reference units, kept inside
    // `safe` (the canvas less the screen's notches and rounded corners): in the order given.
    std::vector<Rect> arrange(const std::vector<Control>& controls, glm::vec2 canvas, const Rect& safe) const;

    // Why `name` may not be dropped at `place`: "" when it may. A control must stay inside
    // the safe area, keep a tappable size and not overlap another control ("It would cover
    // " and the other's label).
    static constexpr std::string_view kTooSmall = "Too small to tap";
    static constexpr std::string_view kTooBig = "Too big";
    static constexpr std::string_view kOffScreen = "Keep it on the screen";
    static constexpr std::string_view kCovers = "It would cover ";
    std::string refusal(const std::vector<Control>& controls, glm::vec2 canvas, const Rect& safe,
                        std::string_view name, Place place) const;

    // The smallest and largest scale of a control of this standard size.
    static float minScale(glm::vec2 standardSize);

    // The stored text of the moved controls: "name x y scale" per control, ';' between,
    // x and y in thousandths of the screen and scale in hundredths.
    std::string encode() const;
    static ControlLayout decode(std::string_view text);

private:
    Rect placed(const Control& control, glm::vec2 canvas, const Rect& safe) const;

    std::map<std::string, Place, std::less<>> places_;
    bool leftHanded_ = false;
    float opacity_ = 1.0f;
};

} // namespace tb
