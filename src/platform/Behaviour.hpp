#pragma once

#include "platform/Component.hpp"
#include "platform/Operations.hpp"
#include "platform/Routine.hpp"

#include <string_view>
#include <vector>

namespace tb {

// A game behaviour: a component that the frame calls. Start runs once, before the first
// per-frame step (and before the first fixed step) while the behaviour runs. Per-frame,
// fixed and after-frame steps run only while it is enabled on an active object.
//
// Named operations: each class declares its table once in a static `declare(Operations&)`;
// delayed calls, animation events and button bindings reach them by those exact names.
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other);

    // Lower numbers start and step before higher ones; equal numbers go in creation order.
    virtual int executionOrder() const { return 0; }

    // Delayed calls by operation name, counted in game time. They survive the object's
    // deactivation and end with its destruction. Unknown names are content errors.
    void invoke(std::string_view operation, float delaySeconds, const OpArg& arg = {});
    void invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;

    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    std::size_t runningRoutines() const { return routines_.size(); }

    // Calls one of this behaviour's own named operations now.
    bool call(std::string_view operation, const OpArg& arg = {});
    const Operations& operations() const { return *operations_; }
    const Operation* resolve(std::string_view operation) const;

    bool started() const { return started_; }

protected:
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onTriggerEnter(Object&) {}
    virtual void onTriggerExit(Object&) {}
    virtual void onCollisionEnter(Object&) {}
    // The inverse-kinematics pass of this object's animation controller, after it advanced:
    // the behaviour sets hand and look-at goals and weights on the controller here.
    virtual void onAnimatorIk(int /*layer*/) {}

private:
    friend class Object;
    friend class Scene;
    friend class World;
    friend class Physics;
    friend class Animation;
    friend class Animator;
    friend class Scheduler;

    void runStart();
    void routineFinished(std::uint64_t id);

    const Operations* operations_ = nullptr;
    std::vector<std::uint64_t> routines_;
    std::uint64_t order_ = 0; // creation sequence, for stable ordering
    std::size_t place_ = static_cast<std::size_t>(-1); // in the scene's step order, once joined
    bool started_ = false;
};

} // namespace tb
