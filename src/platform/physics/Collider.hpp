#pragma once

#include "platform/Component.hpp"
#include "platform/physics/ConvexShape.hpp"

#include <glm/glm.hpp>

namespace tb {

// A collision volume on an object: a sphere, a capsule standing along the object's up axis, or
// a box turned with the object. Sizes are in the object's units (its scale applies); `center`
// is an offset in the object's own space. A solid collider blocks dynamic bodies and takes
// part in collisions; a trigger blocks nothing and reports who is inside it. The object's
// layer decides which other layers it meets (Physics::ignoreLayerCollision) and which queries
// see it. A disabled collider, or one on an inactive object, is not there at all.
class Collider : public Component {
public:
    enum class Shape { Sphere, Capsule, Box };

    Shape shape = Shape::Box;
    glm::vec3 center{0.0f};
    float radius = 0.5f;           // sphere and capsule
    float height = 2.0f;           // capsule, end to end, caps included
    glm::vec3 halfExtents{0.5f};   // box
    bool isTrigger = false;

    Collider& asSphere(float sphereRadius, const glm::vec3& offset = glm::vec3(0.0f));
    Collider& asCapsule(float capsuleRadius, float capsuleHeight, const glm::vec3& offset = glm::vec3(0.0f));
    Collider& asBox(const glm::vec3& boxHalfExtents, const glm::vec3& offset = glm::vec3(0.0f));

    // Where the volume is now, in world space.
    ConvexShape worldShape() const;

protected:
    void attached() override;
    void detached() override;
    void onEnable() override;
    void onDisable() override;
};

} // namespace tb
