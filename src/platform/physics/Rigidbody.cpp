/*
 * Adds up forces for the physics step to use, and tells the world's Physics when the body joins,
 * leaves or is switched on or off.
 */
#include "platform/physics/Rigidbody.hpp"

#include "platform/Object.hpp"
#include "platform/World.hpp"

namespace tb {

Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      isKinematic(other.isKinematic),
      mass(other.mass),
      drag(other.drag),
      useGravity(other.useGravity),
      velocity(other.velocity)
{
}

void Rigidbody::addForce(const glm::vec3& force) { force_ += force; }

void Rigidbody::addRelativeForce(const glm::vec3& force) { force_ += transform().rotation() * force; }

void Rigidbody::attached() { world().physics().addBody(*this); }

void Rigidbody::detached() { world().physics().removeBody(*this); }

void Rigidbody::onEnable() { world().physics().runningChanged(*this); }

void Rigidbody::onDisable()
{
    world().physics().runningChanged(*this);
    // Pending force is dropped so that enabling the body again does not release an old push.
    force_ = glm::vec3(0.0f);
}

} // namespace tb
