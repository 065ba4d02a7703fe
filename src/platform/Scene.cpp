/*
 * Owns a scene's objects and carries them from creation through waking and stepping order to
 * removal. New behaviours wait in joining_ until behaviours() merges them into the sorted lists,
 * so adding one does not disturb those lists at once. Destruction is also deferred: objects are
 * marked and components queued, then removeDestroyed runs the callbacks, drops the pointers held
 * in the lists and only then frees the memory. Callbacks may create or destroy things at nearly
 * every step, which is why loops use indexes, snapshots or swapped lists.
 */
#include "platform/Scene.hpp"

#include "platform/Behaviour.hpp"
#include "platform/Hasher.hpp"
#include "platform/World.hpp"

#include <algorithm>
#include <iterator>
#include <unordered_set>

namespace tb {
namespace {
constexpr int kUnloadPasses = 8; // a teardown step may make objects of its own
}
Scene::Scene(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Scene::~Scene() { unload(); }

Object& Scene::create(std::string name, Object* parent)
{
    objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
    Object& o = *objects_.back();
    // Must be set before addTagged, which sorts by it.
    o.sequence_ = ++created_;
    addTagged(o);
    if (parent) {
        ++suspended_; // a new object has nothing to wake yet
        o.transform().setParent(parent, false);
        --suspended_;
        o.activeInHierarchy_ = parent->activeInHierarchy();
    }
    return o;
}

Object& Scene::instantiate(const Object& original, Object* parent)
{
    ++suspended_;
    Object& copy = create(original.name(), parent);
    copyInto(original, copy);
    // copyInto copied local values, which are relative to the original's parent. A copy without a
    // parent takes the world placement instead: an original at local x 2 under an unrotated,
    // unscaled parent at x 10 gives a copy at 12, not 2.
    if (!parent) {
        copy.transform().setLocalScale(original.transform().lossyScale());
        copy.transform().setPositionAndRotation(original.transform().position(), original.transform().rotation());
    }
    --suspended_;
    // Waking comes last, so wake steps find the whole copied tree with its components and
    // placement in place.
    if (live())
        wakeTree(copy);
    return copy;
}

void Scene::copyInto(const Object& from, Object& to)
{
    to.setTag(from.tag_);
    to.layer_ = from.layer_;
    to.transform().setLocalPosition(from.transform().localPosition());
    to.transform().setLocalRotation(from.transform().localRotation());
    to.transform().setLocalScale(from.transform().localScale());
    const Object* parent = to.transform().parent();
    to.activeSelf_ = from.activeSelf_;
    // Set directly, without propagateActive, because the copy has no children yet. It must precede
    // the child loop, since create reads it as the parent's state.
    to.activeInHierarchy_ = to.activeSelf_ && (!parent || parent->activeInHierarchy());
    for (const auto& c : from.components_) {
        if (c->destroyed())
            continue;
        if (!c->cloner_) {
            world_->log().contentError("A component of '" + from.name() + "' cannot be copied");
            continue;
        }
        to.attach(c->cloner_(*c));
    }
    for (Object* child : from.transform().children())
        if (!child->destroyed())
            copyInto(*child, create(child->name(), &to));
}

void Scene::wakeTree(Object& root)
{
    if (!root.activeInHierarchy())
        return;
    wakeAndEnable(root);
    // A copy of the list, because a wake step may add or remove children while this loop runs.
    const std::vector<Object*> children = root.transform().children();
    for (Object* child : children)
        wakeTree(*child);
}

// Scans in creation order and returns the first active match, so an older object hides a newer one
// of the same name.
Ref<Object> Scene::find(std::string_view name) const
{
    for (const auto& o : objects_)
        if (!o->destroyed() && o->activeInHierarchy() && o->name() == name)
            return Ref<Object>(o.get());
    return {};
}

void Scene::addTagged(Object& object)
{
    std::vector<Object*>& list = tagged_[object.tag_];
    // Keeps each tag's list in creation order even when an object gets its tag late: number 6
    // joining a list of 1, 4 and 9 goes between 4 and 9. findWithTag therefore returns the oldest
    // active match.
    const auto at = std::upper_bound(list.begin(), list.end(), object.sequence_,
                                     [](std::uint64_t sequence, const Object* o) { return sequence < o->sequence_; });
    list.insert(at, &object);
}

void Scene::retagged(Object& object, const std::string& oldTag)
{
    if (const auto it = tagged_.find(oldTag); it != tagged_.end())
        std::erase(it->second, &object);
    addTagged(object);
}

Ref<Object> Scene::findWithTag(std::string_view tag) const
{
    const auto it = tagged_.find(tag);
    if (it == tagged_.end())
        return {};
    for (Object* o : it->second)
        if (!o->destroyed() && o->activeInHierarchy())
            return Ref<Object>(o);
    return {};
}

std::vector<Ref<Object>> Scene::findAllWithTag(std::string_view tag) const
{
    std::vector<Ref<Object>> found;
    const auto it = tagged_.find(tag);
    if (it == tagged_.end())
        return found;
    for (Object* o : it->second)
        if (!o->destroyed() && o->activeInHierarchy())
            found.emplace_back(o);
    return found;
}

// Only queues the component; its destroyed flag is set by tearDown when removeDestroyed runs.
void Scene::destroy(Component& component)
{
    if (component.destroyed_)
        return;
    doomedComponents_.push_back(&component);
    pendingRemoval_ = true;
}

void Scene::goLive()
{
    live_ = true;
    // Snapshot: wake steps may create objects, which wake in their own calls.
    std::vector<Object*> order;
    order.reserve(objects_.size());
    for (const auto& o : objects_)
        order.push_back(o.get());
    // The flags are read at each object's turn, since an earlier wake step may have switched it
    // off or destroyed it.
    for (Object* o : order)
        if (o->activeInHierarchy() && !o->destroyed())
            wakeAndEnable(*o);
}

void Scene::componentAdded(Component& component)
{
    if (auto* b = componentAs<Behaviour>(&component)) {
        b->order_ = world_->nextBehaviourSequence();
        joining_.push_back(b);
    }
    component.attached();
}

void Scene::wakeAndEnable(Object& object)
{
    // The size is read again at each step and the component is reached by index, because a wake
    // step may add components and reallocate the list.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (!object.activeInHierarchy())
            return; // a wake step switched its own object off
        c.runAwake();
        c.runEnable();
    }
}

void Scene::disable(Object& object)
{
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        c.runDisable();
        if (auto* b = componentAs<Behaviour>(&c))
            b->stopAllRoutines();
    }
}

void Scene::runningChanged(Component& component)
{
    if (component.running_)
        startsDue_ = true;
    // A behaviour without a valid place is skipped here; placeBehaviours reads its running_ flag
    // once it gets one.
    if (const Behaviour* b = componentAs<Behaviour>(&component); b && b->place_ < running_.size())
        running_.mark(b->place_, component.running_);
}

// Any insertion or removal shifts the places after it, so all places and marks are rebuilt from
// the behaviours' own flags.
void Scene::placeBehaviours()
{
    running_.assign(behaviours_.size());
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        behaviours_[i]->place_ = i;
        running_.mark(i, behaviours_[i]->running_);
    }
}

// Merging moves places, so a pass over running_ must not be under way when newcomers are waiting.
// Lower execution order goes first and creation order breaks ties: newcomers with orders 0 and -5
// joining older ones with 0 and 10 give -5, old 0, new 0, 10.
const std::vector<Behaviour*>& Scene::behaviours()
{
    if (!joining_.empty()) {
        const auto key = [](const Behaviour* a, const Behaviour* b) {
            const int oa = a->executionOrder();
            const int ob = b->executionOrder();
            return oa != ob ? oa < ob : a->order_ < b->order_;
        };
        std::erase_if(joining_, [](const Behaviour* b) { return b->destroyed(); });
        // The key is a total order (creation sequences differ), so a plain sort keeps it; the
        // merge goes through a kept list, so neither needs a buffer allocated.
        std::sort(joining_.begin(), joining_.end(), key);
        for (std::vector<Behaviour*>* list : {&behaviours_, &unstarted_}) {
            merging_.clear();
            // Merging needs both inputs sorted by the same key, so a behaviour's execution order
            // must not change while it is listed.
            std::merge(list->begin(), list->end(), joining_.begin(), joining_.end(), std::back_inserter(merging_), key);
            list->swap(merging_);
        }
        joining_.clear();
        placeBehaviours();
    }
    return behaviours_;
}

bool Scene::takeStartsDue()
{
    // Waiting newcomers count as due too, so this stays true until behaviours() has merged them,
    // even though the flag is cleared on each call.
    const bool due = startsDue_ || !joining_.empty();
    startsDue_ = false;
    return due;
}

std::vector<Behaviour*>& Scene::unstarted()
{
    // Called for its side effect: it merges the newcomers into unstarted_ as well.
    behaviours();
    return unstarted_;
}

void Scene::tearDown(Component& component, bool objectWasActive)
{
    if (objectWasActive) {
        component.runDisable();
        if (auto* b = componentAs<Behaviour>(&component))
            b->stopAllRoutines();
    }
    // Set between the disable step and onDestroy, so code reached from onDestroy already sees the
    // component as destroyed. onDestroy is reserved for components that were awoken, while
    // detached runs for all.
    component.destroyed_ = true;
    if (component.awoken_)
        component.onDestroy();
    component.detached();
}

void Scene::forget(const std::vector<Component*>& gone)
{
    if (gone.empty())
        return;
    const std::unordered_set<const void*> set(gone.begin(), gone.end());
    // The set holds addresses of the Component part, which may differ from the Behaviour pointer,
    // hence the cast before comparing.
    if (std::erase_if(behaviours_, [&](Behaviour* b) { return set.count(static_cast<Component*>(b)) > 0; }) > 0)
        placeBehaviours();
    std::erase_if(joining_, [&](Behaviour* b) { return set.count(static_cast<Component*>(b)) > 0; });
    std::erase_if(unstarted_, [&](Behaviour* b) { return set.count(static_cast<Component*>(b)) > 0; });
}

void Scene::removeDestroyed()
{
    if (!pendingRemoval_)
        return;
    pendingRemoval_ = false;

    std::vector<Component*> gone;
    // Single components first.
    std::vector<Component*> doomed;
    // Swapped out, so a component queued by a teardown step lands in a fresh list and waits for
    // the next call.
    doomed.swap(doomedComponents_);
    for (Component* c : doomed) {
        if (c->destroyed_)
            continue;
        tearDown(*c, c->running_);
        gone.push_back(c);
    }

    // Whole objects: callbacks for every doomed object, then unlink and free them.
    std::vector<Object*> doomedObjects;
    for (const auto& o : objects_)
        if (o->destroyed())
            doomedObjects.push_back(o.get());
    for (Object* o : doomedObjects) {
        const bool wasActive = o->activeInHierarchy();
        // Cleared before the callbacks, so a component that one of them attaches here is not
        // woken. The loop below reads the size each time and tears that component down too.
        o->activeInHierarchy_ = false;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.destroyed_)
                continue;
            tearDown(c, wasActive);
            gone.push_back(&c);
        }
    }
    // Must come before anything is freed, as the behaviour lists hold raw pointers.
    forget(gone);

    for (Component* c : doomed) {
        auto& list = c->owner_->components_;
        std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    for (Object* o : doomedObjects) {
        // Only a surviving parent needs the link removed; a doomed one goes together with its
        // child list.
        if (Object* parent = o->transform_.parent(); parent && !parent->destroyed()) {
            std::erase(parent->transform_.children_, o);
        }
    }
    // Only what was torn down goes now; anything a teardown step destroyed waits a frame.
    const std::unordered_set<const Object*> freed(doomedObjects.begin(), doomedObjects.end());
    if (!freed.empty())
        for (auto& [tag, list] : tagged_)
            std::erase_if(list, [&](const Object* o) { return freed.count(o) > 0; });
    std::erase_if(objects_, [&](const std::unique_ptr<Object>& o) { return freed.count(o.get()) > 0; });
    // Objects or components destroyed by the callbacks above are still here, so the flag is raised
    // again for them.
    pendingRemoval_ = !doomedComponents_.empty() ||
                      std::any_of(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroyed(); });
}

void Scene::unload()
{
    if (objects_.empty() && !live_)
        return;
    // A teardown step may make new objects; they go too, in a few more passes at most.
    for (int pass = 0; pass < kUnloadPasses && !objects_.empty(); ++pass) {
        for (const auto& o : objects_)
            o->destroyed_ = true;
        // The loop above sets the marks directly, without going through Object::destroy, so the
        // flag must be raised here or removeDestroyed would return at once.
        pendingRemoval_ = true;
        removeDestroyed();
    }
    behaviours_.clear();
    running_.assign(0);
    joining_.clear();
    unstarted_.clear();
    live_ = false;
}

void Scene::hashState(Hasher& h) const
{
    // Objects are fed in creation order, as create appends and removal keeps the order. Tag, layer
    // and scale are not fed here.
    for (const auto& o : objects_) {
        h.add(std::string_view(o->name()));
        h.add(o->activeSelf());
        h.add(o->transform().position());
        h.add(o->transform().rotation());
        for (const auto& c : o->components_)
            c->hashState(h);
    }
}

} // namespace tb
