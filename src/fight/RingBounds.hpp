#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace tb {

// Keeps the two wrestlers in play inside the ropes. Nothing else stops a fighter who keeps
// backing off or walking on, and the fight has to stay where the other fighter and the camera
// are. It acts after the animations have moved the fighters.
class RingBounds : public Behaviour {
public:
    Ref<Object> centre;     // the middle of the ring
    float halfSize = 2.7f;  // metres from the centre to where a fighter must stop, along x and z

protected:
    void lateUpdate() override;
};

} // namespace tb
