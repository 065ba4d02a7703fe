/*
 * Replaces the global `new` and `delete` with forwards to the C allocator and counts a thread's
 * `new` calls between startCounting and stopCounting. Each form of `new` ends in allocate, whose
 * counters are thread-local and so need no lock.
 */
#include "app/system/HeapCount.hpp"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

thread_local bool t_counting = false;
thread_local long t_allocations = 0;

void* allocate(std::size_t size, std::size_t alignment = 0)
{
    if (t_counting)
        ++t_allocations;
    // malloc(0) may return null, which would be thrown as bad_alloc below, though `new` of zero
    // bytes must give a real pointer.
    if (size == 0)
        size = 1;
    // malloc already aligns up to max_align_t; beyond that the size is rounded up to a multiple of
    // the alignment, so 100 bytes at 64 become 128.
    void* p = alignment > alignof(std::max_align_t) ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                                                    : std::malloc(size);
    if (!p)
        throw std::bad_alloc();
    return p;
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return allocate(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocate(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
// free takes null and memory from malloc or aligned_alloc alike, so size and alignment are
// ignored.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace tb::heap {

void startCounting()
{
    // A second start drops the earlier count, so measurements do not nest.
    t_allocations = 0;
    t_counting = true;
}

long stopCounting()
{
    t_counting = false;
    return t_allocations;
}

bool working()
{
    // Kept in a volatile, so the compiler cannot leave the pair out.
    return allocationsIn([] {
               int* volatile probe = new int(1);
               delete probe;
           }) == 1;
}

} // namespace tb::heap
