// The real game, headless, on its stress content (bench/StressHotels.h), against the 16.7 ms
// budget of a 60 fps frame. One frame is everything the frame loop runs but drawing: input, the
// game's tick listeners and states, navigation agents, tweens, routines, audio bookkeeping and
// the saves of the frame.
//   - FullHotelOneFrame: hotel 1 at its end (everything bought and upgraded) as it is played:
//     the line full, rooms and cabins in use, receptionists, cleaners and carriers at work, and
//     the player going round the cash piles (a pile a second, Bench::CashCollector), collecting
//     each through the game's own check. Timed after FullHotelWarmUpFrames of that play.
//     Counters: the share of the frame budget, heap allocations per frame
//     (bench/AllocationCounter.h), customers in the hotel.
//   - FullHotelUncollected: the same hotel a minute after the save was loaded, nobody at the
//     stick: the piles grow without end, and so do the notes on them.
//   - CustomersFrame/N: the generated hotel for N customers at once, a minute after the start;
//     per_customer_us is the frame divided by the customers counted in it.
//   - SceneLoad: the frame in which a hotel scene loads (read and parsed, instantiated, gone
//     live, its nav mesh built, the game's modules made for it), of hotel 1 and of the
//     1,000-customer hotel.
//   - AutoplayPlaythrough: the autoplay bot plays both default hotels through; the wall time.
// Each repetition of a frame benchmark plays a fresh game to the same moment.

#include "platform/scene/SceneManager.h"
#include "sim/Simulation.h"
#include "sim/autoplay/Autoplay.h"

#include "AllocationCounter.h"
#include "StressHotels.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double FrameBudgetSeconds = 1.0 / 60.0;
// A minute of play before the timed frames: the line fills, staff set to work.
constexpr int WarmUpFrames = 60 * 60;
// The collected full hotel plays longer first, so that what it holds has reached its steady
// size: the customers the line takes at most, the notes of the piles collected in a round, every
// room used once.
constexpr int FullHotelWarmUpFrames = 20 * 60 * 60;

// The game of the frame benchmark that runs; one game runs at a time.
struct RunningGame {
    std::unique_ptr<Bench::TempFolder> data;
    std::unique_ptr<Sim::Simulation> sim;
};
RunningGame& Current() {
    static RunningGame game;
    return game;
}
void EndCurrent() {
    Current().sim.reset();
    Current().data.reset();
}

int CustomerCount(const Sim::Simulation& sim) {
    if (const Sim::GameProbe* probe = sim.Probe()) {
        if (auto customers = probe->Customers()) {
            return static_cast<int>(customers->size());
        }
    }
    return 0;
}

// Nothing to do before a frame.
struct NoDriving {
    void BeforeFrame() {}
};

// A fresh game made by `make` and played for `warmUpFrames`, `driving` before each frame, so
// that every repetition times the same moment of play.
template <class Make, class Driving = NoDriving>
Sim::Simulation* Game(benchmark::State& state, Make make, int warmUpFrames = WarmUpFrames,
                      Driving* driving = nullptr) {
    RunningGame& game = Current();
    EndCurrent();
    game.data = std::make_unique<Bench::TempFolder>("frames");
    Sim::SimOptions options = make(game.data->Path());
    options.frames = 1 << 30;
    game.sim = std::make_unique<Sim::Simulation>(std::move(options));
    game.sim->Start();
    for (int i = 0; i < warmUpFrames; ++i) {
        if (driving != nullptr) {
            driving->BeforeFrame();
        }
        if (!game.sim->Step()) {
            state.SkipWithError("the content failed to start");
            EndCurrent();
            return nullptr;
        }
    }
    return game.sim.get();
}

template <class Driving = NoDriving>
void TimeFrames(benchmark::State& state, Sim::Simulation& sim, const std::string& title,
                Driving* driving = nullptr) {
    const int customersBefore = CustomerCount(sim);
    Bench::PrepareTraces();
    const long long allocationsBefore = Bench::Allocations();
    Bench::tracing = true;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (driving != nullptr) {
            driving->BeforeFrame();
        }
        benchmark::DoNotOptimize(sim.Step());
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
    Bench::tracing = false;
    const long long allocations = Bench::Allocations() - allocationsBefore;
    Bench::WriteTraces(title.c_str());
    if (sim.Failed()) {
        state.SkipWithError("the content failed while running");
        EndCurrent();
        return;
    }
    const double frames = static_cast<double>(state.iterations());
    const double customers = (customersBefore + CustomerCount(sim)) / 2.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["customers"] = customers;
    // Share of a 60 fps frame that one frame takes, and the frame per customer.
    const double frameSeconds = spent.count() / frames;
    state.counters["of_budget"] = frameSeconds / FrameBudgetSeconds;
    if (customers > 0) {
        state.counters["per_customer_us"] = 1e6 * frameSeconds / customers;
    }
}

// Hotel 1 at its end, loaded from the bot's save.
Sim::SimOptions FullHotelOptions(const std::filesystem::path& save, const std::filesystem::path& data) {
    Bench::CopyData(save, data);
    Sim::SimOptions options;
    options.contentDir = Bench::ContentDir();
    options.dataDir = data;
    options.seed = 7;
    return options;
}

std::filesystem::path FullHotelSave(benchmark::State& state) {
    try {
        return Bench::EndOfHotelOneSave();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return {};
    }
}

// The player collects from the hotel's first seconds on (once the places that open after the
// load have settled the nav mesh).
class CollectingFromLoad {
public:
    static constexpr int FirstFrame = 5 * 60;

    void BeforeFrame() {
        if (!_prepared && Bench::PlayState() != nullptr && ++_frames >= FirstFrame) {
            _prepared = _collector.Prepare();
        }
        _collector.BeforeFrame();
    }
    bool Collecting() const { return _prepared; }
    Bench::CashCollector& Collector() { return _collector; }

private:
    Bench::CashCollector _collector;
    int _frames = 0;
    bool _prepared = false;
};

void BM_FullHotelOneFrame(benchmark::State& state) {
    const std::filesystem::path save = FullHotelSave(state);
    if (save.empty()) {
        return;
    }
    CollectingFromLoad driving;
    Sim::Simulation* sim = Game(
        state, [&](const std::filesystem::path& data) { return FullHotelOptions(save, data); },
        FullHotelWarmUpFrames, &driving);
    if (sim == nullptr) {
        return;
    }
    if (!driving.Collecting()) {
        state.SkipWithError("the hotel has no cash piles to collect");
        EndCurrent();
        return;
    }
    TimeFrames(state, *sim, "FullHotelOneFrame", &driving.Collector());
    state.counters["piles"] = static_cast<double>(driving.Collector().Spots());
}
BENCHMARK(BM_FullHotelOneFrame)->Iterations(20000)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_FullHotelUncollected(benchmark::State& state) {
    const std::filesystem::path save = FullHotelSave(state);
    if (save.empty()) {
        return;
    }
    Sim::Simulation* sim =
        Game(state, [&](const std::filesystem::path& data) { return FullHotelOptions(save, data); });
    if (sim != nullptr) {
        TimeFrames(state, *sim, "FullHotelUncollected");
    }
}
BENCHMARK(BM_FullHotelUncollected)->Iterations(20000)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_CustomersFrame(benchmark::State& state) {
    const int customers = static_cast<int>(state.range(0));
    const std::filesystem::path content = Bench::StressContentDir(customers);
    std::vector<Sim::StoreSetting> settings;
    try {
        settings = Bench::StressSettings(content);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    Sim::Simulation* sim = Game(state, [&](const std::filesystem::path& data) {
        Sim::SimOptions options;
        options.contentDir = content;
        options.dataDir = data;
        options.seed = 7;
        options.settings = settings;
        return options;
    });
    if (sim != nullptr) {
        TimeFrames(state, *sim, "CustomersFrame/" + std::to_string(customers));
    }
}
// Fixed counts: a repetition is a few seconds of play at most.
BENCHMARK(BM_CustomersFrame)
    ->ArgName("customers")
    ->Args({10})
    ->Iterations(6000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CustomersFrame)
    ->ArgName("customers")
    ->Args({100})
    ->Iterations(3000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CustomersFrame)
    ->ArgName("customers")
    ->Args({1000})
    ->Iterations(600)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Steps a fresh game until hotel 1's scene is live and times that frame alone.
void SceneLoad(benchmark::State& state, const std::filesystem::path& content,
               std::vector<Sim::StoreSetting> settings) {
    EndCurrent();
    for (auto _ : state) {
        Bench::TempFolder data("load");
        Sim::SimOptions options;
        options.contentDir = content;
        options.dataDir = data.Path();
        options.settings = settings;
        options.frames = 1 << 30;
        Sim::Simulation sim(std::move(options));
        sim.Start();
        bool loaded = false;
        for (int frame = 0; frame < 60 * 60 && !loaded; ++frame) {
            const auto begin = std::chrono::steady_clock::now();
            const bool ok = sim.Step();
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
            if (!ok) {
                state.SkipWithError("the content failed to load");
                return;
            }
            if (Platform::SceneManager::GetSceneByBuildIndex(1) != nullptr) {
                state.SetIterationTime(spent.count());
                loaded = true;
            }
        }
        if (!loaded) {
            state.SkipWithError("the hotel scene did not load within a minute of game time");
            return;
        }
    }
}

void BM_SceneLoadHotelOne(benchmark::State& state) {
    SceneLoad(state, Bench::ContentDir(), {});
}
BENCHMARK(BM_SceneLoadHotelOne)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SceneLoadStress1000(benchmark::State& state) {
    const std::filesystem::path content = Bench::StressContentDir(1000);
    try {
        SceneLoad(state, content, Bench::StressSettings(content));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_SceneLoadStress1000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AutoplayPlaythrough(benchmark::State& state) {
    EndCurrent();
    double gameSeconds = 0.0;
    bool finished = true;
    for (auto _ : state) {
        Sim::SimOptions options;
        options.contentDir = Bench::ContentDir();
        options.seed = 7;
        options.frames = 3 * 60 * 60 * 60;
        Sim::Simulation sim(std::move(options));
        sim.Start();
        Sim::Autoplay::Bot& bot = sim.Engine().System<Sim::Autoplay::Bot>();
        sim.StopWhen([&bot] { return bot.Finished() || bot.Stuck(); });
        sim.Run(nullptr);
        gameSeconds = sim.Time();
        finished = finished && bot.Finished();
    }
    state.counters["game_minutes"] = gameSeconds / 60.0;
    if (!finished) {
        state.SkipWithError("the bot did not finish both hotels");
    }
}
BENCHMARK(BM_AutoplayPlaythrough)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    EndCurrent();
    return 0;
}
