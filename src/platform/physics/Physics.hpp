#pragma once

#include "platform/Ref.hpp"
#include "platform/RunningMarks.hpp"
#include "platform/physics/ContactTracker.hpp"
#include "platform/physics/ConvexShape.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <set>
#include <span>
#include <vector>

namespace tb {

class Collider;
class Object;
class Rigidbody;
class Scene;

// What a cast or ray met first.
struct RaycastHit {
    Collider* collider = nullptr; // valid for the current frame
    Object* object = nullptr;
    float distance = 0.0f;        // how far the cast travelled before it touched
    glm::vec3 point{0.0f};        // on the surface that was hit
    glm::vec3 normal{0.0f};       // of that surface, toward the cast
};

// The physics world of the loaded scene: colliders and bodies register themselves as they
// join and leave it.
//
// Each fixed step, after the behaviours' fixed steps: dynamic bodies take their forces,
// gravity and drag, move (sweeping when they move farther than half their thinnest part, so a
// thrown body does not pass through a thin target) and are pushed out of solid colliders, the
// push cancelling the velocity along it. Then the touches are compared with the last step's
// and the events go out, after the whole step: first the trigger exits, then the trigger and
// collision enters in the order found (colliders in the order they joined).
//
// Events are between objects, one enter and one exit per pair however many of their colliders
// touch, and every behaviour of each object hears them (even a disabled behaviour, as long as
// its object is active) with the other object:
//   - trigger enter and exit: a trigger overlaps any collider of another object, and at least
//     one of the two has a body (dynamic or kinematic). A trigger on static scenery therefore
//     needs a body on whatever should be reported; a kinematic one does.
//   - collision enter: two solid colliders begin to touch, and at least one has a dynamic body.
// Colliders of one object, or of one body, never meet. Neither do ignored pairs nor layers
// that ignore each other, so an ignore set on a pair inside a trigger ends that touch (with its
// exit) at the next step.
//
// A collider that leaves while it touches (its object deactivated or destroyed, the collider
// disabled or removed) ends its contacts at once, inside the call that made it leave: the
// exit goes only to a side that heard the enter and is still active and not being destroyed,
// so the side that left hears nothing. A contact still held by another collider pair stays.
//
// Layers are 0..31; an object on any other layer takes no part (a content error says so).
// Layer rules and gravity are project settings and outlive scene loads; ignored pairs do not.
class Physics {
public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

    // Whether a query sees trigger colliders.
    enum class Triggers { Ignore, Collide };

    Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // Stops (or restores) collisions and trigger events between two colliders. Only those two:
    // a later collider that happens to reuse a removed one's slot does not inherit it.
    void ignoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    bool ignoring(const Collider& a, const Collider& b) const;

    // Stops (or restores) everything between two layers (the same layer twice: within it).
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool layersCollide(int a, int b) const;

    glm::vec3 gravity() const { return gravity_; }
    void setGravity(const glm::vec3& gravity) { gravity_ = gravity; }

    // Queries on the colliders where they are now. Masks hold one bit per layer (1 << layer).
    // Casts do not report a collider they touch at the start (a camera casting out of its own
    // target does not hit the target). Triggers are seen only on request.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
                 RaycastHit& hit, Triggers triggers = Triggers::Ignore) const;
    // Sweeps a box turned by `orientation` from `center` along `direction`.
    bool boxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                 const glm::vec3& direction, float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
                 Triggers triggers = Triggers::Ignore) const;
    // The colliders overlapping a sphere, in the order they joined; valid for the current frame.
    std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask = kAllLayers,
                                         Triggers triggers = Triggers::Ignore) const;

    // One fixed step: integration, then the buffered trigger and collision events.
    void step(Scene& scene, float dt);
    // A scene is being replaced: its contacts and ignored pairs go.
    void reset();

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t contactCount() const { return contacts_.size(); }

private:
    friend class Collider;
    friend class Rigidbody;

    // One collider as this step sees it.
    struct Entry {
        Collider* collider = nullptr;
        Object* object = nullptr;
        Rigidbody* body = nullptr;
        int dynamic = -1; // index into moving_, for colliders of dynamic bodies
        TrackKey key;
        ConvexShape shape;
        Bounds bounds;
        int layer = 0;
        bool trigger = false;
    };

    struct Moving {
        Rigidbody* body = nullptr;
        float inverseMass = 1.0f;
        std::size_t firstCollider = 0; // its colliders: movingColliders_[first .. first + count)
        std::size_t colliderCount = 0;
        float thinnest = 0.0f; // of its solid colliders; 0 when it has none
    };

    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderLeft(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);
    // A collider or body was just enabled or disabled.
    void runningChanged(Collider& c);
    void runningChanged(Rigidbody& b);

    void gather(Scene& scene);
    void integrate(float dt);
    void resolve();
    std::span<const std::size_t> collidersOf(const Moving& m) const
    {
        return std::span<const std::size_t>(movingColliders_).subspan(m.firstCollider, m.colliderCount);
    }
    // Fills touches_ with this step's touching pairs.
    void detect();
    void dispatch(const std::vector<ContactTracker::Event>& events);
    void moveBody(std::size_t moving, const glm::vec3& offset);

    bool meets(const Entry& a, const Entry& b) const;
    bool blocks(const Entry& a, const Entry& b) const { return !a.trigger && !b.trigger && meets(a, b); }
    bool castShape(const ConvexShape& shape, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
                   RaycastHit& hit, Triggers triggers) const;
    static bool visible(const Collider& c, std::uint32_t layerMask, Triggers triggers);

    std::vector<Ref<Collider>> colliders_; // in the order they joined
    std::vector<Ref<Rigidbody>> bodies_;
    RunningMarks runningColliders_; // parallel to colliders_: the step gathers only these
    RunningMarks runningBodies_;    // parallel to bodies_
    std::set<ColliderPair> ignored_;
    std::array<std::uint32_t, 32> layerMasks_{};
    glm::vec3 gravity_{0.0f};
    ContactTracker contacts_;
    // The step's working lists, kept from step to step for their capacity.
    std::vector<Entry> entries_;
    std::vector<Moving> moving_;
    std::vector<std::size_t> movingColliders_; // indices into entries_, grouped by moving body
    std::vector<ContactTracker::Touch> touches_;
};

} // namespace tb
