#include "ambience/IgnoreCollisions.hpp"

#include "platform/World.hpp"
#include "platform/physics/Collider.hpp"

namespace tb {

void IgnoreCollisions::start()
{
    const Collider* own = object().get<Collider>();
    if (!own)
        return;
    for (const Ref<Object>& other : player) {
        const Collider* theirs = other ? other->get<Collider>() : nullptr;
        if (!theirs)
            return; // a missing body ends the step; the pairs already made stay
        world().physics().ignoreCollision(*own, *theirs);
    }
}

} // namespace tb
