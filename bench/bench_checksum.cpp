// Cost of the state checksum on the real game, headless: hotel 1 of the default content after ten
// minutes of the autoplay bot's play (rooms bought, customers, staff and cash on the move).
//   - the whole checksum (the state dump's sections built, then hashed);
//   - its two halves: building the sections, and hashing a built dump;
//   - one frame of the game, for scale.
// The summary prints each against the 16.7 ms frame budget and against the frame: a replay takes
// one every 60 frames, and one every frame must still fit the budget. The summary's figures are
// the mean of 20 calls after the benchmark's own loop.

#include "sim/DumpWriter.h"
#include "sim/Simulation.h"
#include "sim/autoplay/Autoplay.h"
#include "sim/replay/StateChecksum.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr double FrameBudgetMicros = 1e6 / 60.0;
constexpr int PlayFrames = 10 * 60 * 60;

std::map<std::string, double>& Micros() {
    static std::map<std::string, double> micros;
    return micros;
}

std::filesystem::path ContentDir() {
    const char* dir = std::getenv("HOTEL_CONTENT_DIR");
    return dir != nullptr ? dir : HOTEL_SOURCE_DIR "/content";
}

// One game played to a busy moment, shared by the benchmarks.
Sim::Simulation& PlayedGame() {
    static std::unique_ptr<Sim::Simulation> sim = [] {
        Sim::SimOptions options;
        options.contentDir = ContentDir();
        options.frames = PlayFrames;
        options.seed = 7;
        auto made = std::make_unique<Sim::Simulation>(options);
        made->Start();
        made->Engine().System<Sim::Autoplay::Bot>();
        made->Run(nullptr);
        return made;
    }();
    return *sim;
}

template <class Fn>
void Timed(benchmark::State& state, const char* name, Fn fn) {
    for (auto _ : state) {
        fn();
    }
    const auto start = std::chrono::steady_clock::now();
    constexpr int Repeats = 20;
    for (int i = 0; i < Repeats; ++i) {
        fn();
    }
    const double micros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / Repeats;
    Micros()[name] = micros;
}

void BM_Checksum(benchmark::State& state) {
    Sim::Simulation& sim = PlayedGame();
    Timed(state, "checksum",
          [&] { benchmark::DoNotOptimize(Sim::Replay::StateChecksum::Take(sim.Probe())); });
}
BENCHMARK(BM_Checksum)->Unit(benchmark::kMicrosecond);

void BM_BuildSections(benchmark::State& state) {
    Sim::Simulation& sim = PlayedGame();
    Timed(state, "sections",
          [&] { benchmark::DoNotOptimize(Sim::Replay::StateChecksum::State(sim.Probe())); });
}
BENCHMARK(BM_BuildSections)->Unit(benchmark::kMicrosecond);

void BM_HashBuiltDump(benchmark::State& state) {
    Sim::Simulation& sim = PlayedGame();
    const Sim::Json dump = Sim::Replay::StateChecksum::State(sim.Probe());
    state.counters["bytes"] = static_cast<double>(dump.dump().size());
    Timed(state, "hash", [&] { benchmark::DoNotOptimize(Sim::Replay::StateChecksum::OfDump(dump)); });
}
BENCHMARK(BM_HashBuiltDump)->Unit(benchmark::kMicrosecond);

void BM_Frame(benchmark::State& state) {
    Sim::Simulation& sim = PlayedGame();
    Timed(state, "frame", [&] { sim.Step(); });
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& m = Micros();
    const auto get = [&](const char* name) {
        const auto found = m.find(name);
        return found == m.end() ? 0.0 : found->second;
    };
    const double checksum = get("checksum");
    const double frame = get("frame");
    std::printf("\nstate checksum after 10 min of play: %.1f us (sections %.1f us + hash %.1f us)\n",
                checksum, get("sections"), get("hash"));
    if (checksum > 0.0) {
        std::printf("  every frame:     %.2f%% of the 16.7 ms budget, %.2fx a frame (%.1f us)\n",
                    100.0 * checksum / FrameBudgetMicros, frame > 0.0 ? checksum / frame : 0.0, frame);
        std::printf("  every 60 frames: %.3f%% of the budget per frame\n",
                    100.0 * checksum / 60.0 / FrameBudgetMicros);
    }
    return 0;
}
