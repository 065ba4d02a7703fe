#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Component.hpp"
#include "platform/Operations.hpp"
#include "platform/Ref.hpp"
#include "platform/Transform.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tb {

class Scene;
class World;

// A scene object: name, tag, active flag, transform and components. Objects are made and
// owned by their scene; `destroy` marks, and removal happens at the end of the frame.
class Object : public Trackable {
public:
    static constexpr std::string_view kUntagged = "Untagged";

    Object(Scene& scene, std::string name);
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Wake and enable (or disable) run inside this call, parent before children.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    World& world() const;

    template <class T, class... Args>
    T& add(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>, "only components can be added");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        component->class_ = detail::componentClassOf<T>();
        if constexpr (std::is_copy_constructible_v<T>)
            component->cloner_ = [](const Component& c) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(c));
            };
        if constexpr (std::is_base_of_v<Behaviour, T>)
            static_cast<Behaviour&>(added).operations_ = &Operations::of<T>();
        attach(std::move(component));
        return added;
    }

    // The first component of type T (or derived from it), null when there is none.
    template <class T>
    T* get() const
    {
        for (const auto& c : components_)
            if (!c->destroyed())
                if (auto* t = componentAs<T>(c.get()))
                    return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const
    {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (!c->destroyed())
                if (auto* t = componentAs<T>(c.get()))
                    found.push_back(t);
        return found;
    }
    // Calls `each` with every component of type T in order, as getAll lists them, without
    // building the list (for steps taken every frame). A component added meanwhile is seen too.
    template <class T, class Each>
    void eachOf(Each&& each) const
    {
        for (std::size_t i = 0; i < components_.size(); ++i)
            if (Component* c = components_[i].get(); !c->destroyed())
                if (auto* t = componentAs<T>(c))
                    each(*t);
    }
    // This object's or a descendant's, depth first; inactive descendants only on request.
    template <class T>
    T* getInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (T* t = get<T>())
            return t;
        for (Object* child : transform_.children())
            if (T* t = child->getInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    T* getInParent() const
    {
        for (const Object* o = this; o; o = o->transform_.parent())
            if (T* t = o->get<T>())
                return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // A direct child by name, active or not.
    Object* findChild(std::string_view name) const;

    // Calls the named operation on every behaviour of this object that declares it (how
    // animation events reach their receivers). A name nobody declares is a content error.
    void send(std::string_view operation, const OpArg& arg = {});

    // Marks the object (and its children) for removal at the end of the frame, or after
    // `delaySeconds` of game time.
    void destroy(float delaySeconds = 0.0f);
    bool destroyed() const { return destroyed_; }

private:
    friend class Scene;
    friend class Transform;

    void attach(std::unique_ptr<Component> component);
    void hierarchyChanged();
    void propagateActive(bool parentActive);
    void markDestroyed();

    Scene* scene_;
    std::string name_;
    std::string tag_{kUntagged};
    std::uint64_t sequence_ = 0; // creation order within the scene
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
};

} // namespace tb
