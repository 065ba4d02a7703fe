#pragma once

#include "platform/Component.hpp"

#include <glm/glm.hpp>

namespace tb {

class Object;

// An axis-aligned rectangle; on a canvas, in reference units with the origin bottom-left.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Where an object sits on its canvas: its rectangle in its own units (those of its parent
// before the object's scale), and the map from those units to the canvas.
struct Placement {
    Rect local;
    glm::vec2 origin{0.0f}; // canvas point = origin + scale * local point
    float scale = 1.0f;

    glm::vec2 toCanvas(glm::vec2 p) const { return origin + scale * p; }
    glm::vec2 toLocal(glm::vec2 p) const { return (p - origin) / scale; }
    // The rectangle on the canvas, reference units.
    Rect rect() const;
};

// The rectangle of a widget within its parent's rectangle.
//
// The anchors (0..1 of the parent's width and height) give a span of the parent: together
// they make a point, apart a stretch. The size is the span plus `sizeDelta`, so with anchors
// together `sizeDelta` is the size and with anchors apart it is what is added to the stretch.
// The pivot (0..1 of the widget) sits at the anchors' point (lerped by the pivot) plus
// `anchoredPosition`. The object's uniform local scale scales the widget and its children
// about the pivot; its transform's position and rotation are not used on a canvas.
//
// The parent's rectangle is that of the nearest ancestor (a Canvas object is the root and
// covers the screen). An object without a RectTransform fills its parent's rectangle.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 pivot{0.5f};
    // Set, the widget is anchored within the part of its parent's rectangle that lies in the
    // screen's safe area (clear of notches and rounded corners) instead of the whole of it.
    bool keepsToSafeArea = false;

    // On the canvas now, reference units.
    Rect canvasRect() const;
    glm::vec2 canvasPosition() const; // the pivot
    // Moves the widget so its pivot sits at this canvas point (its anchors stay).
    void setCanvasPosition(glm::vec2 point);

    // Placement of any object: walks up to its canvas. Outside any canvas the root is the
    // screen in reference units.
    static Placement placementOf(const Object& object);
    // Placement of an object whose parent's placement is known (a walk down the tree).
    static Placement place(const Object& object, const Placement& parent);
    // The root: a canvas (or the screen) of this size in reference units.
    static Placement root(glm::vec2 size);
};

} // namespace tb
