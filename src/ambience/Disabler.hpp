#pragma once

#include "platform/Behaviour.hpp"

namespace tb {

// Switches its object off a while after the scene starts.
class Disabler : public Behaviour {
public:
    float time = 1.11f; // seconds of game time

    static void declare(Operations& ops);
    void Disabl();

protected:
    void start() override;
};

} // namespace tb
