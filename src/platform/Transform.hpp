#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <vector>

namespace tb {

class Object;

// Position, rotation and uniform scale of an object, local to its parent. World values are
// worked out through the parent chain when asked. Axes: +Z forward, +Y up, +X right; Euler
// angles are degrees, applied about Z, then X, then Y.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}

    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& local)
    {
        localPosition_ = local;
        changed();
    }

    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    glm::quat localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& local)
    {
        localRotation_ = glm::normalize(local);
        changed();
    }

    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    float localScale() const { return localScale_; }
    void setLocalScale(float scale)
    {
        localScale_ = scale;
        changed();
    }
    float lossyScale() const;

    void setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    // Turns the object so its forward axis points at `point`.
    void lookAt(const glm::vec3& point, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    // Moves the object along a circle about the axis through `point`, turning it by the same angle.
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void translate(const glm::vec3& worldOffset) { setPosition(position() + worldOffset); }

    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const;

    Object* parent() const { return parent_; }
    // Re-parents; with `keepWorldPose` the object stays where it is in the world.
    void setParent(Object* parent, bool keepWorldPose = true);
    std::size_t childCount() const { return children_.size(); }
    Object& child(std::size_t index) const { return *children_.at(index); }
    const std::vector<Object*>& children() const { return children_; }
    bool isChildOf(const Object& ancestor) const;

    Object& object() const { return *owner_; }

private:
    friend class Object;
    friend class Scene;

    // The world pose, worked out through the parent chain when first asked for after a change
    // and kept until this transform or one above it changes. A pose that is kept implies its
    // parent's is kept too, so a change need not look below a transform already out of date.
    struct WorldPose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float scale = 1.0f;
    };
    const WorldPose& world() const;
    void changed();

    Object* owner_;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float localScale_ = 1.0f;
    mutable WorldPose world_;
    mutable bool worldKept_ = false;
};

// Rotation helpers shared by the engine and the game.
namespace rotation {
glm::quat fromEuler(const glm::vec3& degrees);
glm::vec3 toEuler(const glm::quat& q);
// The rotation whose forward axis is `forward` and whose up axis leans toward `up`.
glm::quat look(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
glm::quat axisAngle(const glm::vec3& axis, float degrees);
} // namespace rotation

} // namespace tb
