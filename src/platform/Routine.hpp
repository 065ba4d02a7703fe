#pragma once

#include "platform/Coroutine.hpp"

#include <cstdint>
#include <exception>
#include <utility>

namespace tb {

class World;

// A waiting routine: a behaviour's member function written as a C++20 coroutine.
//
//     Routine Countdown::run() { co_await seconds(1.5f); tick(); co_await nextFrame(); }
//
// Started with Behaviour::startRoutine, it runs at once up to its first wait; waits count
// game time and end in the frame's delayed-call step. It stops when stopped, when its
// object is deactivated or destroyed, or when it returns.
class Routine {
public:
    struct promise_type {
        World* world = nullptr;
        std::uint64_t id = 0;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine()
    {
        if (handle_)
            handle_.destroy();
    }

    // Hands the coroutine over to whoever runs it.
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Identifies a started routine, for stopping it.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

namespace detail {
void scheduleRoutineWake(World& world, std::uint64_t id, double seconds, bool nextFrame);
}

struct WaitSeconds {
    float duration;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const
    {
        detail::scheduleRoutineWake(*h.promise().world, h.promise().id, duration, false);
    }
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const
    {
        detail::scheduleRoutineWake(*h.promise().world, h.promise().id, 0.0, true);
    }
    void await_resume() const noexcept {}
};

// Waits this many seconds of game time.
inline WaitSeconds seconds(float s) { return WaitSeconds{s}; }
// Waits until the next frame's delayed-call step, whatever the time scale.
inline WaitNextFrame nextFrame() { return WaitNextFrame{}; }

} // namespace tb
