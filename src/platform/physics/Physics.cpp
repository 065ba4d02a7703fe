#include "platform/physics/Physics.hpp"

#include "platform/physics/Collider.hpp"

namespace tb {

std::pair<std::uint32_t, std::uint32_t> Physics::pairOf(const Collider& a, const Collider& b)
{
    const std::uint32_t x = a.trackSlot();
    const std::uint32_t y = b.trackSlot();
    return x < y ? std::pair{x, y} : std::pair{y, x};
}

void Physics::ignoreCollision(const Collider& a, const Collider& b, bool ignore)
{
    if (ignore)
        ignored_.insert(pairOf(a, b));
    else
        ignored_.erase(pairOf(a, b));
}

bool Physics::ignoring(const Collider& a, const Collider& b) const { return ignored_.count(pairOf(a, b)) > 0; }

void Physics::step(Scene&, float) {}

void Physics::reset() { ignored_.clear(); }

} // namespace tb
