#pragma once

#include "platform/storage/KeyValueStore.h"
#include "sim/GameProbe.h"
#include "sim/InputScript.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform {
class Engine;
}

namespace Sim {

class InputPlayer;
class Simulation;

// Watches a run from the outside: told after every frame the run steps (after that frame's due
// dumps) and once when the run ends. An observer reads the run only through the simulation's
// public surface (its time, frame and probe). It is not owned by the simulation and must outlive
// the run.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    // After a frame that stepped without a content failure. Keep it cheap: it runs every frame.
    virtual void AfterFrame(const Simulation& sim) = 0;
    // Once, when the run is over: it got to its last frame, the content failed, or it threw.
    virtual void AtEnd(const Simulation& sim) { (void)sim; }
};

// A key of the key-value store written before the start scene loads (hotel-sim --set KEY=VALUE).
struct StoreSetting {
    std::string key;
    std::variant<int, std::string> value;

    // Reads KEY=VALUE: VALUE is an integer (32 bits), or a string in double quotes with the
    // escapes of a JSON string ("Hotel \"A\""). Throws std::invalid_argument saying what is wrong.
    static StoreSetting Parse(std::string_view text);

    bool operator==(const StoreSetting&) const = default;
};

struct SimOptions {
    std::filesystem::path contentDir = "content";
    // Empty: a fresh temporary folder, removed when the simulation ends unless keepData is set.
    // A folder that is given is never removed.
    std::filesystem::path dataDir;
    bool keepData = false;
    // Written into the store before the start scene loads, in order (a later one of the same
    // key wins).
    std::vector<StoreSetting> settings;
    // Written into the saved model after the settings, before the start scene loads; the model
    // is read as the game reads it, so its other fields keep their values or defaults.
    std::optional<int> hotel;
    std::optional<int> cash;
    std::uint32_t seed = 0;
    double frameTime = 1.0 / 60.0;
    int frames = 3600;
    std::optional<InputScript> input;
    // How the store of the data folder is opened, and who is handed it right after it opened,
    // before anything is written to it (hotel-sim --log-flushes watches its flushes there).
    Platform::StoreOptions store;
    std::function<void(Platform::KeyValueStore&)> storeOpened;
};

// One headless run of the game: the engine on a virtual clock, the key-value store and the
// analytics service in the data folder, the game's components registered, the start scene
// (build index 0) loaded through the scene manager, then frames stepped at a fixed frame time.
// A scene that fails to load later (through the scene manager's load-failed callbacks) ends it,
// and so does a content error that the frame loop caught inside a component's callback.
// The store and the analytics service are installed for the simulation's lifetime; one
// simulation runs at a time.
//
// The input script's dump steps are written here, at the end of the first frame whose time
// reaches their `at` (a step at 0 right after Start), so a dump step at t gives the same dump as
// a run of t seconds. A step of any kind still to come when Run ends is a warning.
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

    // Boots the run, prepares the save and makes the start scene live. Throws
    // Platform::ContentError when the content cannot start (no build list, a start scene with
    // problems, no GameConfig when the hotel or the cash is to be written).
    void Start();
    // One frame; false once the content failed (Problems() says why): a scene failed to load, or
    // a content error surfaced inside a component's callback.
    bool Step();
    // A frame of the given length instead of the options' frame time (a replay of a session's
    // recorded frame times); the same checks as Step.
    bool StepFor(double seconds);
    // Called once in Start, after the save is prepared and before the start scene loads: a
    // recorder takes the store's snapshot there, a replay restores one.
    void BeforeStartScene(std::function<void()> hook) { _beforeStartScene = std::move(hook); }
    // Ends Run early, after the first frame at which `stop` answers true (an autoplay bot that
    // has finished).
    void StopWhen(std::function<bool()> stop) { _stopWhen = std::move(stop); }
    // Steps until the frame count of the options is reached, the stop condition holds or the
    // content fails; writes a progress line to `progress` (when given) at every simulated minute.
    // True when it got there. However it ends (also by an exception), the observers hear AtEnd.
    bool Run(std::ostream* progress);

    // Adds an observer, told after every later frame; one already added is not added again.
    void AddObserver(RunObserver& observer);
    // Tells the observers that the run is over, once; later calls do nothing. Run calls it.
    void EndRun();

    int Frame() const { return _frame; }
    // Seconds of game time from the start: frames times the frame time.
    double Time() const;
    const SimOptions& Options() const { return _options; }
    const std::filesystem::path& DataDir() const { return _dataDir; }
    bool DataIsTemporary() const { return _temporaryData; }

    bool Failed() const { return _failed; }
    // Every problem of the failure, in order.
    const std::vector<std::string>& Problems() const { return _problems; }

    // The files the dump steps wrote so far, in the order written.
    const std::vector<std::filesystem::path>& WrittenDumps() const { return _written; }

    // The app quits: the game hears it (Platform::Engine::Quit) while its scenes are still live,
    // once; FinishSaving then writes what it saved. The simulation's end does it too.
    void Quit();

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
    struct ScheduledDump {
        double at;
        std::filesystem::path file;
        std::string where; // "steps[3]"
    };

    void PrepareDataFolder();
    void PrepareSave();
    void WriteDueDumps();
    void WarnUnwrittenDumps() const;

    SimOptions _options;
    std::unique_ptr<GameProbe> _probe;
    std::filesystem::path _dataDir;
    bool _temporaryData = false;
    std::unique_ptr<Platform::Engine> _engine;
    InputPlayer* _player = nullptr;
    std::vector<ScheduledDump> _dumps; // by time, file order among equal times
    std::size_t _nextDump = 0;
    std::vector<std::filesystem::path> _written;
    std::function<bool()> _stopWhen;
    std::function<void()> _beforeStartScene;
    double _steppedFor = 0.0; // seconds of StepFor frames beyond the frame time
    int _frame = 0;
    bool _started = false;
    bool _failed = false;
    std::vector<std::string> _problems;
    std::vector<RunObserver*> _observers;
    bool _ended = false;
};

} // namespace Sim
