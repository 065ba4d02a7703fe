/*
 * Runs timed work from one map sorted by due time and request number. Timed requests go through
 * insert, runDue takes the due entries out, run acts on their kind, and the used map nodes wait in
 * a spare list for the next insert. Coroutines sit in a table by id and come back through
 * wakeRoutine, as a timed entry or as a wait for a frame number. Their handles are destroyed in
 * finishRoutine alone, whether a routine ends, is stopped, loses its owner or is cleared.
 */
#include "platform/Scheduler.hpp"

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/World.hpp"

namespace tb {
namespace {
// A delay of 0.1f widens to about 0.1000000015, which without the slack would miss a frame at
// exactly 0.1.
constexpr double kDueSlack = 1e-6; // seconds; absorbs float delays and rounding in summed frame times
}

namespace detail {
void scheduleRoutineWake(World& world, std::uint64_t id, double seconds, bool nextFrame)
{
    world.scheduler().wakeRoutine(id, seconds, nextFrame);
}
} // namespace detail

Scheduler::~Scheduler() { clear(); }

Scheduler::Entry& Scheduler::insert(double due, Kind kind)
{
    const Key key{due, nextSeq_++};
    Entry* e = nullptr;
    if (spareNodes_.empty()) {
        e = &entries_.emplace(key, Entry{}).first->second;
    } else {
        Entries::node_type node = std::move(spareNodes_.back());
        spareNodes_.pop_back();
        node.key() = key;
        e = &entries_.insert(std::move(node)).position->second;
        // Assigned field by field: the argument's text keeps its capacity.
        e->behaviour = {};
        e->op = nullptr;
        e->arg.i = 0;
        e->arg.f = 0.0f;
        e->arg.s.clear();
        e->repeat = -1.0;
        e->routine = 0;
        e->object = {};
    }
    e->kind = kind;
    return *e;
}

Scheduler::Entries::iterator Scheduler::recycle(Entries::iterator it)
{
    const auto next = std::next(it);
    spareNodes_.push_back(entries_.extract(it));
    return next;
}

void Scheduler::addCall(Behaviour& behaviour, const Operation& op, const OpArg& arg, double delay, double repeat)
{
    Entry& e = insert(world_.time().time() + std::max(delay, 0.0), Kind::Call);
    e.behaviour = Ref<Behaviour>(behaviour);
    e.op = &op;
    e.arg = arg;
    e.repeat = repeat;
}

void Scheduler::cancelCalls(const Behaviour& behaviour, const std::string_view* operation)
{
    // A call in progress is already out of the map, so only its re-armed repeat can be found here.
    for (auto it = entries_.begin(); it != entries_.end();) {
        const Entry& e = it->second;
        const bool match = e.kind == Kind::Call && e.behaviour.get() == &behaviour &&
                           (!operation || e.op->name == *operation);
        it = match ? recycle(it) : std::next(it);
    }
}

bool Scheduler::hasCall(const Behaviour& behaviour, std::string_view operation) const
{
    for (const auto& [key, e] : entries_)
        if (e.kind == Kind::Call && e.behaviour.get() == &behaviour && e.op->name == operation)
            return true;
    return false;
}

void Scheduler::addRemoval(Object& object, double delay)
{
    insert(world_.time().time() + std::max(delay, 0.0), Kind::Removal).object = Ref<Object>(object);
}

std::uint64_t Scheduler::adoptRoutine(Behaviour& owner, Routine::Handle handle)
{
    const std::uint64_t id = nextRoutine_++;
    handle.promise().world = &world_;
    handle.promise().id = id;
    routines_.emplace(id, RoutineState{handle, Ref<Behaviour>(owner), false, false});
    return id;
}

// Ids are not reused, so a wake left behind by a routine that has ended finds nothing and is
// ignored.
void Scheduler::resumeRoutine(std::uint64_t id)
{
    auto it = routines_.find(id);
    if (it == routines_.end())
        return;
    if (!it->second.owner) {
        finishRoutine(id);
        return;
    }
    Routine::Handle h = it->second.handle;
    // While this is set, stopRoutine only leaves a request, because a coroutine must be suspended
    // when its frame is destroyed.
    it->second.running = true;
    h.resume();
    // The routine may have started others (the table may have moved): look it up again.
    it = routines_.find(id);
    it->second.running = false;
    if (h.done() || it->second.stopRequested)
        finishRoutine(id);
}

void Scheduler::stopRoutine(std::uint64_t id)
{
    auto it = routines_.find(id);
    if (it == routines_.end())
        return;
    if (it->second.running) {
        // Stopped from inside itself: it ends at its next wait.
        it->second.stopRequested = true;
        return;
    }
    finishRoutine(id);
}

void Scheduler::finishRoutine(std::uint64_t id)
{
    auto it = routines_.find(id);
    if (it == routines_.end())
        return;
    // The entry leaves the table before the frame is destroyed, so code that runs during
    // destruction or in the owner's callback cannot finish this routine twice.
    RoutineState state = it->second;
    routines_.erase(it);
    state.handle.destroy();
    if (Behaviour* owner = state.owner.get())
        owner->routineFinished(id);
}

void Scheduler::wakeRoutine(std::uint64_t id, double delay, bool nextFrame)
{
    if (nextFrame) {
        // A wait asked for in frame 10 is good from frame 11, even if runDue has yet to run in
        // frame 10.
        frameWaits_.push_back(FrameWait{id, world_.time().frameCount() + 1});
        return;
    }
    insert(world_.time().time() + std::max(delay, 0.0), Kind::RoutineWake).routine = id;
}

void Scheduler::runDue()
{
    const std::uint64_t frame = world_.time().frameCount();
    dueWaits_.swap(frameWaits_); // waits a resumed routine adds go to the emptied list
    for (const FrameWait& w : dueWaits_) {
        if (w.minFrame <= frame)
            resumeRoutine(w.routine);
        else
            frameWaits_.push_back(w);
    }
    dueWaits_.clear();

    // Entries added by the loop below get this number or a higher one and are passed over, so a
    // call that keeps asking for a zero delay cannot hold the loop forever.
    const std::uint64_t passStart = nextSeq_;
    const double now = world_.time().time() + kDueSlack;
    for (auto it = entries_.begin(); it != entries_.end() && it->first.due <= now;) {
        if (it->first.seq >= passStart) {
            ++it;
            continue;
        }
        Entries::node_type node = entries_.extract(it);
        run(node.key(), node.mapped());
        spareNodes_.push_back(std::move(node));
        // What just ran may have added or cancelled entries, so no saved position can be relied
        // on.
        it = entries_.begin();
    }
}

void Scheduler::run(const Key& key, const Entry& entry)
{
    switch (entry.kind) {
    case Kind::Call: {
        Behaviour* b = entry.behaviour.get();
        if (!b || b->destroyed())
            return;
        // A negative repeat means once. The next time counts from the due time, not from now: a
        // call due at 1.0 with repeat 0.5 that runs at 1.013 is due again at 1.5, so lateness does
        // not add up. A repeat of 0 becomes 0.02.
        if (entry.repeat >= 0.0) {
            // Re-armed before the call, so the call can cancel itself.
            insert(key.due + std::max(entry.repeat, Time::kFixedStep), Kind::Call) = entry;
        }
        entry.op->call(*b, entry.arg);
        return;
    }
    case Kind::RoutineWake:
        resumeRoutine(entry.routine);
        return;
    case Kind::Removal:
        if (Object* o = entry.object.get())
            o->destroy();
        return;
    }
}

void Scheduler::clear()
{
    entries_.clear();
    frameWaits_.clear();
    // finishRoutine erases from the table and calls the owner, so the ids are copied before the
    // loop.
    std::vector<std::uint64_t> ids;
    ids.reserve(routines_.size());
    for (const auto& [id, state] : routines_)
        ids.push_back(id);
    for (std::uint64_t id : ids)
        finishRoutine(id);
}

} // namespace tb
