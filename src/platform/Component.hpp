#pragma once

#include "platform/Ref.hpp"

#include <functional>
#include <memory>

namespace tb {

class Hasher;
class Object;
class Scene;
class Transform;
class World;

// A part of a scene object. Wake runs once, the first time the object is active; enable and
// disable follow the object's active state and the component's own enabled flag; destroy
// runs when the object or the component is removed.
class Component : public Trackable {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    Object& object() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // The component runs: enabled, on an object active in the hierarchy, not being removed.
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    // Adds this component's run-time state to the world's hash; most components add nothing.
    virtual void hashState(Hasher&) const {}

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // The component joined or left its scene: engine systems (physics, animation, audio,
    // widgets) keep their own lists through these.
    virtual void attached() {}
    virtual void detached() {}

private:
    friend class Object;
    friend class Scene;

    void runAwake();
    void runEnable();
    void runDisable();

    Object* owner_ = nullptr;
    std::unique_ptr<Component> (*cloner_)(const Component&) = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool running_ = false; // between its enable and disable callbacks
    bool destroyed_ = false;
};

} // namespace tb
