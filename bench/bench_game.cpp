// Frame cost of the real game: hotel 1 of the default content, headless, after its start-up, against
// the 16.7 ms budget of a 60 fps frame. One frame here is everything but drawing: input, the game's
// tick listeners and states, the navigation agents, tweens, routines and audio bookkeeping.

#include "sim/Simulation.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> allocations{0};
} // namespace

// Counts heap allocations, so the steady frame can show how many it makes.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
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

namespace {

constexpr double FrameBudgetSeconds = 1.0 / 60.0;

const char* ContentDir() {
    const char* dir = std::getenv("HOTEL_CONTENT_DIR");
    return dir != nullptr ? dir : HOTEL_SOURCE_DIR "/content";
}

void BM_HotelOneFrame(benchmark::State& state) {
    Sim::SimOptions options;
    options.contentDir = ContentDir();
    options.frames = 1 << 30;
    Sim::Simulation simulation(options);
    simulation.Start();
    // Past the splash screen and the first second of play, so the loop is in its steady state.
    for (int i = 0; i < 180; ++i) {
        if (!simulation.Step()) {
            state.SkipWithError("the default content failed to start");
            return;
        }
    }
    const long long allocationsBefore = allocations.load();
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(simulation.Step());
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
    // Percent of a 60 fps frame that one frame of the game takes.
    state.counters["percent_of_frame"] =
        100.0 * spent.count() / static_cast<double>(state.iterations()) / FrameBudgetSeconds;
}
BENCHMARK(BM_HotelOneFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
