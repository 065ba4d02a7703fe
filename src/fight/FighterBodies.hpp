#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace tb {

// The two wrestlers in play are solid: when their bodies (each fighter's capsule) meet, they
// push each other apart along the line between them, half each, the way two people shoulder
// into each other. A fighter held at the ropes gives no ground, so the other takes the whole
// push. It leaves the doubles alone: while a scripted exchange holds them, the exchange places
// its figures itself. It acts after the animations have moved the fighters and after the
// ropes have held them.
class FighterBodies : public Behaviour {
public:
    Ref<Object> centre;    // the middle of the ring
    float halfSize = 2.7f; // metres from the centre to where a fighter must stop, along x and z

    int executionOrder() const override { return kAfterTheRopes; }

protected:
    void lateUpdate() override;

private:
    static constexpr int kAfterTheRopes = 1;

    glm::vec3 keptInside(glm::vec3 at) const;
};

} // namespace tb
