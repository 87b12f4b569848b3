#pragma once

// Counts every heap allocation of the program by replacing the global operator new, so a
// benchmark can show how many allocations its timed loop makes. Include it in exactly one
// source file of a benchmark program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace Bench {
inline std::atomic<long long> allocations{0};
inline long long Allocations() {
    return allocations.load(std::memory_order_relaxed);
}
} // namespace Bench

// The replacements pair malloc with free; GCC's check sees only the new/free half once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    Bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
