#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Ref.hpp"
#include "platform/input/Input.hpp"
#include "state/ControlLayout.hpp"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tb {

class Graphic;
class Text;

// Lays the fight's on-screen joystick and buttons out as the player arranged them (the stored
// `ControlLayout`): read once when the fight starts, laid again whenever the screen changes
// shape or safe area, so a touch is hit-tested where the player sees the control. The scene's
// own places are the standard layout. Every time it lays a layout it checks it whole, by the
// areas that take touches, against the widgets kept clear: a moved control that no longer fits
// goes back to its standard place and the player is told once, on `notice`. The player's own
// arrangement is kept, so a screen it fits again shows it again. Sits on the object that holds
// the controls.
class TouchLayout : public Behaviour {
public:
    // The fight's other touch targets, which stay where they are and which no control may
    // cover, with what the player reads on them.
    struct KeptClear {
        Ref<Object> widget;
        std::string label;
    };
    std::vector<KeptClear> keptClear;
    // What else the fight's screen lays over the ring (the bars, the key hints): shown, it
    // keeps the fighters' picture clear of it, as the controls and `keptClear` do.
    std::vector<Ref<Object>> covering;
    Ref<Text> notice;           // where the player is told what went back, if anywhere
    float noticeSeconds = 0.0f; // real seconds it stays in sight; 0 keeps it until the next notice

    // The layout now in force (the player's, less what does not fit this screen), and a new
    // one for this fight, checked before it is laid.
    const ControlLayout& layout() const { return layout_; }
    void setLayout(const ControlLayout& layout);
    // Lays a layout as it stands, unchecked: a control the player is still carrying.
    void showCarried(const ControlLayout& layout);
    // What went back when the layout was last checked, by label.
    const std::vector<std::string_view>& wentBack() const { return wentBack_; }

    // The screen the controls are laid on now: their standard rectangles and touch areas as
    // measured when they were last laid, the canvas, the safe area and the widgets kept clear.
    ControlLayout::Screen screen() const;
    const std::vector<ControlLayout::Control>& standardControls() const { return standard_; }
    glm::vec2 canvasSize() const;
    // Where the control of that name is shown now, reference units (the joystick's ring at
    // rest); empty for a name it does not lay.
    Rect shownRect(std::string_view name) const;
    // The part of the screen where the fight's picture shows uncovered: the biggest window of
    // the fighters' shape (kPairShape wide for each unit high) inside the safe area that no
    // shown control, kept-clear target or covering widget meets, as fractions of the screen
    // (0..1, origin bottom-left). A control counts while it is shown or may appear in its place
    // (an exchange button that is hidden now), so the window does not jump when one shows.
    // The whole screen while the controls are not shown.
    static constexpr float kPairShape = 1.5f;
    Rect freeView() const;

    void start() override;
    void update() override;

private:
    // A control as the scene built it: what a new arrangement starts from.
    struct Built {
        Ref<Object> object;
        std::string_view name;
        glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, anchoredPosition{0.0f}, pivot{0.5f};
        float scale = 1.0f;
        // The joystick is placed by its ring at rest: the ring's size and its rest marker. Its
        // ring, knob and their rest markers sit inside it, mirrored with it.
        Ref<Object> restMarker;
        glm::vec2 ringSize{0.0f};
        std::vector<std::pair<Ref<Object>, glm::vec2>> inside;
    };
    struct Tint {
        Ref<Graphic> graphic;
        float alpha = 1.0f;
    };

    Rect safeRect() const;
    void collect();
    void restore();
    Rect standardRect(const Built& built) const;
    void measureStandard();
    static void mirror(const Built& built);
    void apply(bool check);
    void tell(const std::vector<std::string_view>& labels);
    const ControlLayout::Laid* laidOf(std::string_view name) const;

    ControlLayout wanted_; // the player's arrangement
    ControlLayout layout_; // the one in force on this screen
    std::vector<ControlLayout::Laid> laid_;
    std::vector<std::string_view> wentBack_;
    float noticeLeft_ = 0.0f; // real seconds the notice stays shown, when it clears
    std::vector<Built> built_;
    std::vector<Tint> tints_;
    std::vector<ControlLayout::Control> standard_;
    glm::ivec2 laidFor_{0, 0};
    SafeArea laidInsets_;
    bool collected_ = false;
};

} // namespace tb
