#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/Ref.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PointerHandler.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "state/ControlLayout.hpp"

#include <glm/glm.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tb {

class KeysEditor;
class TouchLayout;

// The CONTROLS screen: the fight's joystick and buttons shown where the fight puts them (a
// preview laid by the fight's own TouchLayout), each dragged to a new place or pinched to a
// new size by touch or mouse; a slider sizes the selected control and another sets the whole
// set's opacity; a left-handed switch, the haptics strength, RESET back to the standard
// layout and DONE, which saves and leaves. A drop the layout refuses (off the safe area, its
// touch area over another control's or a fixed target's, too small) snaps back and the screen
// says why; a layout that does not fit this screen is shown with what went back.
//
// Sits on an object that stays shown; `screen` is what it shows while open.
class ControlsEditor : public Behaviour {
public:
    Ref<Object> screen;             // the screen's root, shown while open
    Ref<Object> covered;            // hidden while the screen is open (the fight's own screen), if any
    Ref<TouchLayout> preview;       // lays the screen's copy of the controls
    Ref<KeysEditor> keys;           // the KEYS page
    Ref<TouchLayout> fightControls; // the paused fight's controls, laid anew on leaving; none in the menu
    Ref<Slider> sizeSlider;         // the selected control's size
    Ref<Text> sizeLabel;            // names the selected control
    Ref<Slider> opacitySlider;
    Ref<Object> selection;          // a frame drawn round the selected control
    Ref<Text> message;              // why the last drop was refused
    Ref<Image> handedSwitch;        // the left-handed switch: its face and caption
    Ref<Text> handedCaption;
    std::array<Ref<Image>, 3> hapticsChoices; // Off, Light, Strong
    glm::vec4 chosenColour{1.0f};   // a switch that is on, the haptics strength in force
    glm::vec4 otherColour{0.5f};

    static void declare(Operations& ops);
    void Open();
    void Done();
    void Reset();
    void SwitchHands();
    void SetHaptics(const std::string& strength);

    bool isOpen() const;
    const ControlLayout& layout() const { return layout_; }
    const std::string& selected() const { return selected_; }

    // A finger (or the mouse) on one of the preview's controls: the first drags it, a second
    // on the same control pinches it; letting go drops it, where the layout allows.
    void grab(std::string_view control, const PointerEvent& e);
    void drag(const PointerEvent& e);
    void letGo(const PointerEvent& e);

protected:
    void update() override;

private:
    struct Gesture {
        std::string control;
        int first = 0;                // the pointer that carries the control
        std::optional<int> second;    // the one that pinches it, once down
        glm::vec2 firstAt{0.0f}, secondAt{0.0f};
        glm::vec2 pressedAt{0.0f};
        glm::vec2 grabOffset{0.0f}; // from the finger to the control's centre
        glm::vec2 centre{0.0f};     // where the control is being carried, reference units
        float startSpan = 0.0f;     // between the two fingers when the pinch began
        float startScale = 1.0f;
        float scale = 1.0f;
        bool changed = false;       // moved past a tap, or pinched
        ControlLayout before;       // what a refused drop snaps back to
    };

    void show(const ControlLayout& layout);
    void lay(const ControlLayout& layout);
    void select(std::string_view control);
    void refreshLooks();
    void say(std::string words);
    float shownScale(std::string_view control) const;
    ControlLayout::Place placeAt(glm::vec2 centre, float scale) const;
    // Why the layout would refuse `control` at `place`, pause button included: "" when it would not.
    std::string refusalOf(const ControlLayout& base, std::string_view control, ControlLayout::Place place) const;
    void resizeSelected(float scale);
    void carry();

    ControlLayout layout_;
    std::string selected_;
    Gesture gesture_;
    bool dragging_ = false;
    float sizeShown_ = 1.0f;    // what the editor last put on the size slider
    float opacityShown_ = 1.0f; // and on the opacity slider
};

} // namespace tb
