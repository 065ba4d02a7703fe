/*
 * Turns the frame's touches and mouse state into press, drag and release calls on widgets. A press
 * finds its target by raycasting the canvases from the top down and climbing from the hit object
 * to one with an active PointerTarget, then records a hold under the pointer's id. Drags and
 * releases look up that hold instead of raycasting for a receiver, so they reach the pressed
 * widget wherever the pointer is. Holds keep a Ref, and a target that has gone is skipped.
 */
#include "platform/ui/EventSystem.hpp"

#include "platform/input/Input.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/PointerTarget.hpp"

#include <algorithm>
#include <utility>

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
    // On the frame the button goes down only the press is sent, even if the mouse also moved.
    if (input.getMouseButtonDown())
        press(PointerEvent::kMouse, mouse, screen);
    else if (input.getMouseButton() && input.mouseDelta() != glm::vec2(0.0f))
        drag(PointerEvent::kMouse, mouse, screen);
    // Tested apart from the press and after it, so a button that goes down and up within one frame
    // still delivers both in order.
    if (input.getMouseButtonUp())
        release(PointerEvent::kMouse, mouse, screen, true);
}

bool EventSystem::takeClick(std::uint64_t frame)
{
    // The field is empty until a first click is taken, so frame 0 is accepted like any other.
    if (clickFrame_ == frame)
        return false;
    clickFrame_ = frame;
    return true;
}

void EventSystem::reset()
{
    selected_.reset();
    firstSelected_.reset();
    // The holds are dropped without a pointerUp to their targets.
    holds_.clear();
}

void EventSystem::addCanvas(Canvas& canvas)
{
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void EventSystem::removeCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

std::vector<Canvas*> EventSystem::canvases() const { return ordered(); }

const std::vector<Canvas*>& EventSystem::ordered() const
{
    // A stable insertion sort into a list kept from call to call: a press costs no heap.
    ordered_.assign(canvases_.begin(), canvases_.end());
    // Only a strictly greater order moves a canvas, so equal ones keep their joining order: orders
    // 2, 0, 2 become 0, 2, 2 with the first 2 still ahead of the last.
    for (std::size_t i = 1; i < ordered_.size(); ++i)
        for (std::size_t j = i; j > 0 && ordered_[j - 1]->sortOrder > ordered_[j]->sortOrder; --j)
            std::swap(ordered_[j - 1], ordered_[j]);
    return ordered_;
}

Object* EventSystem::raycast(glm::vec2 point) const
{
    // Drawn bottom first, so searched from the back; the first canvas with a hit hides those below
    // it.
    const std::vector<Canvas*>& order = ordered();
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
    // A hit on a button's label climbs to the button.
    for (Object* o = hit; o; o = o->transform().parent()) {
        if (hasActiveTarget(*o))
            return o;
        // The canvas's own object has been tested by now; going further would hand the press to an
        // outer canvas.
        if (o->get<Canvas>())
            break;
    }
    return nullptr;
}

bool EventSystem::hasActiveTarget(const Object& object)
{
    bool any = false;
    object.eachOf<PointerTarget>([&](const PointerTarget& t) { any = any || t.isActiveAndEnabled(); });
    return any;
}

PointerEvent EventSystem::eventOf(int pointerId, glm::vec2 pixels, glm::ivec2 screen, glm::vec2 pressPosition)
{
    return PointerEvent{pointerId, pixels, Canvas::toReference(pixels, screen), pressPosition};
}

void EventSystem::press(int pointerId, glm::vec2 pixels, glm::ivec2 screen)
{
    // A finger the backend never lifted lets go of what it held first.
    release(pointerId, pixels, screen, false);

    // The target is looked up after the release above, whose handlers may have changed what lies
    // here.
    const glm::vec2 point = Canvas::toReference(pixels, screen);
    Object* target = pressTargetAt(point);
    bool selects = false;
    if (target)
        target->eachOf<PointerTarget>([&](const PointerTarget& t) { selects = selects || (t.isActiveAndEnabled() && t.selectsOnPress()); });
    if (selects)
        selected_ = Ref<Object>(target);
    else
        selected_.reset();

    if (!target)
        return;
    if (selects && pressListener_)
        pressListener_();
    // The hold is recorded before the widget hears the press, so heldBy already answers for this
    // pointer inside its handlers.
    holds_.push_back(Hold{pointerId, Ref<Object>(target), point});
    const PointerEvent e = eventOf(pointerId, pixels, screen, point);
    target->eachOf<PointerTarget>([&](PointerTarget& t) {
        if (t.isActiveAndEnabled())
            t.pointerDown(e);
    });
}

void EventSystem::drag(int pointerId, glm::vec2 pixels, glm::ivec2 screen)
{
    auto it = std::find_if(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.pointerId == pointerId; });
    if (it == holds_.end())
        return;
    // The hold stays even when its target is gone; the pointer's release removes it.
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
    // Copied and erased before any handler runs, so the hold is already gone if a handler asks
    // heldBy, and a change to holds_ cannot invalidate what is used below.
    const Hold hold = *it;
    holds_.erase(it);
    Object* target = hold.target.get();
    if (!target)
        return;
    const PointerEvent e = eventOf(pointerId, pixels, screen, hold.pressPosition);
    // Compares press targets rather than raw hits, so lifting over a child graphic of the same
    // button still counts as over. A cancelled pointer never does.
    const bool over = completed && pressTargetAt(e.position) == target;
    target->eachOf<PointerTarget>([&](PointerTarget& t) {
        if (t.isActiveAndEnabled())
            t.pointerUp(e, over);
    });
}

} // namespace tb
