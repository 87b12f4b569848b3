// Scene loading and Instantiate costs. Instantiate copies through the designer fields; the
// baseline builds the same tree directly in code. Both are compared with a 60 fps frame.

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Shape.h"
#include "platform/scene/Transform.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

// Times three ways of getting scene objects: copying a finished room, building the same room in
// code, and parsing generated JSON. One builder supplies both the room that is copied and the
// baseline, so a change to it keeps the two comparable. All three go through one timing helper,
// and each holds an engine for its whole run.
constexpr double FrameBudgetSeconds = 1.0 / 60.0;
constexpr int Children = 20;

// Gives 21 objects, the root and 20 children, each with its own Shape. The caller owns the whole
// tree through the returned pointer.
std::unique_ptr<Platform::GameObject> BuildRoom() {
    auto room = std::make_unique<Platform::GameObject>("Room");
    room->AddComponent<Platform::Shape>().Size = {4, 0.1f, 4};
    for (int i = 0; i < Children; ++i) {
        auto& child = room->AddChild(std::make_unique<Platform::GameObject>("Part" + std::to_string(i)));
        child.transform().SetLocalPosition({static_cast<float>(i), 0, 0});
        auto& shape = child.AddComponent<Platform::Shape>();
        shape.Kind = Platform::ShapeKind::Cylinder;
        shape.Colour = {0.5f, 0.2f, 0.1f, 1};
        shape.Obstacle = true;
    }
    return room;
}

// Each entry nests one child, so 100 entries describe 200 objects. The index keeps the ids
// distinct: b0, b1 and so on.
std::string SceneText(int objects) {
    std::string text = "{ \"objects\": [";
    for (int i = 0; i < objects; ++i) {
        // JSON allows no trailing comma, so the separator goes before every entry but the first.
        text += (i > 0 ? "," : "");
        text += R"({ "name": "Block)" + std::to_string(i) + R"(", "id": "b)" + std::to_string(i) +
                R"(", "transform": { "position": [1, 0, 2], "rotation": [0, 90, 0] },
                   "components": [ { "type": "Shape", "fields": { "Kind": "Box", "Size": [1, 2, 1],
                                     "Colour": "#336699", "Walkable": true } } ],
                   "children": [ { "name": "Top", "components": [ { "type": "Shape" } ] } ] })";
    }
    return text + "] }";
}

// Whatever fn creates and drops is timed too, so the hand-built room's figure includes destroying
// it. The result is a fraction, not a percentage: 1 ms per iteration gives 0.06.
template <class Fn>
void Timed(benchmark::State& state, Fn fn) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        fn();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["of_frame"] = seconds / static_cast<double>(state.iterations()) / FrameBudgetSeconds;
}

void BM_InstantiateRoom(benchmark::State& state) {
    Platform::Engine engine;
    // Built once outside the timing, and declared after the engine so that it is destroyed before
    // it.
    const auto room = BuildRoom();
    Timed(state, [&] { benchmark::DoNotOptimize(Platform::InstantiateDetached(*room)); });
}
BENCHMARK(BM_InstantiateRoom);

void BM_BuildRoomByHand(benchmark::State& state) {
    Platform::Engine engine;
    Timed(state, [&] { benchmark::DoNotOptimize(BuildRoom()); });
}
BENCHMARK(BM_BuildRoomByHand);

void BM_ParseScene(benchmark::State& state) {
    Platform::Engine engine;
    const std::string text = SceneText(static_cast<int>(state.range(0)));
    Timed(state, [&] { benchmark::DoNotOptimize(Platform::SceneFile::Parse(text, "bench.json")); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseScene)->Arg(100)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
