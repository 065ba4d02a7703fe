#include "platform/ui/EventSystem.hpp"

#include "platform/input/Input.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/PointerTarget.hpp"

#include <algorithm>

namespace tb {

void EventSystem::route(Input& input, Scene&)
{
    const glm::ivec2 screen = input.screenSize();
    for (const Touch& t : input.touches()) {
        switch (t.phase) {
        case TouchPhase::Began: press(t.id, t.position, screen); break;
        case TouchPhase::Moved: drag(t.id, t.position, screen); break;
        case TouchPhase::Ended: release(t.id, t.position, screen, true); break;
        case TouchPhase::Cancelled: release(t.id, t.position, screen, false); break;
        case TouchPhase::Stationary: break;
        }
    }
    const glm::vec2 mouse = input.mousePosition();
    if (input.getMouseButtonDown())
        press(PointerEvent::kMouse, mouse, screen);
    else if (input.getMouseButton() && input.mouseDelta() != glm::vec2(0.0f))
        drag(PointerEvent::kMouse, mouse, screen);
    if (input.getMouseButtonUp())
        release(PointerEvent::kMouse, mouse, screen, true);
}

void EventSystem::reset()
{
    selected_.reset();
    firstSelected_.reset();
    holds_.clear();
}

void EventSystem::addCanvas(Canvas& canvas)
{
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void EventSystem::removeCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

std::vector<Canvas*> EventSystem::canvases() const
{
    std::vector<Canvas*> sorted = canvases_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return sorted;
}

Object* EventSystem::raycast(glm::vec2 point) const
{
    const std::vector<Canvas*> order = canvases();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (Object* hit = (*it)->raycast(point))
            return hit;
    return nullptr;
}

Object* EventSystem::pressTargetAt(glm::vec2 point) const { return handlerFor(raycast(point)); }

Object* EventSystem::heldBy(int pointerId) const
{
    for (const Hold& h : holds_)
        if (h.pointerId == pointerId)
            return h.target.get();
    return nullptr;
}

Object* EventSystem::handlerFor(Object* hit)
{
    for (Object* o = hit; o; o = o->transform().parent()) {
        if (!activeTargets(*o).empty())
            return o;
        if (o->get<Canvas>())
            break;
    }
    return nullptr;
}

std::vector<PointerTarget*> EventSystem::activeTargets(const Object& object)
{
    std::vector<PointerTarget*> targets = object.getAll<PointerTarget>();
    std::erase_if(targets, [](const PointerTarget* t) { return !t->isActiveAndEnabled(); });
    return targets;
}

PointerEvent EventSystem::eventOf(int pointerId, glm::vec2 pixels, glm::ivec2 screen, glm::vec2 pressPosition)
{
    return PointerEvent{pointerId, pixels, Canvas::toReference(pixels, screen), pressPosition};
}

void EventSystem::press(int pointerId, glm::vec2 pixels, glm::ivec2 screen)
{
    // A finger the backend never lifted lets go of what it held first.
    release(pointerId, pixels, screen, false);

    const glm::vec2 point = Canvas::toReference(pixels, screen);
    Object* target = pressTargetAt(point);
    const std::vector<PointerTarget*> targets = target ? activeTargets(*target) : std::vector<PointerTarget*>{};

    const bool selects = std::any_of(targets.begin(), targets.end(), [](const PointerTarget* t) { return t->selectsOnPress(); });
    if (selects)
        selected_ = Ref<Object>(target);
    else
        selected_.reset();

    if (!target)
        return;
    if (selects && pressListener_)
        pressListener_();
    holds_.push_back(Hold{pointerId, Ref<Object>(target), point});
    const PointerEvent e = eventOf(pointerId, pixels, screen, point);
    for (PointerTarget* t : targets)
        if (t->isActiveAndEnabled())
            t->pointerDown(e);
}

void EventSystem::drag(int pointerId, glm::vec2 pixels, glm::ivec2 screen)
{
    auto it = std::find_if(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.pointerId == pointerId; });
    if (it == holds_.end())
        return;
    Object* target = it->target.get();
    if (!target)
        return;
    const PointerEvent e = eventOf(pointerId, pixels, screen, it->pressPosition);
    target->eachOf<PointerTarget>([&](PointerTarget& t) {
        if (t.isActiveAndEnabled())
            t.pointerDrag(e);
    });
}

void EventSystem::release(int pointerId, glm::vec2 pixels, glm::ivec2 screen, bool completed)
{
    auto it = std::find_if(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.pointerId == pointerId; });
    if (it == holds_.end())
        return;
    const Hold hold = *it;
    holds_.erase(it);
    Object* target = hold.target.get();
    if (!target)
        return;
    const PointerEvent e = eventOf(pointerId, pixels, screen, hold.pressPosition);
    const bool over = completed && pressTargetAt(e.position) == target;
    for (PointerTarget* t : activeTargets(*target))
        if (t->isActiveAndEnabled())
            t->pointerUp(e, over);
}

} // namespace tb
