#include "menus/ControlsEditor.hpp"

#include "fight/TouchLayout.hpp"
#include "platform/World.hpp"
#include "platform/services/Preferences.hpp"
#include "platform/ui/RectTransform.hpp"
#include "state/Keys.hpp"

#include <algorithm>
#include <cmath>

namespace tb {
namespace {

constexpr float kTapSlop = 12.0f;        // reference units a finger may wander and still only select
constexpr float kMinPinchSpan = 20.0f;   // reference units between two fingers for a pinch to count
constexpr float kSelectionMargin = 10.0f; // reference units the selection frame stands out
constexpr float kSliderSlack = 1e-4f;    // a slider value this close to the shown one is unchanged
constexpr std::string_view kFirstSelected = "PunchButton";
constexpr std::string_view kHandedOn = "LEFT-HANDED: ON";
constexpr std::string_view kHandedOff = "LEFT-HANDED: OFF";
// The order matters: hapticsIndex() answers with a position in this list, and refreshLooks()
// lights the entry of hapticsChoices at that same position.
constexpr std::array<std::string_view, 3> kHapticsValues{keys::HapticsOff, keys::HapticsLight, keys::HapticsStrong};

// The stored strength as the game reads it: anything but Off and Strong is Light.
std::size_t hapticsIndex(const std::string& stored)
{
    if (stored == keys::HapticsOff)
        return 0;
    return stored == keys::HapticsStrong ? 2 : 1;
}

} // namespace

void ControlsEditor::declare(Operations& ops)
{
    ops.on("Open", &ControlsEditor::Open);
    ops.on("Done", &ControlsEditor::Done);
    ops.on("Reset", &ControlsEditor::Reset);
    ops.on("SwitchHands", &ControlsEditor::SwitchHands);
    ops.on("SetHaptics", &ControlsEditor::SetHaptics);
}

bool ControlsEditor::isOpen() const { return screen && screen->activeSelf(); }

void ControlsEditor::Open()
{
    if (!screen || !preview)
        return;
    screen->setActive(true);
    if (covered)
        covered->setActive(false);
    dragging_ = false;
    say("");
    show(ControlLayout::load(world().prefs()));
    // Comes after show(), because the size slider is set from what the preview displays. A later
    // opening returns to the control selected last.
    select(selected_.empty() ? kFirstSelected : std::string_view(selected_));
}

void ControlsEditor::Done()
{
    if (!isOpen())
        return;
    // A control still held (DONE by another finger, or the back key) is not dropped: it
    // goes back where it stood, and the layout is checked whole before it is kept.
    if (dragging_)
        lay(gesture_.before);
    dragging_ = false;
    lay(layout_);
    layout_.save(world().prefs());
    if (fightControls)
        fightControls->setLayout(layout_);
    screen->setActive(false);
    if (covered)
        covered->setActive(true);
}

void ControlsEditor::Reset()
{
    dragging_ = false;
    say("");
    // Replaces only the working copy; the stored layout stays as it was until Done.
    show(ControlLayout{});
    select(selected_);
}

void ControlsEditor::SwitchHands()
{
    ControlLayout mirrored = layout_;
    mirrored.setLeftHanded(!layout_.leftHanded());
    // The gesture has to end here: its next drag would rebuild the layout from the copy taken at
    // the press and undo the switch.
    dragging_ = false;
    say("");
    show(mirrored);
    select(selected_);
}

void ControlsEditor::SetHaptics(const std::string& strength)
{
    // An unlisted word is ignored, so this method stores nothing but the three listed strengths.
    if (std::find(kHapticsValues.begin(), kHapticsValues.end(), strength) == kHapticsValues.end())
        return;
    world().prefs().setString(keys::Haptics, strength);
    refreshLooks();
}

void ControlsEditor::show(const ControlLayout& layout)
{
    lay(layout);
    if (opacitySlider) {
        opacitySlider->setMinValue(ControlLayout::kMinOpacity);
        opacitySlider->setMaxValue(1.0f);
        opacitySlider->setValue(layout_.opacity());
        opacityShown_ = opacitySlider->value();
    }
    refreshLooks();
}

// The preview checks what it lays; the screen edits what it shows.
void ControlsEditor::lay(const ControlLayout& layout)
{
    if (!preview)
        return;
    preview->setLayout(layout);
    layout_ = preview->layout();
}

void ControlsEditor::select(std::string_view control)
{
    if (!preview || !ControlLayout::isControl(control))
        return;
    selected_ = std::string(control);
    if (sizeLabel)
        sizeLabel->text = std::string(ControlLayout::labelOf(control)) + " SIZE";
    if (!sizeSlider)
        return;
    for (const ControlLayout::Control& c : preview->standardControls())
        if (c.name == control) {
            // The smallest scale depends on the control's standard size, so the limits are set
            // anew at each selection, before the value.
            sizeSlider->setMinValue(ControlLayout::minScale(c.standard.size()));
            sizeSlider->setMaxValue(ControlLayout::kMaxScale);
        }
    sizeSlider->setValue(shownScale(control));
    sizeShown_ = sizeSlider->value();
}

void ControlsEditor::refreshLooks()
{
    if (handedSwitch)
        handedSwitch->colour = layout_.leftHanded() ? chosenColour : otherColour;
    if (handedCaption)
        handedCaption->text = std::string(layout_.leftHanded() ? kHandedOn : kHandedOff);
    const std::size_t strength = hapticsIndex(world().prefs().getString(keys::Haptics));
    for (std::size_t i = 0; i < hapticsChoices.size(); ++i)
        if (hapticsChoices[i])
            hapticsChoices[i]->colour = i == strength ? chosenColour : otherColour;
}

void ControlsEditor::say(std::string words)
{
    if (message)
        message->text = std::move(words);
}

float ControlsEditor::shownScale(std::string_view control) const
{
    // The scale is shown width over standard width: 150 shown for a standard 120 gives 1.25. An
    // unknown control or one without width counts as 1. Callers make sure there is a preview.
    for (const ControlLayout::Control& c : preview->standardControls())
        if (c.name == control && c.standard.size().x > 0.0f)
            return preview->shownRect(control).size().x / c.standard.size().x;
    return 1.0f;
}

ControlLayout::Place ControlsEditor::placeAt(glm::vec2 centre, float scale) const
{
    const glm::vec2 canvas = preview->canvasSize();
    ControlLayout::Place p;
    // The centre is kept as a fraction of the canvas: (480, 270) on 1920 by 1080 becomes (0.25,
    // 0.25). A canvas without area gives the middle instead of dividing by zero.
    p.centre = canvas.x > 0.0f && canvas.y > 0.0f ? centre / canvas : glm::vec2(0.5f);
    p.scale = scale;
    return p;
}

std::string ControlsEditor::refusalOf(const ControlLayout& base, std::string_view control,
                                      ControlLayout::Place place) const
{
    return base.refusal(preview->screen(), control, place);
}

// The size slider moved: the selected control takes the new size where it stands, unless
// that would push it off the screen or over another control.
void ControlsEditor::resizeSelected(float scale)
{
    const ControlLayout::Place wanted = placeAt(preview->shownRect(selected_).center(), scale);
    const std::string refused = refusalOf(layout_, selected_, wanted);
    if (!refused.empty()) {
        say(refused);
        sizeSlider->setValue(shownScale(selected_));
        sizeShown_ = sizeSlider->value();
        return;
    }
    say("");
    ControlLayout resized = layout_;
    resized.place(selected_, wanted);
    lay(resized);
    sizeShown_ = sizeSlider->value();
}

void ControlsEditor::grab(std::string_view control, const PointerEvent& e)
{
    if (!isOpen() || !preview)
        return;
    if (dragging_) {
        // A second finger on the carried control pinches it.
        if (!gesture_.second && e.pointerId != gesture_.first && control == gesture_.control) {
            gesture_.second = e.pointerId;
            gesture_.secondAt = e.position;
            // Span and scale are both taken at this moment, so the pinch starts at a ratio of 1
            // and the control does not jump.
            gesture_.startSpan = glm::length(gesture_.secondAt - gesture_.firstAt);
            gesture_.startScale = gesture_.scale;
        }
        return;
    }
    if (!ControlLayout::isControl(control))
        return;
    say("");
    select(control);
    const Rect shown = preview->shownRect(control);
    gesture_ = Gesture{};
    gesture_.control = std::string(control);
    gesture_.first = e.pointerId;
    gesture_.firstAt = gesture_.pressedAt = e.position;
    gesture_.centre = shown.center();
    // Keeps the control from jumping under the finger: pressed at x 290 with its centre at 300,
    // the offset is 10, and a finger at 350 puts the centre at 360.
    gesture_.grabOffset = shown.center() - e.position;
    gesture_.scale = gesture_.startScale = shownScale(control);
    gesture_.before = layout_;
    dragging_ = true;
}

void ControlsEditor::drag(const PointerEvent& e)
{
    if (!dragging_)
        return;
    if (e.pointerId == gesture_.first)
        gesture_.firstAt = e.position;
    else if (e.pointerId == gesture_.second)
        gesture_.secondAt = e.position;
    else
        return;

    if (gesture_.second) {
        if (gesture_.startSpan < kMinPinchSpan)
            return;
        // The control shows no smaller or bigger than the layout allows; pinched past that,
        // the screen says so at once, and a drop there snaps back.
        gesture_.scale = gesture_.startScale * glm::length(gesture_.secondAt - gesture_.firstAt) / gesture_.startSpan;
        gesture_.changed = true;
        const std::string refused = refusalOf(gesture_.before, gesture_.control, placeAt(gesture_.centre, gesture_.scale));
        say(refused == ControlLayout::kTooSmall || refused == ControlLayout::kTooBig ? refused : "");
    } else {
        if (!gesture_.changed && glm::length(e.position - gesture_.pressedAt) < kTapSlop)
            return;
        gesture_.changed = true;
        gesture_.centre = e.position + gesture_.grabOffset;
    }
    carry();
}

// Shows the carried control where the gesture has it, before the drop is judged.
void ControlsEditor::carry()
{
    ControlLayout carried = gesture_.before;
    carried.place(gesture_.control, placeAt(gesture_.centre, gesture_.scale));
    layout_ = carried;
    preview->showCarried(layout_);
    if (gesture_.control == selected_ && sizeSlider) {
        sizeSlider->setValue(gesture_.scale);
        sizeShown_ = sizeSlider->value();
    }
}

void ControlsEditor::letGo(const PointerEvent& e)
{
    if (!dragging_ || (e.pointerId != gesture_.first && e.pointerId != gesture_.second))
        return;
    dragging_ = false;
    if (!gesture_.changed)
        return; // a tap: the control is selected, nothing moved
    const ControlLayout::Place dropped = placeAt(gesture_.centre, gesture_.scale);
    const std::string refused = refusalOf(gesture_.before, gesture_.control, dropped);
    ControlLayout decided = gesture_.before; // a refused drop snaps back
    if (refused.empty())
        decided.place(gesture_.control, dropped);
    else
        say(refused);
    lay(decided);
    select(gesture_.control);
}

void ControlsEditor::update()
{
    if (!isOpen() || !preview)
        return;
    if (opacitySlider && std::abs(opacitySlider->value() - opacityShown_) > kSliderSlack) {
        ControlLayout faded = layout_;
        faded.setOpacity(opacitySlider->value());
        opacityShown_ = opacitySlider->value();
        lay(faded);
    }
    if (sizeSlider && !dragging_ && std::abs(sizeSlider->value() - sizeShown_) > kSliderSlack)
        resizeSelected(sizeSlider->value());

    if (selection) {
        const Rect r = preview->shownRect(selected_);
        if (RectTransform* frame = selection->get<RectTransform>()) {
            frame->anchorMin = frame->anchorMax = frame->pivot = glm::vec2(0.0f);
            frame->anchoredPosition = r.min - glm::vec2(kSelectionMargin);
            frame->sizeDelta = r.size() + glm::vec2(2.0f * kSelectionMargin);
        }
    }
}

} // namespace tb
