// Navigation on a hotel-sized floor: 40 x 40 units in four areas, split into rooms by 30 walls
// with doorways. Compares path queries and the per-frame cost of walking agents with the
// 16.7 ms frame budget.
#include "platform/engine/Engine.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Shape.h"
#include "platform/scene/Transform.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

namespace {

using Platform::GameObject;
using Platform::Navigation;
using Platform::NavMeshAgent;

constexpr double FrameBudget = 1.0 / 60.0;

GameObject& AddShape(glm::vec3 center, glm::vec3 size, bool walkable, float yawDegrees = 0.0f) {
    GameObject& object = GameObject::Create(walkable ? "Floor" : "Wall");
    object.transform().SetPosition(center);
    object.transform().SetEulerAngles({0.0f, yawDegrees, 0.0f});
    auto& shape = object.AddComponent<Platform::Shape>();
    shape.Size = size;
    shape.Walkable = walkable;
    shape.Obstacle = !walkable;
    return object;
}

// Four 20 x 20 areas; walls along x = -10, 0, 10 and z = -10, 0, 10, five pieces each with
// doorways two units wide between them. Returns the walls.
std::vector<GameObject*> BuildHotel() {
    for (const float x : {-10.0f, 10.0f}) {
        for (const float z : {-10.0f, 10.0f}) {
            AddShape({x, -0.5f, z}, {20.0f, 1.0f, 20.0f}, true);
        }
    }
    std::vector<GameObject*> walls;
    for (const float line : {-10.0f, 0.0f, 10.0f}) {
        for (const float along : {-16.0f, -8.0f, 0.0f, 8.0f, 16.0f}) {
            walls.push_back(&AddShape({along, 1.0f, line}, {6.0f, 2.0f, 0.3f}, false));
            walls.push_back(&AddShape({line, 1.0f, along}, {6.0f, 2.0f, 0.3f}, false, 90.0f));
        }
    }
    return walls;
}

std::vector<glm::vec3> RandomFloorPoints(int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> coord(-19.0f, 19.0f);
    std::vector<glm::vec3> points;
    Platform::NavMesh& mesh = Navigation::System().Mesh();
    while (static_cast<int>(points.size()) < count) {
        if (auto p = mesh.NearestPoint({coord(rng), 0.0f, coord(rng)})) {
            points.push_back(*p);
        }
    }
    return points;
}

void BM_BuildHotelMesh(benchmark::State& state) {
    Platform::Engine engine;
    BuildHotel();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Navigation::Rebuild());
    }
    state.counters["tiles"] = Navigation::System().Mesh().TileCount();
    state.counters["polygons"] = Navigation::System().Mesh().PolygonCount();
}
BENCHMARK(BM_BuildHotelMesh)->Unit(benchmark::kMillisecond);

void BM_PathQuery(benchmark::State& state) {
    Platform::Engine engine;
    BuildHotel();
    Navigation::Rebuild();
    const std::vector<glm::vec3> points = RandomFloorPoints(1024, 7);
    std::vector<glm::vec3> corners(128);
    Platform::NavMesh& mesh = Navigation::System().Mesh();
    std::size_t i = 0;
    int totalCorners = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const glm::vec3& from = points[i % points.size()];
        // Pairs that do not come round again for a million plans, so that each one is planned
        // rather than answered from the mesh's paths of before.
        const glm::vec3& to = points[(i * 7 + 3 + i / points.size()) % points.size()];
        const Platform::NavPath path = mesh.FindPath(from, to, corners);
        totalCorners += path.CornerCount;
        benchmark::DoNotOptimize(path);
        ++i;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["corners_per_path"] = static_cast<double>(totalCorners) /
                                         static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    // How many plans fit in one frame.
    state.counters["paths_per_frame_budget"] =
        FrameBudget / (seconds / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1)));
}
BENCHMARK(BM_PathQuery);

// One frame of the engine with `agents` walkers; each one that arrives gets a new destination,
// so planning is part of the cost. With `toggleWall`, a wall opens or closes every frame, which
// rebuilds its tiles and re-plans every walker (the worst case; in play it happens on a purchase).
void RunWalkers(benchmark::State& state, int agents, bool toggleWall) {
    Platform::Engine engine;
    const std::vector<GameObject*> walls = BuildHotel();
    Navigation::Rebuild();
    const std::vector<glm::vec3> points = RandomFloorPoints(2048, 11);
    std::vector<NavMeshAgent*> walkers;
    for (int a = 0; a < agents; ++a) {
        GameObject& object = GameObject::Create("Walker");
        object.transform().SetPosition(points[static_cast<std::size_t>(a)]);
        NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
        agent.Speed = 3.0f;
        walkers.push_back(&agent);
    }
    std::size_t next = static_cast<std::size_t>(agents);
    auto retarget = [&] {
        for (NavMeshAgent* agent : walkers) {
            if (!agent->HasPath()) {
                agent->SetDestination(points[next++ % points.size()]);
            }
        }
    };
    retarget();
    engine.StepFrames(10);
    bool open = false;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (toggleWall) {
            open = !open;
            walls[7]->SetActive(!open);
        }
        engine.Step();
        retarget();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const double perFrame = seconds / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["frame_ms"] = perFrame * 1e3;
    state.counters["of_frame_budget"] = perFrame / FrameBudget;
}

void BM_WalkingAgents(benchmark::State& state) {
    RunWalkers(state, static_cast<int>(state.range(0)), false);
}
BENCHMARK(BM_WalkingAgents)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_WalkingAgentsWhileAWallToggles(benchmark::State& state) {
    RunWalkers(state, static_cast<int>(state.range(0)), true);
}
BENCHMARK(BM_WalkingAgentsWhileAWallToggles)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
