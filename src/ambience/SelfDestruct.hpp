#pragma once

#include "platform/Behaviour.hpp"

namespace tb {

// Removes its object a while after the scene starts; 0 keeps it.
class SelfDestruct : public Behaviour {
public:
    float selfdestruct_in = 4.0f; // seconds of game time

protected:
    void start() override;
};

} // namespace tb
