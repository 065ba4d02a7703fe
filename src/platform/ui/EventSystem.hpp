#pragma once

#include "platform/Object.hpp"
#include "platform/Ref.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tb {

class Canvas;
class Input;
class PointerTarget;
class Scene;
struct PointerEvent;

// The user-interface event system of the loaded scene: the canvases, the pointers that hold
// widgets, and which element is selected (for controller navigation).
//
// Routing, in the frame's input step: every touch that began and every press of the primary
// mouse button (which acts as one more finger) lands on the topmost graphic that accepts
// touches at that point (see Canvas for the order) and goes to the nearest object at or
// above it, up to its canvas, that carries an active PointerTarget. That object holds the
// pointer: it hears the press, then a drag in every frame the pointer moves, then the
// release or cancellation, wherever the pointer has gone meanwhile, as long as it is still
// active. Each finger is routed on its own, so two can hold two widgets at once. A press on
// a selectable widget that is interactable selects it; a press anywhere else (or on
// nothing) clears the selection.
class EventSystem {
public:
    Ref<Object> selected() const { return selected_; }
    void setSelected(Ref<Object> element) { selected_ = element; }
    Ref<Object> firstSelected() const { return firstSelected_; }
    void setFirstSelected(Ref<Object> element) { firstSelected_ = element; }

    // Called for every press that lands on a selectable widget (a button, a slider), before
    // the widget hears it: the game's answer in the hand. It outlives scenes.
    void setPressListener(std::function<void()> listener) { pressListener_ = std::move(listener); }

    // A button's click in `frame` asks here first: true for the screen's first click of the
    // frame, false for any later one, which acts on a screen the player has not seen yet.
    bool takeClick(std::uint64_t frame);

    // The frame's pointer routing (touches and clicks to widgets).
    void route(Input& input, Scene& scene);
    // A new scene starts with no selection and no pointer holding anything.
    void reset();

    // The topmost object at this canvas point (reference units) whose graphic accepts
    // touches, over every canvas; null when none.
    Object* raycast(glm::vec2 point) const;
    // The object a press at this point would go to, or null.
    Object* pressTargetAt(glm::vec2 point) const;
    // The object this pointer holds, or null.
    Object* heldBy(int pointerId) const;

    // The canvases in draw order, bottom first (what a renderer draws).
    std::vector<Canvas*> canvases() const;

    // The canvases' side: they join and leave with their scene.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

private:
    struct Hold {
        int pointerId = 0;
        Ref<Object> target;
        glm::vec2 pressPosition{0.0f};
    };

    void press(int pointerId, glm::vec2 pixels, glm::ivec2 screen);
    void drag(int pointerId, glm::vec2 pixels, glm::ivec2 screen);
    void release(int pointerId, glm::vec2 pixels, glm::ivec2 screen, bool completed);
    static Object* handlerFor(Object* hit);
    static bool hasActiveTarget(const Object& object);
    const std::vector<Canvas*>& ordered() const;
    static PointerEvent eventOf(int pointerId, glm::vec2 pixels, glm::ivec2 screen, glm::vec2 pressPosition);

    Ref<Object> selected_;
    Ref<Object> firstSelected_;
    std::vector<Canvas*> canvases_; // in the order they joined
    mutable std::vector<Canvas*> ordered_; // canvases_ in draw order, worked out when asked
    std::vector<Hold> holds_;
    std::function<void()> pressListener_;
    std::optional<std::uint64_t> clickFrame_; // the frame of the last click taken
};

} // namespace tb
