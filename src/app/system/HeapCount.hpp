#pragma once

namespace tb::heap {

// Counts the heap allocations the calling thread makes through `new` while it counts, so a
// frame can be checked (and the bench can report) for any. Linking this file into a program
// replaces its `new` and `delete` with ones that forward to malloc and free; what other
// threads allocate (a GL driver's workers) is never counted.
//
// `working()` is false in a build whose allocator is swapped away underneath (a sanitizer's
// replacement of `new`), where nothing would be counted.
bool working();
// Allocations this thread made while running `step`.
template <class Step>
long allocationsIn(Step&& step);

void startCounting();
long stopCounting(); // the allocations since startCounting

template <class Step>
long allocationsIn(Step&& step)
{
    startCounting();
    step();
    return stopCounting();
}

} // namespace tb::heap
