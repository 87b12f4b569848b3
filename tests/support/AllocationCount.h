#pragma once

// Counts the heap allocations (malloc, calloc, realloc, and operator new through them) made
// while `work` runs, in the plain build; defined in AllocationCount.cpp, linked into the test
// programs that count. The sanitizer build
// has its own allocator in their place: there Counted() is false and the count is 0.
namespace TestAllocations {

constexpr bool Counted() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

void Start();
long Stop();

template <class Work>
long During(Work&& work) {
    Start();
    work();
    return Stop();
}

} // namespace TestAllocations
