#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace tb {

// Keeps something selected in a menu so a controller can always navigate it.
class ControllerRefocus : public Behaviour {
public:
    Ref<Object> Menu;

protected:
    void update() override;
};

} // namespace tb
