#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace tb {

// Circles its object about the vertical axis through `target`, turning it with the circle so
// a camera that faced the target keeps facing it.
class RotateArounds : public Behaviour {
public:
    static constexpr float kDegreesPerSecond = 50.0f;

    Ref<Object> target;

protected:
    void update() override;
};

} // namespace tb
