/*
 * Keeps the wake, enable and disable callbacks in step with the component's flags and its object's
 * state. setEnabled just records the flag while there is no owner, the scene is not live or the
 * object is inactive; otherwise it runs the matching callback.
 */
#include "platform/Component.hpp"

#include "platform/Object.hpp"
#include "platform/Scene.hpp"

namespace tb {

// The owner and the awoken_, running_ and destroyed_ flags are not copied, so the copy wakes on
// its own.
Component::Component(const Component& other)
    : Trackable(other), cloner_(other.cloner_), class_(other.class_), enabled_(other.enabled_)
{
}

namespace detail {
std::uint32_t newComponentClass()
{
    // Incremented before use, so the first class gets 1 and 0 stays free for unnumbered ones.
    static std::uint32_t last = 0;
    return ++last;
}
} // namespace detail

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
World& Component::world() const { return owner_->world(); }

void Component::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    if (!owner_ || !owner_->scene().live() || !owner_->activeInHierarchy())
        return;
    if (enabled)
        runEnable();
    else
        runDisable();
}

bool Component::isActiveAndEnabled() const
{
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::runAwake()
{
    if (awoken_)
        return;
    awoken_ = true;
    awake();
}

void Component::runEnable()
{
    if (running_ || !enabled_ || destroyed_)
        return;
    // Set before the scene and onEnable are called, so both see the new state and a nested
    // runEnable returns at the guard.
    running_ = true;
    owner_->scene().runningChanged(*this);
    onEnable();
}

void Component::runDisable()
{
    if (!running_)
        return;
    running_ = false;
    owner_->scene().runningChanged(*this);
    onDisable();
}

} // namespace tb
