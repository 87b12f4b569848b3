#pragma once

// Counts every heap allocation of the program, so a benchmark can show how many allocations its
// timed loop makes: the global operator new, and malloc, calloc and realloc, which C code and
// some libraries call directly. Include it in exactly one source file of a benchmark program.
//
// The C allocation functions are replaced with wrappers around glibc's own entry points. Under a
// sanitizer, which replaces them itself, only operator new is counted.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace Bench {
inline std::atomic<long long> allocations{0};
inline long long Allocations() {
    return allocations.load(std::memory_order_relaxed);
}
// While set, every allocation also calls Traced(): a debugger's breakpoint there shows where the
// allocations of a timed loop come from. With HOTEL_BENCH_TRACE=FILE in the environment, Traced()
// also records the call stack (see TraceStacks below) and WriteTraces() writes each distinct stack
// with its count to FILE; `bench/symbolize_traces` turns the addresses into function names.
inline std::atomic<bool> tracing{false};

namespace Detail {
constexpr int TraceDepth = 28;
constexpr int TraceSlots = 2048;
struct TraceStack {
    void* frames[TraceDepth];
    int depth;
    long long count;
};
// Fixed storage: recording a stack must not allocate.
inline TraceStack traceStacks[TraceSlots];
inline int traceStackCount = 0;
inline long long traceDropped = 0;
inline thread_local bool inTrace = false;
inline const char* TraceFile() {
    static const char* file = std::getenv("HOTEL_BENCH_TRACE");
    return file;
}
inline void RecordStack() {
    if (inTrace || TraceFile() == nullptr) {
        return;
    }
    inTrace = true;
    void* frames[TraceDepth];
    const int depth = backtrace(frames, TraceDepth);
    bool found = false;
    for (int i = 0; i < traceStackCount && !found; ++i) {
        TraceStack& s = traceStacks[i];
        if (s.depth == depth && std::memcmp(s.frames, frames, sizeof(void*) * depth) == 0) {
            ++s.count;
            found = true;
        }
    }
    if (!found) {
        if (traceStackCount < TraceSlots) {
            TraceStack& s = traceStacks[traceStackCount++];
            std::memcpy(s.frames, frames, sizeof(void*) * depth);
            s.depth = depth;
            s.count = 1;
        } else {
            ++traceDropped;
        }
    }
    inTrace = false;
}
} // namespace Detail

[[gnu::noinline]] inline void Traced() {
    asm volatile("");
    Detail::RecordStack();
}

// Loads the unwinder before the timed loop (its first use allocates) and forgets earlier stacks.
inline void PrepareTraces() {
    if (Detail::TraceFile() != nullptr) {
        void* frames[4];
        backtrace(frames, 4);
        Detail::traceStackCount = 0;
        Detail::traceDropped = 0;
    }
}

// Appends the recorded stacks to the trace file, most frequent first, under `title`.
inline void WriteTraces(const char* title) {
    const char* file = Detail::TraceFile();
    if (file == nullptr) {
        return;
    }
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) {
        return;
    }
    std::sort(Detail::traceStacks, Detail::traceStacks + Detail::traceStackCount,
              [](const Detail::TraceStack& a, const Detail::TraceStack& b) { return a.count > b.count; });
    dprintf(fd, "=== %s: %d stacks, %lld dropped\n", title, Detail::traceStackCount, Detail::traceDropped);
    for (int i = 0; i < Detail::traceStackCount; ++i) {
        const Detail::TraceStack& s = Detail::traceStacks[i];
        dprintf(fd, "--- %lld allocations\n", s.count);
        backtrace_symbols_fd(s.frames, s.depth, fd);
    }
    ::close(fd);
}
inline void Count() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (tracing.load(std::memory_order_relaxed)) {
        Traced();
    }
}
} // namespace Bench

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HOTEL_BENCH_COUNT_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define HOTEL_BENCH_COUNT_MALLOC 0
#endif
#endif
#if !defined(HOTEL_BENCH_COUNT_MALLOC) && defined(__GLIBC__)
#define HOTEL_BENCH_COUNT_MALLOC 1
#elif !defined(HOTEL_BENCH_COUNT_MALLOC)
#define HOTEL_BENCH_COUNT_MALLOC 0
#endif

#if HOTEL_BENCH_COUNT_MALLOC
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) noexcept {
    Bench::Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    Bench::Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    Bench::Count();
    return __libc_realloc(p, size);
}
void free(void* p) noexcept {
    __libc_free(p);
}
}
namespace Bench::Detail {
inline void* Allocate(std::size_t size) {
    return __libc_malloc(size);
}
inline void Release(void* p) {
    __libc_free(p);
}
} // namespace Bench::Detail
#else
namespace Bench::Detail {
inline void* Allocate(std::size_t size) {
    return std::malloc(size);
}
inline void Release(void* p) {
    std::free(p);
}
} // namespace Bench::Detail
#endif

// The replacements pair malloc with free; GCC's check sees only the new/free half once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    Bench::Count();
    if (void* p = Bench::Detail::Allocate(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    Bench::Detail::Release(p);
}
void operator delete[](void* p) noexcept {
    Bench::Detail::Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Bench::Detail::Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Bench::Detail::Release(p);
}
