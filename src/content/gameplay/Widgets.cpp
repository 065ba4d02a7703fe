/*
 * Builds the fight screens' widgets as scene objects with components on them. Placement has two
 * forms: rect hangs a fixed size from one anchor point, and fill stretches over the parent. The
 * other widget builders add their component to an object from one of these, and button is a plate
 * with a Button added. Each returns a reference, so the caller can go on setting it up.
 */
#include "content/gameplay/Widgets.hpp"

#include "content/UiKit.hpp"

#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace tb::gameplay::widgets {
namespace {

constexpr float kLabelShare = 0.4f;  // of a button's height, at most
constexpr float kLabelInset = 14.0f; // reference units between a button's edge and its label

} // namespace

Object& canvas(Scene& scene, Object* parent, const std::string& name, int sortOrder)
{
    Object& c = scene.create(name, parent);
    c.add<Canvas>().sortOrder = sortOrder;
    return c;
}

Object& rect(Scene& scene, Object& parent, const std::string& name, Anchor anchor, glm::vec2 offset, glm::vec2 size)
{
    Object& o = scene.create(name, &parent);
    RectTransform& r = o.add<RectTransform>();
    // With both anchors on one point, sizeDelta is the full size, whatever the parent's. Sharing
    // that point as pivot keeps the widget inside the corner it hangs from: kTopRight with offset
    // (-20, -20) puts its top right corner 20 units in from the parent's.
    r.anchorMin = r.anchorMax = r.pivot = anchor.point;
    r.anchoredPosition = offset;
    r.sizeDelta = size;
    return o;
}

Object& fill(Scene& scene, Object& parent, const std::string& name)
{
    Object& o = scene.create(name, &parent);
    RectTransform& r = o.add<RectTransform>();
    // Anchors on opposite corners make sizeDelta an addition to the parent's size, so zero matches
    // it and follows its changes.
    r.anchorMin = glm::vec2(0.0f);
    r.anchorMax = glm::vec2(1.0f);
    r.sizeDelta = glm::vec2(0.0f);
    return o;
}

Object& panel(Scene& scene, Object& parent, const std::string& name, glm::vec4 colour)
{
    Object& p = fill(scene, parent, name);
    p.add<Image>().colour = colour;
    return p;
}

Image& image(Scene& scene, Object& parent, const std::string& name, Anchor anchor, glm::vec2 offset, glm::vec2 size,
             glm::vec4 colour, bool acceptsTouches)
{
    Image& i = rect(scene, parent, name, anchor, offset, size).add<Image>();
    i.colour = colour;
    i.raycastTarget = acceptsTouches;
    return i;
}

Text& text(Scene& scene, Object& parent, const std::string& name, Anchor anchor, glm::vec2 offset, glm::vec2 size,
           const std::string& words, float fontSize)
{
    Text& t = rect(scene, parent, name, anchor, offset, size).add<Text>();
    t.text = words;
    t.fontSize = fontSize;
    t.alignment = TextAlignment::MiddleCenter;
    t.colour = kLabelColour;
    t.raycastTarget = false;
    return t;
}

Button& button(Scene& scene, Object& parent, const std::string& name, Anchor anchor, glm::vec2 offset, glm::vec2 size,
               const std::string& label, glm::vec4 colour, float labelSize)
{
    // The Button shares the object of the face Image, so the whole face takes the press.
    return plate(scene, parent, name, anchor, offset, size, label, colour, labelSize).object().add<Button>();
}

Image& plate(Scene& scene, Object& parent, const std::string& name, Anchor anchor, glm::vec2 offset, glm::vec2 size,
             const std::string& label, glm::vec4 colour, float labelSize)
{
    Object& o = rect(scene, parent, name, anchor, offset, size);
    Image& face = o.add<Image>();
    face.colour = colour;
    Text& words = fill(scene, o, name + " Label").add<Text>();
    words.text = label;
    const float preferred = labelSize > 0.0f ? labelSize : size.y * kLabelShare;
    // The inset comes off both sides: a 300 x 100 button leaves 272 x 72 for the words, with a
    // preferred size of 40 when labelSize is 0.
    words.fontSize = ui::fittingSize(label, size - 2.0f * kLabelInset, preferred);
    words.alignment = TextAlignment::MiddleCenter;
    words.colour = kLabelColour;
    words.raycastTarget = false;
    return face;
}

Slider& bar(Scene& scene, Object& parent, const std::string& name, Anchor anchor, glm::vec2 offset, glm::vec2 size)
{
    Object& o = rect(scene, parent, name, anchor, offset, size);
    Slider& s = o.add<Slider>();
    s.interactable = false; // a gauge, not a control
    return s;
}

} // namespace tb::gameplay::widgets
