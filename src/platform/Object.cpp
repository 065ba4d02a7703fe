/*
 * Keeps an object's tag, active state and components in step with its scene, which is told of each
 * such change. Active state flows down from parent to child through propagateActive. An immediate
 * destroy marks the object and its children and leaves the freeing to the scene.
 */
#include "platform/Object.hpp"

#include "platform/Scene.hpp"
#include "platform/World.hpp"

#include <utility>

namespace tb {

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Object::~Object() = default;

World& Object::world() const { return scene_->world(); }

void Object::setTag(std::string tag)
{
    if (tag == tag_)
        return;
    // The scene needs the old tag to find the list the object is leaving; it reads the new one
    // from the object.
    const std::string old = std::exchange(tag_, std::move(tag));
    scene_->retagged(*this, old);
}

void Object::setActive(bool active)
{
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    const Object* parent = transform_.parent();
    propagateActive(parent ? parent->activeInHierarchy_ : true);
}

void Object::hierarchyChanged()
{
    const Object* parent = transform_.parent();
    propagateActive(parent ? parent->activeInHierarchy_ : true);
}

void Object::propagateActive(bool parentActive)
{
    const bool now = parentActive && activeSelf_;
    // An unchanged result ends the descent, because the children depend only on this value and
    // their own flags.
    if (now == activeInHierarchy_)
        return;
    activeInHierarchy_ = now;
    if (scene_->live()) {
        if (now)
            scene_->wakeAndEnable(*this);
        else
            scene_->disable(*this);
    }
    // The children are copied to the end of a buffer shared by the whole descent, since wake steps
    // may change the child list. Nested calls append behind this range and shrink back to their
    // own begin; indexes survive a reallocation where iterators would not.
    std::vector<Object*>& walk = scene_->activationWalk_;
    const std::size_t begin = walk.size();
    walk.insert(walk.end(), transform_.children().begin(), transform_.children().end());
    const std::size_t end = walk.size();
    // Passes the member rather than now, because a wake step may have switched this object off
    // again.
    for (std::size_t i = begin; i < end; ++i)
        walk[i]->propagateActive(activeInHierarchy_);
    walk.resize(begin);
}

void Object::attach(std::unique_ptr<Component> component)
{
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    scene_->componentAdded(c);
    if (scene_->live() && activeInHierarchy_) {
        c.runAwake();
        c.runEnable();
    }
}

Object* Object::findChild(std::string_view name) const
{
    for (Object* child : transform_.children())
        if (child->name_ == name)
            return child;
    return nullptr;
}

void Object::send(std::string_view operation, const OpArg& arg)
{
    bool received = false;
    // Taken up front, so a behaviour added by one of the operations does not receive this same
    // call.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
        auto* b = componentAs<Behaviour>(components_[i].get());
        if (!b || b->destroyed())
            continue;
        if (const Operation* op = b->operations().find(operation)) {
            received = true;
            op->call(*b, arg);
        }
    }
    if (!received)
        world().log().contentError("No behaviour on '" + name_ + "' declares '" + std::string(operation) + "'");
}

void Object::destroy(float delaySeconds)
{
    if (destroyed_)
        return;
    if (delaySeconds > 0.0f) {
        world().scheduler().addRemoval(*this, delaySeconds);
        return;
    }
    markDestroyed();
    scene_->objectDestroyed(*this);
}

void Object::markDestroyed()
{
    destroyed_ = true;
    for (Object* child : transform_.children())
        child->markDestroyed();
}

} // namespace tb
