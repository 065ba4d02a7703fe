#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Ref.hpp"
#include "platform/input/Input.hpp"
#include "state/ControlLayout.hpp"

#include <glm/glm.hpp>

#include <string_view>
#include <utility>
#include <vector>

namespace tb {

class Graphic;

// Lays the fight's on-screen joystick and buttons out as the player arranged them (the stored
// `ControlLayout`): read once when the fight starts, laid again whenever the screen changes
// shape, so a touch is hit-tested where the player sees the control. The scene's own places
// are the standard layout. Sits on the object that holds the controls.
class TouchLayout : public Behaviour {
public:
    // The layout now in force, and a new one for this fight (the controls screen's preview).
    const ControlLayout& layout() const { return layout_; }
    void setLayout(const ControlLayout& layout);

    // The standard rectangles of the movable controls on this screen, reference units, as
    // measured when the controls were last laid (what a layout is checked against), with the
    // canvas size and the safe area they are laid in.
    const std::vector<ControlLayout::Control>& standardControls() const { return standard_; }
    glm::vec2 canvasSize() const;
    Rect safeRect() const;
    // Where the control of that name is shown now, reference units (the joystick's ring at
    // rest); empty for a name it does not lay.
    Rect shownRect(std::string_view name) const;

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

    void collect();
    void restore();
    Rect standardRect(const Built& built) const;
    void measureStandard();
    static void mirror(const Built& built);
    void apply();

    ControlLayout layout_;
    std::vector<Built> built_;
    std::vector<Tint> tints_;
    std::vector<ControlLayout::Control> standard_;
    glm::ivec2 laidFor_{0, 0};
    SafeArea laidInsets_;
    bool collected_ = false;
};

} // namespace tb
