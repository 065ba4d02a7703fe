#pragma once

#include "platform/Object.hpp"
#include "platform/Ref.hpp"
#include "platform/RunningMarks.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

class Behaviour;
class Component;
class Hasher;
class World;

// The objects of one loaded scene, in creation order. While a builder fills a new scene
// nothing wakes; when it goes live, the active objects wake and enable in creation order, so
// a wake step can rely on every reference the builder set.
class Scene {
public:
    Scene(World& world, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    World& world() const { return *world_; }
    bool live() const { return live_ && suspended_ == 0; }

    Object& create(std::string name, Object* parent = nullptr);
    // A copy of `original` and its children with copies of their components; it wakes at once
    // when it is active. References held by the copied components are kept as they were.
    Object& instantiate(const Object& original, Object* parent = nullptr);

    // The first active object (in creation order) with this name or tag.
    Ref<Object> find(std::string_view name) const;
    Ref<Object> findWithTag(std::string_view tag) const;
    std::vector<Ref<Object>> findAllWithTag(std::string_view tag) const;
    // The first component of type T on an active object (any object with `includeInactive`).
    template <class T>
    T* findComponent(bool includeInactive = false) const
    {
        return firstComponent<T>([](T&) { return true; }, includeInactive);
    }
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const
    {
        std::vector<T*> found;
        firstComponent<T>([&](T& t) { return found.push_back(&t), false; }, includeInactive);
        return found;
    }
    // The first component of type T, in the order findComponents lists them, for which
    // `pick` answers true; null when none does. Builds no list (lookups made every tick).
    template <class T, class Pick>
    T* firstComponent(Pick pick, bool includeInactive = false) const
    {
        for (const auto& o : objects_)
            if (!o->destroyed() && (includeInactive || o->activeInHierarchy()))
                for (const auto& c : o->components())
                    if (!c->destroyed())
                        if (T* t = componentAs<T>(c.get()); t && pick(*t))
                            return t;
        return nullptr;
    }

    // Removes one component at the end of the frame.
    void destroy(Component& component);

    const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }

    // The world's side.
    void goLive();
    void unload();
    void removeDestroyed();
    // Behaviours in step order; those added since the last call join here.
    const std::vector<Behaviour*>& behaviours();
    // The first place at or after `from` in that order whose behaviour runs (between its
    // enable and its disable), or the order's size: the steps of a frame walk only these.
    std::size_t nextRunning(std::size_t from) const { return running_.next(from); }
    // The behaviours not started yet, in step order (the world drops them once started).
    std::vector<Behaviour*>& unstarted();
    // Whether a behaviour may have become ready to start since the last call: one joined, or
    // something was enabled. Start steps need no look otherwise.
    bool takeStartsDue();
    void hashState(Hasher& h) const;

private:
    friend class Object;
    friend class Component;

    void componentAdded(Component& component);
    void objectDestroyed(Object&) { pendingRemoval_ = true; }
    void retagged(Object& object, const std::string& oldTag);
    void addTagged(Object& object);
    // A component was just enabled or disabled (its running flag says which).
    void runningChanged(Component& component);
    void placeBehaviours();
    void wakeAndEnable(Object& object);
    void disable(Object& object);
    void copyInto(const Object& from, Object& to);
    void wakeTree(Object& root);
    void tearDown(Component& component, bool objectWasActive);
    void forget(const std::vector<Component*>& gone);

    World* world_;
    std::string name_;
    std::vector<std::unique_ptr<Object>> objects_;
    // Every object under its tag, each list in creation order: the tag searches read these.
    std::map<std::string, std::vector<Object*>, std::less<>> tagged_;
    std::uint64_t created_ = 0;
    std::vector<Behaviour*> behaviours_;
    RunningMarks running_; // parallel to behaviours_
    std::vector<Behaviour*> joining_;
    std::vector<Behaviour*> merging_; // scratch for merging joiners in, kept for its capacity
    // The children an activation change is walking, each level's after its parent's: a handler
    // that reparents a child does not disturb the walk, and nothing is allocated for it.
    std::vector<Object*> activationWalk_;
    std::vector<Behaviour*> unstarted_;
    std::vector<Component*> doomedComponents_;
    bool live_ = false;
    int suspended_ = 0;
    bool pendingRemoval_ = false;
    bool startsDue_ = true;
};

} // namespace tb
