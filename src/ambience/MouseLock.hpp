#pragma once

#include "platform/Behaviour.hpp"

namespace tb {

// Keeps the pointer hidden.
class MouseLock : public Behaviour {
protected:
    void update() override;
};

} // namespace tb
