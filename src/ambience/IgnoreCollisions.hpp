#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

#include <vector>

namespace tb {

// Stops the listed bodies from colliding with this object.
class IgnoreCollisions : public Behaviour {
public:
    std::vector<Ref<Object>> player;

protected:
    void start() override;
};

} // namespace tb
