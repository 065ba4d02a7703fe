/*
 * Works out where a widget lies on its canvas from its anchors, pivot, size and scale. Placements
 * chain from parent to child: each holds a rectangle in its own units plus an origin and scale
 * that map it to the canvas. A tree walk passes the parent's placement down, while a query for one
 * object climbs recursively to the root first. Moving a widget to a canvas point runs the same
 * anchoring backwards.
 */
#include "platform/ui/RectTransform.hpp"

#include "platform/Object.hpp"
#include "platform/World.hpp"
#include "platform/ui/Canvas.hpp"

namespace tb {
namespace {

// These defaults describe an object without a RectTransform: anchors at opposite corners and no
// extra size, so it fills its parent.
struct Anchoring {
    glm::vec2 anchorMin{0.0f};
    glm::vec2 anchorMax{1.0f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{0.0f};
    glm::vec2 pivot{0.5f};
    bool keepsToSafeArea = false;
};

Anchoring anchoringOf(const Object& object)
{
    if (const auto* r = object.get<RectTransform>())
        return {r->anchorMin, r->anchorMax, r->anchoredPosition, r->sizeDelta, r->pivot, r->keepsToSafeArea};
    return {}; // fills the parent
}

// What the widget is anchored within, in the parent's units: the parent's rectangle, or the
// part of it inside the screen's safe area.
Rect withinOf(const Object& object, const Anchoring& a, const Placement& parent)
{
    // A zero scale cannot be inverted by toLocal, so the whole parent rectangle is used.
    if (!a.keepsToSafeArea || parent.scale == 0.0f)
        return parent.local;
    const Input& device = object.world().input();
    const Rect safe = Canvas::safeRect(device.screenSize(), device.safeArea());
    const glm::vec2 lo = parent.toLocal(safe.min);
    const glm::vec2 hi = parent.toLocal(safe.max);
    Rect within{glm::max(parent.local.min, glm::min(lo, hi)), glm::min(parent.local.max, glm::max(lo, hi))};
    // Where the parent and the safe area do not overlap, this leaves a zero size instead of a
    // negative one.
    within.max = glm::max(within.min, within.max);
    return within;
}

// The anchors' point for the pivot, in the parent's units.
glm::vec2 anchorPoint(const Anchoring& a, const Rect& parent)
{
    const glm::vec2 lo = parent.min + parent.size() * a.anchorMin;
    const glm::vec2 hi = parent.min + parent.size() * a.anchorMax;
    return lo + (hi - lo) * a.pivot;
}

Placement parentPlacement(const Object& object)
{
    if (const Object* parent = object.transform().parent())
        return RectTransform::placementOf(*parent);
    return RectTransform::root(Canvas::referenceSize(object.world().input().screenSize()));
}

} // namespace

Rect Placement::rect() const
{
    // A negative scale swaps the corners, so they are sorted again.
    const glm::vec2 a = toCanvas(local.min);
    const glm::vec2 b = toCanvas(local.max);
    return Rect{glm::min(a, b), glm::max(a, b)};
}

Placement RectTransform::root(glm::vec2 size) { return Placement{Rect{glm::vec2(0.0f), size}, glm::vec2(0.0f), 1.0f}; }

Placement RectTransform::place(const Object& object, const Placement& parent)
{
    const Anchoring a = anchoringOf(object);
    const Rect within = withinOf(object, a, parent);
    const glm::vec2 lo = within.min + within.size() * a.anchorMin;
    const glm::vec2 hi = within.min + within.size() * a.anchorMax;
    // Anchors 0 and 1 across a width of 400 with sizeDelta -40 give 360; both at 0.5 with
    // sizeDelta 100 give 100.
    const glm::vec2 size = hi - lo + a.sizeDelta;
    const glm::vec2 pivotPoint = anchorPoint(a, within) + a.anchoredPosition;
    const glm::vec2 min = pivotPoint - size * a.pivot;
    const float s = object.transform().localScale();
    // The origin shifts so the pivot keeps its canvas point: with parent origin 0 and scale 1,
    // pivot 100 and s 0.5 give origin 50, and 50 + 0.5 * 100 is 100 again.
    return Placement{Rect{min, min + size}, parent.origin + parent.scale * (1.0f - s) * pivotPoint, parent.scale * s};
}

Placement RectTransform::placementOf(const Object& object)
{
    // A canvas ignores its ancestors, which ends the climb.
    if (const Canvas* canvas = object.get<Canvas>())
        return root(canvas->size());
    return place(object, parentPlacement(object));
}

Rect RectTransform::canvasRect() const { return placementOf(object()).rect(); }

glm::vec2 RectTransform::canvasPosition() const
{
    const Placement p = placementOf(object());
    return p.toCanvas(p.local.min + p.local.size() * pivot);
}

void RectTransform::setCanvasPosition(glm::vec2 point)
{
    if (object().get<Canvas>())
        return;
    const Placement parent = parentPlacement(object());
    if (parent.scale == 0.0f)
        return;
    const Anchoring a = anchoringOf(object());
    // Solves place for anchoredPosition; the widget's own scale plays no part because it leaves
    // the pivot fixed.
    anchoredPosition = parent.toLocal(point) - anchorPoint(a, withinOf(object(), a, parent));
}

} // namespace tb
