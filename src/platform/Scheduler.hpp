#pragma once

#include "platform/Operations.hpp"
#include "platform/Ref.hpp"
#include "platform/Routine.hpp"

#include <cstdint>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tb {

class Behaviour;
class Object;
class World;

// Delayed calls, delayed removals and the waits of routines, all in game time. Due entries
// run in the frame's delayed-call step in order of due time, ties in order of request;
// entries requested while that step runs wait for the next frame.
class Scheduler {
public:
    explicit Scheduler(World& world) : world_(world) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void addCall(Behaviour& behaviour, const Operation& op, const OpArg& arg, double delay, double repeat);
    // Cancels the calls of `behaviour` to `operation`, or all of its calls when it is null.
    void cancelCalls(const Behaviour& behaviour, const std::string_view* operation);
    bool hasCall(const Behaviour& behaviour, std::string_view operation) const;
    void addRemoval(Object& object, double delay);

    std::uint64_t adoptRoutine(Behaviour& owner, Routine::Handle handle);
    void resumeRoutine(std::uint64_t id);
    void stopRoutine(std::uint64_t id);
    void wakeRoutine(std::uint64_t id, double delay, bool nextFrame);

    void runDue();
    // Drops everything (the scene that asked for it is gone).
    void clear();

    std::size_t pendingEntries() const { return entries_.size(); }
    std::size_t routineCount() const { return routines_.size(); }

private:
    enum class Kind { Call, RoutineWake, Removal };

    struct Key {
        double due;
        std::uint64_t seq;
        bool operator<(const Key& o) const { return due != o.due ? due < o.due : seq < o.seq; }
    };

    struct Entry {
        Kind kind = Kind::Call;
        Ref<Behaviour> behaviour;
        const Operation* op = nullptr;
        OpArg arg;
        double repeat = -1.0;
        std::uint64_t routine = 0;
        Ref<Object> object;
    };

    struct RoutineState {
        Routine::Handle handle;
        Ref<Behaviour> owner;
        bool running = false;
        bool stopRequested = false;
    };

    struct FrameWait {
        std::uint64_t routine;
        std::uint64_t minFrame;
    };

    using Entries = std::map<Key, Entry>;

    // A new pending entry of `kind` due at `due`, every other field at its default, for the
    // caller to fill. Its node is a spare one when there is one: a steady game allocates none.
    Entry& insert(double due, Kind kind);
    // Takes an entry out, keeping its node (and the capacity of its argument) for reuse.
    Entries::iterator recycle(Entries::iterator it);
    void run(const Key& key, const Entry& entry);
    void finishRoutine(std::uint64_t id);

    World& world_;
    Entries entries_;
    std::vector<Entries::node_type> spareNodes_;
    std::unordered_map<std::uint64_t, RoutineState> routines_;
    std::vector<FrameWait> frameWaits_;
    std::vector<FrameWait> dueWaits_; // the frame waits being run, kept for its capacity
    std::uint64_t nextSeq_ = 1;
    std::uint64_t nextRoutine_ = 1;
};

} // namespace tb
