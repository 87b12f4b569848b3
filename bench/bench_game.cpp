// Frame cost of the real game: hotel 1 of the default content, headless, after its start-up, against
// the 16.7 ms budget of a 60 fps frame. One frame here is everything but drawing: input, the game's
// tick listeners and states, the navigation agents, tweens, routines and audio bookkeeping.

#include "sim/Simulation.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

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
    const long long allocationsBefore = Bench::Allocations();
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(simulation.Step());
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
    state.counters["allocs_per_frame"] = static_cast<double>(Bench::Allocations() - allocationsBefore) /
                                         static_cast<double>(state.iterations());
    // Percent of a 60 fps frame that one frame of the game takes.
    state.counters["percent_of_frame"] =
        100.0 * spent.count() / static_cast<double>(state.iterations()) / FrameBudgetSeconds;
}
BENCHMARK(BM_HotelOneFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
