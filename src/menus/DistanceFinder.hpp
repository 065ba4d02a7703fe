#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/Routine.hpp"
#include "platform/ui/Scrollbar.hpp"

#include <glm/glm.hpp>

#include <optional>
#include <string_view>

namespace tb {

class World;

// On each level card of the level screen's scrolling list (tag "1".."10"): scales the card by
// its distance from the screen's middle, and snaps the list to the card when the finger is
// lifted while the card is near the middle.
class DistanceFinder : public Behaviour {
public:
    Ref<Object> secreenMid; // at the middle of the screen
    Ref<Scrollbar> sb;      // the card list's scroll bar, 0..1

    float screenWidth = 0.0f; // a sixth of the screen width, pixels; taken at start
    float temp = 0.0f;        // seconds spent in each distance band
    float temp1 = 0.0f;
    float temp2 = 0.0f;
    float temp3 = 0.0f;

    // The scroll value that brings the card with this tag to the middle; none for a tag that
    // is not "1".."10".
    static std::optional<float> snapTarget(std::string_view tag);

    // Where an object sits for the cards' distance tests: on a canvas, the pivot of its
    // rectangle in screen pixels; elsewhere its world position.
    static glm::vec3 screenPoint(const Object& object);

    // The list's snap, shared with the wrestler list. Decides in its first step: when the
    // first touch has just ended, eases the scroll value toward `target` for one second;
    // then, when the primary mouse button was released in that frame, for one more second.
    static Routine SnapTo(World& world, Ref<Scrollbar> sb, float target);

protected:
    void start() override;
    void update() override;

private:
    void settle(float& bandTime, float scale);
};

} // namespace tb
