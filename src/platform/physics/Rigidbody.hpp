#pragma once

#include "platform/Component.hpp"

#include <glm/glm.hpp>

namespace tb {

// Makes an object (with its colliders and those of its children) a body. A dynamic body moves
// by its velocity, which forces, gravity and drag change at each fixed step (semi-implicit
// Euler: velocity first, then position), and is pushed out of the solid colliders it runs
// into. A kinematic body moves only where the game puts it; forces, gravity and velocity do
// nothing to it, but it still counts as a body for trigger events and it blocks dynamic ones.
// Bodies do not turn: rotation is the game's.
class Rigidbody : public Component {
public:
    bool isKinematic = false;
    float mass = 1.0f;           // kilograms
    float drag = 0.0f;           // per second: each step the velocity is divided by 1 + drag * step
    bool useGravity = true;
    glm::vec3 velocity{0.0f};    // metres per second

    Rigidbody() = default;
    // A copy starts with no force pending.
    Rigidbody(const Rigidbody& other);

    // Forces in newtons, added up until the next fixed step, which applies them once and
    // forgets them: a force meant to last is added again every frame or every fixed step.
    void addForce(const glm::vec3& force);
    // Along the body's own axes as it is turned now (z forward, y up, x right).
    void addRelativeForce(const glm::vec3& force);
    glm::vec3 pendingForce() const { return force_; }

protected:
    void attached() override;
    void detached() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class Physics;

    glm::vec3 force_{0.0f};
};

} // namespace tb
