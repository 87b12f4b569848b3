#pragma once

#include "sim/GameProbe.h"
#include "sim/InputScript.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class Engine;
}

namespace Sim {

class InputPlayer;

struct SimOptions {
    std::filesystem::path contentDir = "content";
    // Empty: a fresh temporary folder, removed when the simulation ends unless keepData is set.
    // A folder that is given is never removed.
    std::filesystem::path dataDir;
    bool keepData = false;
    // Written into the saved model before the start scene loads.
    std::optional<int> hotel;
    std::uint32_t seed = 0;
    double frameTime = 1.0 / 60.0;
    int frames = 3600;
    std::optional<InputScript> input;
};

// One headless run of the game: the engine on a virtual clock, the key-value store and the
// analytics service in the data folder, the game's components registered, the start scene
// (build index 0) loaded through the scene manager, then frames stepped at a fixed frame time.
// A scene that fails to load later (through the scene manager's load-failed callbacks) ends it,
// and so does a content error that the frame loop caught inside a component's callback.
// The store and the analytics service are installed for the simulation's lifetime; one
// simulation runs at a time.
class Simulation {
public:
    explicit Simulation(SimOptions options);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // The probe that fills the game's sections of the dump; the game's own by default. Null: the
    // dump has the generic sections only.
    void SetProbe(std::unique_ptr<GameProbe> probe);
    const GameProbe* Probe() const { return _probe.get(); }

    // Boots the run and makes the start scene live. Throws Platform::ContentError when the content
    // cannot start (no build list, a start scene with problems, no GameConfig when a hotel is
    // to be written).
    void Start();
    // One frame; false once the content failed (Problems() says why): a scene failed to load, or
    // a content error surfaced inside a component's callback.
    bool Step();
    // Steps until the frame count of the options is reached or the content fails; writes a
    // progress line to `progress` (when given) at every simulated minute. True when it got there.
    bool Run(std::ostream* progress);

    int Frame() const { return _frame; }
    // Seconds of game time from the start: frames times the frame time.
    double Time() const;
    const SimOptions& Options() const { return _options; }
    const std::filesystem::path& DataDir() const { return _dataDir; }
    bool DataIsTemporary() const { return _temporaryData; }

    bool Failed() const { return _failed; }
    // Every problem of the failure, in order.
    const std::vector<std::string>& Problems() const { return _problems; }

    // Writes what the store still holds unwritten, then answers the warning for the end of the
    // run when any save of the run failed (how many, the last error, whether the changes were
    // written in the end); nothing when every save worked.
    std::optional<std::string> FinishSaving();

    // The state dump of this moment.
    Json Dump() const;
    // "frame 3600  time 60.0 s  state GamePlayState  cash 250"
    std::string ProgressLine() const;

    Platform::Engine& Engine() const { return *_engine; }

private:
    void PrepareDataFolder();
    void WriteHotel(int hotel);

    SimOptions _options;
    std::unique_ptr<GameProbe> _probe;
    std::filesystem::path _dataDir;
    bool _temporaryData = false;
    std::unique_ptr<Platform::Engine> _engine;
    InputPlayer* _player = nullptr;
    int _frame = 0;
    bool _started = false;
    bool _failed = false;
    std::vector<std::string> _problems;
};

} // namespace Sim
