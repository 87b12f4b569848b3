#include "support/AllocationCount.h"

#include <atomic>
#include <cstddef>

// Counts the program's calls of malloc, calloc and realloc (which operator new ends in) while a
// test asks for it, in the plain build; the sanitizer build has its own allocator in their place.
#if !defined(__SANITIZE_ADDRESS__)
namespace {
std::atomic<bool> countingAllocations{false};
std::atomic<long> allocations{0};
void CountAllocation() {
    if (countingAllocations.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
}
} // namespace

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);

void* malloc(std::size_t size) noexcept {
    CountAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    CountAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) noexcept {
    CountAllocation();
    return __libc_realloc(block, size);
}
}
#endif

namespace TestAllocations {
void Start() {
#if !defined(__SANITIZE_ADDRESS__)
    allocations = 0;
    countingAllocations = true;
#endif
}
long Stop() {
#if !defined(__SANITIZE_ADDRESS__)
    countingAllocations = false;
    return allocations;
#else
    return 0;
#endif
}
} // namespace TestAllocations
