#pragma once

#include "platform/Behaviour.hpp"

namespace tb {

// Starts the advertising service when the network is reachable.
class VantorAds : public Behaviour {
protected:
    void start() override;
};

} // namespace tb
