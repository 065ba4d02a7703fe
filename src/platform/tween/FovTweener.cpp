/*
 * Connects a value tween to the field of view of the Camera on the same object, looking the camera
 * up on each access; without one, ready logs a content error, read gives 0 and write does nothing.
 */
#include "platform/tween/FovTweener.hpp"

#include "platform/Object.hpp"
#include "platform/World.hpp"
#include "platform/camera/Camera.hpp"

namespace tb {

Camera* FovTweener::camera() const { return object().get<Camera>(); }

bool FovTweener::ready()
{
    if (camera())
        return true;
    world().log().contentError("FovTweener on '" + object().name() + "' has no Camera to act on; add a Camera to its object");
    return false;
}

float FovTweener::read() const
{
    const Camera* c = camera();
    return c ? c->fieldOfView : 0.0f;
}

void FovTweener::write(const float& value)
{
    if (Camera* c = camera())
        c->fieldOfView = value;
}

} // namespace tb
