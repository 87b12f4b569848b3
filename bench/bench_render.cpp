// The window's drawing of widgets, without the GPU: against the 16.7 ms budget of a 60 fps frame.
//   - rasterising every icon of the default content into the icon sheet (once, at start);
//   - painting every canvas of hotel 1 in play (the gameplay screen, the floating labels) into a
//     painter that only counts: the painter's own work per frame, which must not allocate.

#include "platform/camera/Camera.h"
#include "render/ui/CanvasPainter.h"
#include "render/ui/IconSheet.h"
#include "sim/Simulation.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// Times two jobs with a steady clock and publishes each as a share of one frame, where 1.0 means a
// whole frame. The first loads the icon sheet anew in every iteration. The second steps a
// simulation into play, then paints its canvases again and again without stepping further, so the
// timed passes measure painting and no game logic. The draw calls end in a painter that counts
// them and draws nothing.
constexpr double FrameBudgetSeconds = 1.0 / 60.0;

// The environment variable wins over the source tree's folder. HOTEL_SOURCE_DIR has to be a string
// literal, because it is joined to "/content" at compile time.
std::filesystem::path ContentDir() {
    const char* dir = std::getenv("HOTEL_CONTENT_DIR");
    return dir != nullptr ? dir : HOTEL_SOURCE_DIR "/content";
}

// Every draw call adds one, whatever its size, so a long text counts the same as a single quad.
// The count is not reset between passes.
class CountingPainter final : public Render::Painter {
public:
    long long count = 0;
    void Quad(const Render::Corners&, const Platform::Color&) override { ++count; }
    void Triangle(glm::vec2, glm::vec2, glm::vec2, const Platform::Color&) override { ++count; }
    void RoundedBox(glm::vec2, glm::vec2, float, const Platform::Color&) override { ++count; }
    void Circle(glm::vec2, float, const Platform::Color&) override { ++count; }
    void Text(glm::vec2, float, const Platform::Color&, std::string_view) override { ++count; }
    // Estimates the width without a font, as half the text size per byte: 4 bytes at size 20 give
    // 40. A character of several UTF-8 bytes therefore counts as wider.
    float TextWidth(std::string_view text, float size) const override {
        return 0.5f * size * static_cast<float>(text.size());
    }
    void Icon(const Render::Corners&, const Render::Corners&, const Platform::Color&) override { ++count; }
    void IconTriangle(const std::array<glm::vec2, 3>&, const std::array<glm::vec2, 3>&,
                      const Platform::Color&) override {
        ++count;
    }
};

void BM_LoadTheIconSheet(benchmark::State& state) {
    std::size_t icons = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const Render::IconSheet sheet = Render::IconSheet::Load(ContentDir() / "icons", "icons");
        icons = sheet.Count();
        benchmark::DoNotOptimize(sheet.Pixels().data());
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
    state.counters["icons"] = static_cast<double>(icons);
    // How many 60 fps frames the one load at start takes.
    state.counters["of_budget"] =
        spent.count() / static_cast<double>(state.iterations()) / FrameBudgetSeconds;
}
BENCHMARK(BM_LoadTheIconSheet)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaintHotelOneInPlay(benchmark::State& state) {
    Sim::SimOptions options;
    options.contentDir = ContentDir();
    options.frames = 1 << 30;
    options.settings.push_back({"HotelProgress1", 6});
    options.settings.push_back({"Tutorial0", 1});
    Sim::Simulation simulation(std::move(options));
    simulation.Start();
    // A failed step ends the benchmark before its timed loop starts, so no timings come from
    // content that did not start.
    for (int i = 0; i < 240; ++i) {
        if (!simulation.Step()) {
            state.SkipWithError("the content failed to start");
            return;
        }
    }
    const Render::IconSheet sheet = Render::IconSheet::Load(ContentDir() / "icons", "icons");
    Render::CanvasPainter canvases;
    // The painter is given the sheet's address. The sheet is declared first and so destroyed last,
    // which keeps that address valid.
    canvases.SetIcons(&sheet);
    CountingPainter painter;
    canvases.Paint(painter, {540, 960}, Platform::Camera::Main());
    // Read before the timed loop, while the count still holds exactly one pass.
    const long long perFrame = painter.count;
    const long long before = Bench::Allocations();
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        canvases.Paint(painter, {540, 960}, Platform::Camera::Main());
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
    const double frames = static_cast<double>(state.iterations());
    state.counters["primitives"] = static_cast<double>(perFrame);
    state.counters["allocs_per_frame"] = static_cast<double>(Bench::Allocations() - before) / frames;
    state.counters["of_budget"] = spent.count() / frames / FrameBudgetSeconds;
}
BENCHMARK(BM_PaintHotelOneInPlay)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
