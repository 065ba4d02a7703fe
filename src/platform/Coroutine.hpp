#pragma once

// The coroutine types the routines are built on, as tb::coro: the standard library's, or its
// experimental ones where the library predates C++20 coroutines (emscripten's libc++ 14).
#if __has_include(<coroutine>)
#include <coroutine>
namespace tb::coro {
using std::coroutine_handle;
using std::suspend_always;
} // namespace tb::coro
#else
#include <experimental/coroutine>
namespace tb::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace tb::coro
#endif
