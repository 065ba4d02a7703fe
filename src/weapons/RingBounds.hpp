#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

#include <vector>

namespace tb {

class Entery;

// Keeps the two wrestlers in play inside the ropes. Nothing else stops a fighter who keeps
// backing off or walking on, and the fight has to stay where the other fighter and the camera
// are. A fighter floored against the ropes goes out under them instead and climbs back in
// at the nearest ring entry point: the entry walk, which heads for `meetingSpot`, set just in
// front of the other fighter, who steps in toward it. It acts after the animations have moved
// the fighters.
class RingBounds : public Behaviour {
public:
    Ref<Object> centre;        // the middle of the ring
    float halfSize = 2.7f;     // metres from the centre to where a fighter must stop, along x and z
    std::vector<Ref<Entery>> entries; // the ring entry points
    Ref<Object> meetingSpot;          // the entry points' walk target

protected:
    void lateUpdate() override;

private:
    // Whether a fighter falling into the ropes goes out under them now: only in the open
    // fight, with no exchange, walk or round end under way.
    bool mayGoOut(Object& fighter, Object& other) const;
    // Sends it to the steps and starts the walk back in; false when no walk could begin.
    bool goOut(Object& fighter, Object& other, bool playerSide, glm::vec3 at);
};

} // namespace tb
