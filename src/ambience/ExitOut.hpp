#pragma once

#include "platform/Behaviour.hpp"

namespace tb {

// The phone's back key leaves to the first scene of the build.
class ExitOut : public Behaviour {
protected:
    void update() override;
};

} // namespace tb
