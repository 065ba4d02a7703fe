/*
 * Converts between screen pixels and reference units, and walks one canvas's objects in draw
 * order. The conversions share a single scale factor, so they stay consistent with each other. A
 * walk starts from a root placement of the current screen's size and derives each child's
 * placement from its parent's. Hit testing reuses that walk, so touch order follows draw order.
 */
#include "platform/ui/Canvas.hpp"

#include "platform/Object.hpp"
#include "platform/World.hpp"
#include "platform/ui/Graphic.hpp"

#include <algorithm>

namespace tb {
namespace {

// Visits the parent before its children. A child with its own Canvas is left out with its whole
// subtree, as that canvas does its own walk.
void walk(Object& object, const Placement& placement, const std::function<void(Object&, const Placement&)>& each)
{
    each(object, placement);
    for (Object* child : object.transform().children())
        if (child->activeInHierarchy() && !child->destroyed() && !child->get<Canvas>())
            walk(*child, RectTransform::place(*child, placement), each);
}

bool acceptsTouches(const Object& object)
{
    for (const auto& c : object.components())
        if (const auto* g = dynamic_cast<const Graphic*>(c.get()))
            if (g->raycastTarget && g->isActiveAndEnabled())
                return true;
    return false;
}

} // namespace

float Canvas::scaleFactor(glm::ivec2 screenPixels)
{
    // A screen without area gets 1, so the divisions by this factor stay finite.
    if (screenPixels.x <= 0 || screenPixels.y <= 0)
        return 1.0f;
    // The smaller ratio decides: 2400 x 1080 gives min(1.25, 1) = 1, hence a canvas 2400 units
    // wide.
    return std::min(static_cast<float>(screenPixels.x) / kReferenceWidth, static_cast<float>(screenPixels.y) / kReferenceHeight);
}

glm::vec2 Canvas::referenceSize(glm::ivec2 screenPixels)
{
    return glm::vec2(screenPixels) / scaleFactor(screenPixels);
}

glm::vec2 Canvas::toReference(glm::vec2 pixels, glm::ivec2 screenPixels) { return pixels / scaleFactor(screenPixels); }

glm::vec2 Canvas::toPixels(glm::vec2 reference, glm::ivec2 screenPixels) { return reference * scaleFactor(screenPixels); }

Rect Canvas::safeRect(glm::ivec2 screenPixels, SafeArea insets)
{
    const float perUnit = scaleFactor(screenPixels);
    const glm::vec2 canvas = referenceSize(screenPixels);
    return {glm::vec2(insets.left, insets.bottom) / perUnit, canvas - glm::vec2(insets.right, insets.top) / perUnit};
}

glm::vec2 Canvas::size() const { return referenceSize(world().input().screenSize()); }

void Canvas::visit(const std::function<void(Object&, const Placement&)>& each) const
{
    if (!isActiveAndEnabled())
        return;
    walk(object(), RectTransform::root(size()), each);
}

Object* Canvas::raycast(glm::vec2 point) const
{
    // Each later hit replaces the earlier one, leaving the topmost.
    Object* top = nullptr;
    visit([&](Object& o, const Placement& p) {
        if (acceptsTouches(o) && p.rect().contains(point))
            top = &o;
    });
    return top;
}

void Canvas::attached() { world().events().addCanvas(*this); }

void Canvas::detached() { world().events().removeCanvas(*this); }

} // namespace tb
