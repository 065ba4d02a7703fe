#pragma once

#include "platform/Ref.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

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
    // Between its enable and its disable callbacks (engine systems keep their running lists by it).
    bool running() const { return running_; }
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
    template <class T>
    friend T* componentAs(Component* component);

    void runAwake();
    void runEnable();
    void runDisable();

    Object* owner_ = nullptr;
    std::unique_ptr<Component> (*cloner_)(const Component&) = nullptr;
    std::uint32_t class_ = 0; // the concrete class's number (see componentAs); 0 unnumbered
    bool enabled_ = true;
    bool awoken_ = false;
    bool running_ = false; // between its enable and disable callbacks
    bool destroyed_ = false;
};

namespace detail {

// Numbers for the concrete component classes, handed out from 1 as each is first added.
std::uint32_t newComponentClass();
template <class T>
std::uint32_t componentClassOf()
{
    static const std::uint32_t number = newComponentClass();
    return number;
}

// What one concrete class is as a T: not worked out yet, not a T, or a T at this offset.
struct ComponentCast {
    enum class Kind : std::uint8_t { Unknown, None, Offset };
    Kind kind = Kind::Unknown;
    std::ptrdiff_t offset = 0;
};
// Per target class T, indexed by the concrete class's number. Constant-initialised where the
// library's vector allows it (emscripten's libc++ 14 does not; nothing reads the table before
// main there).
#if defined(__cpp_lib_constexpr_vector)
#define TB_CONSTINIT_TABLE constinit
#else
#define TB_CONSTINIT_TABLE
#endif
template <class T>
inline TB_CONSTINIT_TABLE std::vector<ComponentCast> componentCasts{};
#undef TB_CONSTINIT_TABLE

} // namespace detail

// The component as a T (its own class or one it derives from), null when it is none; what
// dynamic_cast answers, asked once per concrete class and then read from a table (the typed
// lookups of every frame go through here).
template <class T>
T* componentAs(Component* component)
{
    if (!component)
        return nullptr;
    const std::uint32_t number = component->class_;
    if (number == 0)
        return dynamic_cast<T*>(component);
    std::vector<detail::ComponentCast>& casts = detail::componentCasts<T>;
    if (number >= casts.size())
        casts.resize(number + 1);
    detail::ComponentCast& cast = casts[number];
    using Kind = detail::ComponentCast::Kind;
    if (cast.kind == Kind::Unknown) {
        T* found = dynamic_cast<T*>(component);
        cast.kind = found ? Kind::Offset : Kind::None;
        if (found)
            cast.offset = static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(found) -
                                                      reinterpret_cast<std::uintptr_t>(component));
        return found;
    }
    if (cast.kind == Kind::None)
        return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(component) + static_cast<std::uintptr_t>(cast.offset));
}

} // namespace tb
