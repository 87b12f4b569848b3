// Frame cost of the real game, headless, after its start-up, against the 16.7 ms budget of a 60 fps
// frame. One frame here is everything but drawing: input, the game's tick listeners and states, the
// navigation agents, tweens, routines and audio bookkeeping.
//   - hotel 1 of the default content, idle (nobody touches the stick);
//   - hotel 1 while the player walks back and forth (the heap must stay untouched);
//   - hotel 1 with generated rooms that nobody uses (0 and 1,000), placed away from the hotel: the
//     frame must not grow with components that do nothing.
// Each figure is printed beside its goal at the end of the run.

#include "sim/Simulation.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

constexpr double FrameBudgetSeconds = 1.0 / 60.0;
constexpr double IdleFrameGoalMicros = 5.0;
// Frames of play before the timed loop: past the splash screen and the first second of play.
constexpr int WarmUpFrames = 180;

struct Figure {
    double micros = 0.0;
    double allocations = 0.0;
};
// Results by benchmark name, for the summary after the run.
std::map<std::string, Figure>& Figures() {
    static std::map<std::string, Figure> figures;
    return figures;
}

std::filesystem::path ContentDir() {
    const char* dir = std::getenv("HOTEL_CONTENT_DIR");
    return dir != nullptr ? dir : HOTEL_SOURCE_DIR "/content";
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A copy of the default content whose hotel 1 has `rooms` more rooms on a grid west of the hotel,
// outside its areas: nobody buys, enters or cleans them, so every one of their components idles.
class GeneratedContent {
public:
    explicit GeneratedContent(int rooms) {
        _dir = std::filesystem::temp_directory_path() /
               ("hotel-bench-" + std::to_string(::getpid()) + "-" + std::to_string(rooms));
        std::filesystem::remove_all(_dir);
        std::filesystem::copy(ContentDir(), _dir, std::filesystem::copy_options::recursive);
        const std::filesystem::path scene = _dir / "scenes" / "Hotel1.json";
        std::string text = ReadFile(scene);
        // The scene's root list closes with the last ']' of the file.
        const std::size_t end = text.rfind(']');
        std::string extra;
        if (rooms > 0) {
            extra += ", { \"name\": \"GeneratedRooms\", \"children\": [";
            for (int i = 0; i < rooms; ++i) {
                const int column = i % 40;
                const int row = i / 40;
                extra += i > 0 ? "," : "";
                extra += "{ \"prefab\": \"Room\", \"name\": \"GeneratedRoom" + std::to_string(i) +
                         "\", \"transform\": { \"position\": [" + std::to_string(-100 - 6 * column) +
                         ", 0, " + std::to_string(6 * row) +
                         "] }, \"overrides\": [ { \"components\": [ { \"type\": \"RoomView\", \"fields\": "
                         "{ \"_config\": \"RoomConfig1\" } } ] } ] }";
            }
            extra += "] }";
        }
        text.insert(end, extra);
        std::ofstream(scene, std::ios::binary | std::ios::trunc) << text;
    }
    ~GeneratedContent() {
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }
    GeneratedContent(const GeneratedContent&) = delete;
    GeneratedContent& operator=(const GeneratedContent&) = delete;

    const std::filesystem::path& Dir() const { return _dir; }

private:
    std::filesystem::path _dir;
};

// The player's thumb on the stick from the end of the warm-up on, pushed north and south in
// turn every 1.5 s without lifting: the player keeps walking for as long as the benchmark runs.
Sim::InputScript WalkBackAndForth() {
    Sim::InputScript script;
    const double start = WarmUpFrames / 60.0;
    constexpr double hours = 4.0;
    script.steps.push_back(Sim::ScriptStep{start, Sim::StickStep{{0.0f, 1.0f}, hours * 3600.0}, "walk"});
    float direction = -1.0f;
    for (double at = start + 1.5; at < start + hours * 3600.0; at += 1.5) {
        Sim::PointerStep drag;
        drag.phase = Sim::PointerPhase::Drag;
        drag.delta = {0.0f, direction * 2.0f * 85.0f};
        script.steps.push_back(Sim::ScriptStep{at, drag, "turn"});
        direction = -direction;
    }
    return script;
}

void RunFrames(benchmark::State& state, const std::string& name, Sim::SimOptions options) {
    options.frames = 1 << 30;
    Sim::Simulation simulation(std::move(options));
    simulation.Start();
    for (int i = 0; i < WarmUpFrames; ++i) {
        if (!simulation.Step()) {
            state.SkipWithError("the content failed to start");
            return;
        }
    }
    Bench::PrepareTraces();
    const long long allocationsBefore = Bench::Allocations();
    Bench::tracing = true;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(simulation.Step());
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
    Bench::tracing = false;
    Bench::WriteTraces(name.c_str());
    if (simulation.Failed()) {
        state.SkipWithError("the content failed while running");
        return;
    }
    const double frames = static_cast<double>(state.iterations());
    Figure figure;
    figure.micros = 1e6 * spent.count() / frames;
    figure.allocations = static_cast<double>(Bench::Allocations() - allocationsBefore) / frames;
    Figures()[name] = figure;
    state.counters["allocs_per_frame"] = figure.allocations;
    // Share of a 60 fps frame that one frame of the game takes.
    state.counters["of_budget"] = spent.count() / frames / FrameBudgetSeconds;
}

void BM_HotelOneIdleFrame(benchmark::State& state) {
    Sim::SimOptions options;
    options.contentDir = ContentDir();
    RunFrames(state, "idle", std::move(options));
}
BENCHMARK(BM_HotelOneIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_HotelOneWalkingFrame(benchmark::State& state) {
    Sim::SimOptions options;
    options.contentDir = ContentDir();
    options.input = WalkBackAndForth();
    RunFrames(state, "walking", std::move(options));
}
// A fixed count, so that the whole timed loop lies within the walk (about 55 minutes of play).
BENCHMARK(BM_HotelOneWalkingFrame)->Iterations(200000)->Unit(benchmark::kMicrosecond);

void BM_GeneratedHotelIdleFrame(benchmark::State& state) {
    const GeneratedContent content(static_cast<int>(state.range(0)));
    Sim::SimOptions options;
    options.contentDir = content.Dir();
    RunFrames(state, "generated" + std::to_string(state.range(0)), std::move(options));
}
BENCHMARK(BM_GeneratedHotelIdleFrame)->ArgName("rooms")->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

const Figure* Find(const std::string& name) {
    const auto it = Figures().find(name);
    return it != Figures().end() ? &it->second : nullptr;
}

void PrintSummary() {
    std::printf("\n%-44s %12s %14s %12s\n", "figure", "measured", "goal", "of 16.7 ms");
    const auto line = [](const char* what, const Figure* f, const char* goal) {
        if (f == nullptr) {
            return;
        }
        std::printf("%-44s %9.2f us %14s %11.3f%%\n", what, f->micros, goal,
                    100.0 * f->micros * 1e-6 / FrameBudgetSeconds);
    };
    char idleGoal[32];
    std::snprintf(idleGoal, sizeof idleGoal, "<= %.1f us", IdleFrameGoalMicros);
    line("idle hotel-1 frame", Find("idle"), idleGoal);
    line("hotel-1 frame, player walking", Find("walking"), "");
    const Figure* none = Find("generated0");
    const Figure* many = Find("generated1000");
    line("generated hotel, 0 idle rooms", none, "");
    line("generated hotel, 1,000 idle rooms", many, "flat");
    if (none != nullptr && many != nullptr) {
        // Within the noise of the two runs it reads as nothing.
        const double perRoom = (many->micros - none->micros) / 1000.0;
        std::printf("%-44s %9.3f us %14s\n", "  cost of one idle room",
                    std::abs(perRoom) < 5e-4 ? 0.0 : perRoom, "~0 us");
    }
    if (const Figure* walking = Find("walking")) {
        std::printf("%-44s %12.3f %14s\n", "heap allocations per walking frame", walking->allocations, "0");
    }
    if (const Figure* idle = Find("idle")) {
        std::printf("%-44s %12.3f %14s\n", "heap allocations per idle frame", idle->allocations, "0");
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
