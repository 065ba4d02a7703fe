#pragma once

#include "platform/Component.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/RectTransform.hpp"

#include <glm/glm.hpp>

#include <functional>

namespace tb {

class Object;

// The root of a user-interface tree. It covers the whole screen: the landscape reference
// canvas of 1920 x 1080 scaled by the screen's limiting side, so it is 1080 units high and
// wider on long phones, or 1920 units wide and taller on squarer screens and in a tall
// window. The reference canvas always fits inside it; widgets anchored to its edges and
// corners stay under the thumbs on any phone.
//
// Draw order: the canvases by `sortOrder` (higher on top; equal ones in the order they
// joined the scene), and within a canvas its objects depth first, a parent before its
// children and earlier siblings before later ones, so later siblings and children are on
// top. Inactive objects are not drawn and not hit. A canvas inside another canvas is a
// root of its own.
class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 1920.0f;
    static constexpr float kReferenceHeight = 1080.0f;

    int sortOrder = 0;

    // Screen pixels per reference unit.
    static float scaleFactor(glm::ivec2 screenPixels);
    // The canvas of such a screen, reference units.
    static glm::vec2 referenceSize(glm::ivec2 screenPixels);
    static glm::vec2 toReference(glm::vec2 pixels, glm::ivec2 screenPixels);
    static glm::vec2 toPixels(glm::vec2 reference, glm::ivec2 screenPixels);
    // The canvas of such a screen less the safe area's insets (screen pixels), reference units.
    static Rect safeRect(glm::ivec2 screenPixels, SafeArea insets);

    // This canvas on the current screen, reference units.
    glm::vec2 size() const;

    // Every object of this canvas that is drawn, in draw order, with its placement. The
    // visitor reads; it must not change the tree it is walking.
    void visit(const std::function<void(Object&, const Placement&)>& each) const;
    // The topmost object at this canvas point whose graphic accepts touches, or null.
    Object* raycast(glm::vec2 point) const;

protected:
    void attached() override;
    void detached() override;
};

} // namespace tb
