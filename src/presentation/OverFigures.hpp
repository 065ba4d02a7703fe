#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/camera/Camera.hpp"

#include <vector>

namespace tb {

// A caption that stands over a side's wrestlers in the 3D picture: every frame it moves its
// widget (its own object, on a canvas) to where a point above the shown figures' middle
// appears through the camera, at any shape of screen.
class OverFigures : public Behaviour {
public:
    std::vector<Ref<Object>> figures; // the side's figures; those shown are captioned
    Ref<Camera> camera;
    float height = 2.05f; // metres above the figures' feet

protected:
    void lateUpdate() override;
};

} // namespace tb
