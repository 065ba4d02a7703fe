/*
 * Works out where a widget lies on its canvas from anchors, pivot and scale, afresh on each call
 * with nothing cached. placementOf climbs parent by parent to a root, and place then applies one
 * object's step at each level on the way back. setCanvasPosition runs the same map backwards to
 * find the anchored position.
 */
#include "platform/ui/RectTransform.hpp"

#include "platform/Object.hpp"
#include "platform/World.hpp"
#include "platform/ui/Canvas.hpp"

namespace tb {
namespace {

struct Anchoring {
    glm::vec2 anchorMin{0.0f};
    glm::vec2 anchorMax{1.0f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{0.0f};
    glm::vec2 pivot{0.5f};
};

Anchoring anchoringOf(const Object& object)
{
    if (const auto* r = object.get<RectTransform>())
        return {r->anchorMin, r->anchorMax, r->anchoredPosition, r->sizeDelta, r->pivot};
    return {}; // fills the parent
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
    // A negative scale swaps the two corners, so they are sorted again to keep min below max.
    const glm::vec2 a = toCanvas(local.min);
    const glm::vec2 b = toCanvas(local.max);
    return Rect{glm::min(a, b), glm::max(a, b)};
}

Placement RectTransform::root(glm::vec2 size) { return Placement{Rect{glm::vec2(0.0f), size}, glm::vec2(0.0f), 1.0f}; }

Placement RectTransform::place(const Object& object, const Placement& parent)
{
    const Anchoring a = anchoringOf(object);
    const Rect& within = parent.local;
    const glm::vec2 lo = within.min + within.size() * a.anchorMin;
    const glm::vec2 hi = within.min + within.size() * a.anchorMax;
    // In a parent 200 wide, anchors 0.25 and 0.75 with a sizeDelta of 20 give 120; a centred pivot
    // then sits at 100 and the left edge at 40.
    const glm::vec2 size = hi - lo + a.sizeDelta;
    const glm::vec2 pivotPoint = anchorPoint(a, within) + a.anchoredPosition;
    const glm::vec2 min = pivotPoint - size * a.pivot;
    const float s = object.transform().localScale();
    // The origin shifts so that the pivot stays put under scaling: with parent origin 0 and scale
    // 1, pivot 100 and s 0.5, the origin is 50, and 50 + 0.5 * 100 is still 100.
    return Placement{Rect{min, min + size}, parent.origin + parent.scale * (1.0f - s) * pivotPoint, parent.scale * s};
}

Placement RectTransform::placementOf(const Object& object)
{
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
    // A zero scale maps every local point to one canvas point, and toLocal would divide by it.
    if (parent.scale == 0.0f)
        return;
    const Anchoring a = anchoringOf(object());
    // Solves place's pivotPoint for anchoredPosition. The object's own scale plays no part, since
    // it leaves the pivot where it is.
    anchoredPosition = parent.toLocal(point) - anchorPoint(a, parent.local);
}

} // namespace tb
