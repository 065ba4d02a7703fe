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
// is absent or damaged, control by control; whether it fits the screen it is laid on is
// `fit`'s to judge, every time it is laid.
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

    // One control as the scene builds it on the current screen, reference units: its standard
    // rectangle on the canvas (what the player sees and moves: a button's face, the stick's
    // ring at rest) and the area that takes its touches there (the stick's whole area; a
    // button's face).
    struct Control {
        std::string_view name;
        Rect standard;
        Rect touch;
    };
    // A touch target of the fight's screen that stays where it is and that no control's area
    // may cover (the pause button, the portraits), with what the player reads on it.
    struct Fixed {
        std::string_view label;
        Rect rect;
    };
    // The whole screen a layout is laid on: its controls, the canvas size, the safe area (the
    // canvas less the screen's notches and rounded corners) and the fixed targets.
    struct Screen {
        std::vector<Control> controls;
        glm::vec2 canvas{0.0f};
        Rect safe;
        std::vector<Fixed> fixed;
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

    // Where each control lands on that screen, kept inside its safe area: what is shown and
    // what takes touches, in the order of `screen.controls`.
    struct Laid {
        Rect shown;
        Rect touch;
    };
    std::vector<Laid> arrange(const Screen& screen) const;

    // Why `name` may not be dropped at `place`: "" when it may. A control must stay inside
    // the safe area, keep a tappable size, and its touch area may not meet another control's
    // or a fixed target ("It would cover " and the other's label).
    static constexpr std::string_view kTooSmall = "Too small to tap";
    static constexpr std::string_view kTooBig = "Too big";
    static constexpr std::string_view kOffScreen = "Keep it on the screen";
    static constexpr std::string_view kCovers = "It would cover ";
    std::string refusal(const Screen& screen, std::string_view name, Place place) const;

    // The whole layout checked on this screen: every moved control whose touch area meets
    // another control's or a fixed target goes back to its standard place (of two moved ones,
    // the later in kControls). The labels of
    // those that went back, in the order of `screen.controls`; none when all fit.
    std::vector<std::string_view> fit(const Screen& screen);
    // What the player is told when controls went back ("Your layout did not fit this screen:
    // PUNCH went back"); "" for none.
    static std::string wentBackNotice(const std::vector<std::string_view>& labels);

    // The smallest and largest scale of a control of this standard size.
    static float minScale(glm::vec2 standardSize);

    // The stored text of the moved controls: "name x y scale" per control, ';' between,
    // x and y in thousandths of the screen and scale in hundredths.
    std::string encode() const;
    static ControlLayout decode(std::string_view text);

private:
    Laid placed(const Control& control, const Screen& screen) const;
    // The label of what the touch area of control `index` meets when laid as `laid`; "" for nothing.
    static std::string_view clash(const Screen& screen, const std::vector<Laid>& laid, std::size_t index);

    std::map<std::string, Place, std::less<>> places_;
    bool leftHanded_ = false;
    float opacity_ = 1.0f;
};

} // namespace tb
