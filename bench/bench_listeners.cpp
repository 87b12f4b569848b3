// Cost of raising a listener list and an event with 100 callbacks, against a naive list of
// std::function that copies itself for every raise (the obvious way to survive changes during a
// raise). Heap allocations during the timed loops are counted by replacing operator new; the
// game's lists must show 0.

#include "core/listeners/Event.h"
#include "core/listeners/OneListener.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int Callbacks = 100;
constexpr double FrameBudgetNs = 1e9 / 60.0;

struct Listener {
    long long calls = 0;
    void OnTick() { benchmark::DoNotOptimize(++calls); }
};

// Reports ns per callback, heap allocations during the timed raises (must be 0 for the game's
// lists), and the share of one 60 fps frame that a raise takes, in percent.
template <class Raise>
void Run(benchmark::State& state, Raise&& raise) {
    raise(); // warm up outside the count
    const long long before = Bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        raise();
        benchmark::ClobberMemory();
    }
    const auto elapsed =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const long long allocated = Bench::Allocations() - before;
    const auto iterations = static_cast<double>(state.iterations());
    const double nsPerRaise = elapsed / iterations;
    state.counters["ns_per_callback"] = nsPerRaise / Callbacks;
    state.counters["allocations"] = static_cast<double>(allocated);
    state.counters["allocs_per_raise"] = static_cast<double>(allocated) / iterations;
    state.counters["frame_pct"] = 100.0 * nsPerRaise / FrameBudgetNs;
}

void BM_OneListenerInvoke(benchmark::State& state) {
    std::vector<Listener> listeners(Callbacks);
    Core::OneListener<> list;
    for (Listener& l : listeners) {
        list.Add(Core::Delegate<void()>::Bind<&Listener::OnTick>(&l));
    }
    Run(state, [&] { list.Invoke(); });
}

void BM_EventRaise(benchmark::State& state) {
    std::vector<Listener> listeners(Callbacks);
    Core::Event<> event;
    for (Listener& l : listeners) {
        event.Add(Core::Delegate<void()>::Bind<&Listener::OnTick>(&l));
    }
    Run(state, [&] { event.Invoke(); });
}

// The naive baseline: a vector of std::function copied before every raise.
void BM_NaiveFunctionCopyRaise(benchmark::State& state) {
    std::vector<Listener> listeners(Callbacks);
    std::vector<std::function<void()>> list;
    for (Listener& l : listeners) {
        list.emplace_back([&l] { l.OnTick(); });
    }
    Run(state, [&] {
        const std::vector<std::function<void()>> snapshot = list;
        for (const auto& f : snapshot) {
            f();
        }
    });
}

} // namespace

BENCHMARK(BM_OneListenerInvoke);
BENCHMARK(BM_EventRaise);
BENCHMARK(BM_NaiveFunctionCopyRaise);

BENCHMARK_MAIN();
