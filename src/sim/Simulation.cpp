/*
 * Boots the game on a virtual clock, steps it frame by frame and tears it down again. Start must
 * come first: it prepares the data folder, engine, store and save before loading the start scene.
 * Run then repeats Step, which advances the engine, collects content failures, writes due dumps
 * and tells the observers. Failures from the load callback and from the frame loop meet in _failed
 * and _problems, and once _failed is set no further frame is stepped. The destructor undoes the
 * set-up in an order that lets the game save until its scenes are gone.
 */
#include "sim/Simulation.h"

#include "config/GameConfig.h"
#include "domain/GameModel.h"
#include "game/RegisterGameComponents.h"
#include "game/validation/HotelRules.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/resources/ContentError.h"
#include "platform/resources/ContentProblems.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/EventSystem.h"
#include "sim/DumpWriter.h"
#include "sim/HotelProbe.h"
#include "sim/InputPlayer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <system_error>

namespace Sim {

namespace {

// mkdtemp replaces the X characters in place and creates the folder, so it needs a writable
// buffer, and the same string then holds the real path.
std::filesystem::path MakeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hotel-sim-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "cannot make a temporary data folder");
    }
    return pattern;
}

int MinuteOf(double seconds) {
    return static_cast<int>(std::floor(seconds / 60.0 + 1e-9));
}

// Frame times are sums of a binary fraction; a step at 1.0 s is due after frame 60 at 1/60 s.
constexpr double TimeSlack = 1e-9;

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", seconds);
    return text;
}

// A whole decimal number, all of the text: the number, or the error (result_out_of_range for a
// number beyond 32 bits).
std::variant<int, std::errc> ReadInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc()) {
        return error;
    }
    // from_chars stops at the first character that does not fit, so "12a" reads 12 and is rejected
    // here. Empty text already failed above.
    if (last != end) {
        return std::errc::invalid_argument;
    }
    return value;
}

} // namespace

StoreSetting StoreSetting::Parse(std::string_view text) {
    // Splits at the first '=', so a quoted value may hold more of them: NAME="a=b" gives the key
    // NAME and the value a=b.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        throw std::invalid_argument("expected KEY=VALUE, got '" + std::string(text) + "'");
    }
    StoreSetting setting;
    setting.key = std::string(text.substr(0, equals));
    if (setting.key.empty()) {
        throw std::invalid_argument("the key before '=' is empty in '" + std::string(text) + "'");
    }
    const std::string_view value = text.substr(equals + 1);
    const std::string problem = "the value of " + setting.key +
                                " must be an integer or a string in double "
                                "quotes (" +
                                setting.key + "=\"text\"), got '" + std::string(value) + "'";
    // An opening quote selects the JSON parser, which handles the escapes and rejects text after
    // the closing quote. Without the quote the value can only be an integer.
    if (!value.empty() && value.front() == '"') {
        nlohmann::json parsed;
        try {
            parsed = nlohmann::json::parse(value);
        } catch (const nlohmann::json::exception&) {
            throw std::invalid_argument(problem);
        }
        if (!parsed.is_string()) {
            throw std::invalid_argument(problem);
        }
        setting.value = parsed.get<std::string>();
        return setting;
    }
    const std::variant<int, std::errc> number = ReadInt(value);
    if (const int* read = std::get_if<int>(&number)) {
        setting.value = *read;
        return setting;
    }
    if (std::get<std::errc>(number) == std::errc::result_out_of_range) {
        throw std::invalid_argument("the value of " + setting.key +
                                    " lies outside the 32-bit integers, got '" + std::string(value) + "'");
    }
    throw std::invalid_argument(problem);
}

Simulation::Simulation(SimOptions options)
    : _options(std::move(options)), _probe(std::make_unique<HotelProbe>()) {
    // Written as a negated comparison so that NaN is refused too; infinity needs the second test.
    if (!(_options.frameTime > 0.0) || !std::isfinite(_options.frameTime)) {
        throw std::invalid_argument("the frame time must be a positive number of seconds");
    }
    if (_options.frames < 0) {
        throw std::invalid_argument("the frame count must not be negative");
    }
    if (_options.input) {
        for (const ScriptStep& step : _options.input->steps) {
            if (const auto* dump = std::get_if<DumpStep>(&step.action)) {
                _dumps.push_back(ScheduledDump{step.at, dump->file, step.where});
            }
        }
        // WriteDueDumps walks this list with a single index, which works only in time order. The
        // stable sort keeps file order among equal times.
        std::stable_sort(_dumps.begin(), _dumps.end(),
                         [](const ScheduledDump& a, const ScheduledDump& b) { return a.at < b.at; });
    }
}

// The order matters: the engine quits and goes while the store is still installed, then the store
// is taken out and flushed, and the data folder is removed last.
Simulation::~Simulation() {
    if (_engine) {
        // The callback holds this simulation's address, so it must not outlive it.
        Platform::SceneManager::RemoveLoadFailed(this);
        Quit();
        // Scenes go first: their destroy hooks may still save.
        _engine.reset();
    }
    if (_started) {
        // An exception must not leave a destructor, so a failed last flush is only logged.
        try {
            if (auto store = Platform::KeyValueStore::Uninstall()) {
                store->Flush();
            }
        } catch (const std::exception& e) {
            Platform::Log::Exception(e);
        }
        Platform::Analytics::Uninstall();
    }
    // _temporaryData is set only for a folder made here, which keeps a folder given by the caller
    // from being deleted.
    if (_temporaryData && !_options.keepData && !_dataDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(_dataDir, ignored);
    }
}

void Simulation::SetProbe(std::unique_ptr<GameProbe> probe) {
    _probe = std::move(probe);
}

void Simulation::PrepareDataFolder() {
    if (_options.dataDir.empty()) {
        _dataDir = MakeTemporaryFolder();
        _temporaryData = true;
    } else {
        // Made absolute so that a later change of the working folder does not move the data.
        _dataDir = std::filesystem::absolute(_options.dataDir);
        Platform::DataFolder(_dataDir).Create();
    }
}

void Simulation::Start() {
    if (_started) {
        throw std::logic_error("the simulation has started already");
    }
    PrepareDataFolder();

    Platform::EngineOptions engineOptions;
    engineOptions.virtualClock = true;
    engineOptions.frameTime = _options.frameTime;
    engineOptions.seed = _options.seed;
    engineOptions.contentDir = _options.contentDir;
    engineOptions.dataDir = _dataDir;
    _engine = std::make_unique<Platform::Engine>(engineOptions);
    // Set as soon as the engine exists, so that the destructor also cleans up after a Start that
    // throws further down. Such a simulation cannot be started again.
    _started = true;

    const Platform::DataFolder folder(_dataDir);
    Platform::KeyValueStore::Install(Platform::KeyValueStore::Open(folder, _options.store));
    // Runs before PrepareSave, so the callback can watch the writes of the settings as well.
    if (_options.storeOpened) {
        _options.storeOpened(Platform::KeyValueStore::Current());
    }
    Platform::Analytics::Install(std::make_unique<Platform::Analytics>(folder));

    // Made now, so that the first frame's input already reaches the widgets.
    _engine->System<Platform::EventSystem>();
    _player = &_engine->System<InputPlayer>();
    if (_options.input) {
        _player->Play(*_options.input);
    }

    Game::RegisterGameComponents();
    PrepareSave();

    // Throws ContentError when the build list is missing, malformed or empty of scenes.
    if (Platform::SceneManager::BuildSceneCount() == 0) {
        throw Platform::ContentError(Game::Validation::CheckBuildList(0));
    }
    // Every later load (the hotels) completes on a later frame; one that fails ends the run.
    Platform::SceneManager::AddLoadFailed(this, [this](const Platform::SceneOperation& op) {
        _failed = true;
        _problems.insert(_problems.end(), op.Problems().begin(), op.Problems().end());
        if (op.Problems().empty()) {
            _problems.push_back("the scene of build index " + std::to_string(op.BuildIndex()) +
                                " did not load");
        }
    });
    if (_beforeStartScene) {
        _beforeStartScene();
    }
    // The start scene is live before the first frame, as an engine boots, so that the input of
    // the first frame already finds it. Throws ContentError when it has problems.
    Platform::SceneManager::LoadScene(0, Platform::LoadSceneMode::Single);
    // Time is 0 here, so dump steps at 0 show the start scene before any frame.
    WriteDueDumps();
}

void Simulation::PrepareSave() {
    Platform::KeyValueStore& store = Platform::KeyValueStore::Current();
    for (const StoreSetting& setting : _options.settings) {
        if (const int* number = std::get_if<int>(&setting.value)) {
            store.SetInt(setting.key, *number);
        } else {
            store.SetString(setting.key, std::get<std::string>(setting.value));
        }
    }
    if (!_options.settings.empty()) {
        store.Flush();
    }
    // Without a hotel or cash to write, the config is not loaded here and the stored model is left
    // alone.
    if (!_options.hotel && !_options.cash) {
        return;
    }
    // Read as the game reads it: fields the stored text lacks get their defaults.
    const auto config = Game::Config::GameConfig::Load();
    Game::Domain::GameModel model = Game::Domain::GameModel::Load(*config);
    if (_options.hotel) {
        model.Hotel = *_options.hotel;
    }
    if (_options.cash) {
        model.Cash = *_options.cash;
    }
    model.Save();
}

void Simulation::WriteDueDumps() {
    // Writes as many dumps as have come due, not one a frame. At a frame time of 0.5 s, dumps at
    // 0.7 and 0.9 are both written after frame 2, at 1.0 s. After a failure none are written.
    while (!_failed && _nextDump < _dumps.size() && _dumps[_nextDump].at <= Time() + TimeSlack) {
        const ScheduledDump& due = _dumps[_nextDump++];
        DumpWriter::Write(Dump(), due.file);
        _written.push_back(due.file);
    }
}

// The list is in time order, so everything from _nextDump on was not reached.
void Simulation::WarnUnwrittenDumps() const {
    for (std::size_t i = _nextDump; i < _dumps.size(); ++i) {
        const ScheduledDump& dump = _dumps[i];
        Platform::Log::Warning("input " + dump.where + " at " + Seconds(dump.at) + ": the run ended at " +
                               Seconds(Time()) + ", before this dump to " + dump.file.string());
    }
}

bool Simulation::Step() {
    if (!_started) {
        throw std::logic_error("the simulation has not started");
    }
    if (_failed) {
        return false;
    }
    _engine->Step();
    ++_frame;
    // Content errors caught inside the frame loop do not arrive as exceptions; they have to be
    // asked for after each frame.
    if (Platform::ContentProblems::Any()) {
        _failed = true;
        _problems.insert(_problems.end(), Platform::ContentProblems::All().begin(),
                         Platform::ContentProblems::All().end());
    }
    WriteDueDumps();
    if (!_failed) {
        for (RunObserver* observer : _observers) {
            observer->AfterFrame(*this);
        }
    }
    return !_failed;
}

bool Simulation::StepFor(double seconds) {
    if (!_started) {
        throw std::logic_error("the simulation has not started");
    }
    if (_failed) {
        return false;
    }
    _engine->Step(seconds);
    ++_frame;
    // Keeps only the difference from the normal frame time, because Time already counts that for
    // each frame. At 0.02 s a frame, a step of 0.05 s adds 0.03, and Time grows by 0.05.
    _steppedFor += seconds - _options.frameTime;
    if (Platform::ContentProblems::Any()) {
        _failed = true;
        _problems.insert(_problems.end(), Platform::ContentProblems::All().begin(),
                         Platform::ContentProblems::All().end());
    }
    WriteDueDumps();
    return !_failed;
}

bool Simulation::Run(std::ostream* progress) {
    try {
        // Compares the total frame count, so frames stepped before Run count towards the limit.
        while (_frame < _options.frames) {
            const int minute = MinuteOf(Time());
            if (!Step()) {
                EndRun();
                return false;
            }
            if (progress != nullptr && MinuteOf(Time()) > minute) {
                *progress << "hotel-sim: " << ProgressLine() << std::endl;
            }
            // Asked after the step, so the frame that meets the condition has been dumped and
            // observed.
            if (_stopWhen && _stopWhen()) {
                break;
            }
        }
    } catch (...) {
        // Observers hear the end before the exception goes on to the caller.
        EndRun();
        throw;
    }
    // Before the warnings, so that a progress line drawn in place is ended first.
    EndRun();
    // Catches a failure that no Step in the loop reported, such as one recorded earlier when there
    // are no frames left to run.
    if (_failed) {
        return false;
    }
    _player->WarnUnplayed(Time());
    WarnUnwrittenDumps();
    return true;
}

void Simulation::AddObserver(RunObserver& observer) {
    if (std::find(_observers.begin(), _observers.end(), &observer) == _observers.end()) {
        _observers.push_back(&observer);
    }
}

void Simulation::EndRun() {
    if (_ended) {
        return;
    }
    // Set before the loop, so that an observer calling EndRun from AtEnd does not start a second
    // round.
    _ended = true;
    for (RunObserver* observer : _observers) {
        observer->AtEnd(*this);
    }
}

double Simulation::Time() const {
    // Multiplies instead of adding up frame by frame, so rounding errors do not build up over a
    // long run.
    return static_cast<double>(_frame) * _options.frameTime + _steppedFor;
}

void Simulation::Quit() {
    if (_engine) {
        _engine->Quit();
    }
}

std::optional<std::string> Simulation::FinishSaving() {
    if (!_started || !Platform::KeyValueStore::IsInstalled()) {
        return std::nullopt;
    }
    Platform::KeyValueStore& store = Platform::KeyValueStore::Current();
    try {
        // A store error is swallowed because the count below covers it together with earlier
        // failures; other exceptions pass through.
        store.Flush();
    } catch (const Platform::StoreError&) {
        // Counted by the store, and told below.
    }
    const int failures = store.FailedFlushCount();
    if (failures == 0) {
        return std::nullopt;
    }
    std::string line = "saving failed " + std::to_string(failures) + (failures == 1 ? " time" : " times") +
                       " during the run (" + store.LastFlushFailure() + ")";
    // Tells a lasting loss from a passing one: if two saves failed and a third worked, nothing is
    // pending and the line says a later save wrote the changes.
    line +=
        store.HasPendingChanges() ? "; the last changes are not saved" : "; a later save wrote the changes";
    return line;
}

Json Simulation::Dump() const {
    return DumpWriter::Build(DumpHeader{_frame, Time(), _options.seed}, _probe.get());
}

std::string Simulation::ProgressLine() const {
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", Time());
    std::string line = "frame " + std::to_string(_frame) + "  time " + time + " s";
    std::optional<Json> state = _probe ? _probe->GameState() : std::nullopt;
    // An unknown state shows as "-", while unknown cash is left out altogether.
    line += "  state " + (state && state->is_string() ? state->get<std::string>() : std::string("-"));
    if (std::optional<Json> model = _probe ? _probe->Model() : std::nullopt) {
        if (model->is_object() && model->contains("Cash") && (*model)["Cash"].is_number_integer()) {
            line += "  cash " + std::to_string((*model)["Cash"].get<long long>());
        }
    }
    return line;
}

} // namespace Sim
