#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace tb {

// On each walking figure of the run entry: reacts to the marker volumes it walks into
// ("Stop", "CameraRot", "Victory") according to the tag the run entry gave it ("P1", "P2",
// "E1", "E2"). The figure, or the volumes, need a (kinematic) body for the volumes to report it.
class Victory : public Behaviour {
public:
    Ref<Object> entryPoint; // place in the ring of a "P1" or "E1" figure
    Ref<Object> entrSecond; // of a "P2" or "E2" figure

    static void declare(Operations& ops);

    void PlaceObj();

protected:
    void onTriggerEnter(Object& other) override;

private:
    void cameraMarker();
    void walkEnd();
    Routine PlayerArrived();
    Routine OpponentArrived();
};

} // namespace tb
