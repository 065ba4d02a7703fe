/*
 * Turns operation names into immediate or scheduled calls and tracks the routines a behaviour has
 * started. A name is resolved when the call is made, so an unknown one is logged then and nothing
 * is scheduled. The scheduler adopts the routines; only their ids are kept here.
 */
#include "platform/Behaviour.hpp"

#include "platform/Object.hpp"
#include "platform/World.hpp"

#include <algorithm>

namespace tb {

// Only the operations table is taken over; routines, ordering and started_ keep their defaults, so
// the copy gets its own start.
Behaviour::Behaviour(const Behaviour& other) : Component(other), operations_(other.operations_) {}

const Operation* Behaviour::resolve(std::string_view operation) const
{
    const Operation* op = operations_ ? operations_->find(operation) : nullptr;
    if (!op)
        world().log().contentError("Behaviour on '" + object().name() + "' has no operation '" +
                                   std::string(operation) + "'; declare it in its operations table");
    return op;
}

void Behaviour::invoke(std::string_view operation, float delaySeconds, const OpArg& arg)
{
    if (const Operation* op = resolve(operation))
        world().scheduler().addCall(*this, *op, arg, delaySeconds, -1.0);
}

void Behaviour::invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds)
{
    // A repeat of -2 goes in as 0, so it cannot be mistaken for the -1 that invoke passes for a
    // single call.
    if (const Operation* op = resolve(operation))
        world().scheduler().addCall(*this, *op, {}, delaySeconds, std::max(repeatSeconds, 0.0f));
}

void Behaviour::cancelInvoke(std::string_view operation) { world().scheduler().cancelCalls(*this, &operation); }

void Behaviour::cancelInvoke() { world().scheduler().cancelCalls(*this, nullptr); }

bool Behaviour::isInvoking(std::string_view operation) const
{
    return world().scheduler().hasCall(*this, operation);
}

bool Behaviour::call(std::string_view operation, const OpArg& arg)
{
    const Operation* op = resolve(operation);
    if (!op)
        return false;
    op->call(*this, arg);
    return true;
}

RoutineId Behaviour::startRoutine(Routine routine)
{
    // A routine started on an inactive object does not run, as it would stop at once.
    Routine::Handle h = routine.release();
    if (!h)
        return {};
    // release() gave up ownership of the handle, so a refused routine must be destroyed here or
    // its frame would leak.
    if (!object().activeInHierarchy() || destroyed()) {
        h.destroy();
        return {};
    }
    const std::uint64_t id = world().scheduler().adoptRoutine(*this, h);
    // Recorded before the first resume, so that a routine finishing at once can already have its
    // id removed by routineFinished.
    routines_.push_back(id);
    world().scheduler().resumeRoutine(id);
    return RoutineId{id};
}

void Behaviour::stopRoutine(RoutineId id)
{
    if (id)
        world().scheduler().stopRoutine(id.value);
}

void Behaviour::stopAllRoutines()
{
    // Loops over a copy, because routineFinished erases from routines_ and would upset the
    // iteration.
    const auto ids = routines_;
    for (std::uint64_t id : ids)
        world().scheduler().stopRoutine(id);
}

void Behaviour::routineFinished(std::uint64_t id)
{
    routines_.erase(std::remove(routines_.begin(), routines_.end(), id), routines_.end());
}

void Behaviour::runStart()
{
    started_ = true;
    start();
}

} // namespace tb
