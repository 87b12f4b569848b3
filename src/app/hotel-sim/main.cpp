// hotel-sim: the game headless. It prepares the save (--set, --hotel, --cash), boots the start
// scene of a content folder on a virtual clock, plays an optional input script (whose dump steps
// write dumps during the run, as --dump-at does), steps a number of frames (or until a --stop-when
// condition holds) and writes a state dump; or, with --check, validates the content without
// running it (against the levels saved in --data, when given). --log-flushes prints each flush of
// the store (for the kill harness, tests/kill/run); --autoplay --soak HOURS loops the hotels for
// that long, sampling memory every simulated hour.
//
// Exit status: 0 on success, 2 on bad arguments (a data folder that cannot be used among them), a
// bad input script or bad content (one message per problem on stderr), 1 when saving failed
// during the run (a warning line says so) or on an unexpected error.

#include "game/RegisterGameComponents.h"
#include "platform/engine/Engine.h"
#include "platform/resources/ContentError.h"
#include "platform/resources/ContentLookup.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "sim/ContentChecker.h"
#include "sim/DumpWriter.h"
#include "sim/InputScript.h"
#include "sim/ProgressBar.h"
#include "sim/Simulation.h"
#include "sim/StopCondition.h"
#include "sim/autoplay/Autoplay.h"
#include "sim/replay/ContentHash.h"
#include "sim/replay/Recorder.h"
#include "sim/replay/ReplayPlayer.h"
#include "sim/report/ReportWriter.h"
#include "sim/report/RunRecorder.h"
#include "sim/soak/Soak.h"

#include <CLI/CLI.hpp>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include <unistd.h>

namespace {

constexpr int ExitOk = 0;
constexpr int ExitUnexpected = 1;
constexpr int ExitBadInput = 2;

// Parse hands CLI11 references to these members, so an option that is not given keeps the default
// written here. The optional ones tell "not given" from a given 0.
struct Arguments {
    std::string content; // empty: found by Platform::ContentLookup
    std::string data;
    bool keepData = false;
    std::optional<int> hotel;
    std::vector<std::string> set;
    // Kept as text so that ReadCash can tell a number that is too large from something that is no
    // number, and word each message itself.
    std::optional<std::string> cash;
    std::uint32_t seed = 0;
    double dt = 1.0 / 60.0;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::string input;
    std::string dump;
    std::string report;
    bool check = false;
    bool quiet = false;
    bool autoplay = false;
    bool autoplayLog = false;
    // 10800 seconds of game time, which is 648000 frames at the default 1/60 second per frame.
    double limit = 3.0 * 3600.0;
    std::string record;
    std::string replay;
    std::vector<std::string> dumpAt;
    std::vector<std::string> stopWhen;
    bool logFlushes = false;
    std::optional<int> soak;
    std::string soakReport;
};

// Messages go to stderr under the program's name, which leaves stdout to the check's "content OK"
// and the flush lines.
void Report(const std::string& message) {
    std::cerr << "hotel-sim: " << message << '\n';
}

void ReportAll(const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
        Report(problem);
    }
}

// The engine log goes to stderr, so that stdout carries only what the program itself prints.
void RouteLogToStderr() {
    // The _st logger takes no lock, so logging through it has to stay on one thread.
    auto logger = spdlog::stderr_logger_st("hotel-sim");
    // %l is the level and %v the message: a warning comes out as "hotel-sim: warning: text".
    logger->set_pattern("hotel-sim: %l: %v");
    spdlog::set_default_logger(std::move(logger));
}

// --dump-at and --stop-when: dumps at given moments of any run (autoplay too), and a run that ends
// at the first moment the game shows something (a state of the player, an open screen).
void AddStopOptions(CLI::App& app, Arguments& args) {
    // A vector option would otherwise go on taking the arguments that follow it. With extra
    // arguments off, each --dump-at takes exactly one value and has to be repeated for more.
    app.add_option("--dump-at", args.dumpAt,
                   "SECONDS=FILE: also write a state dump to FILE at the end of the first frame whose time "
                   "reaches SECONDS, as an input script's dump step does (repeatable; works with --autoplay)")
        ->allow_extra_args(false)
        ->type_name("SECONDS=FILE");
    // Only the text is collected here; ReadStopConditions parses it later and reports what is
    // wrong with it.
    app.add_option("--stop-when", args.stopWhen,
                   "end the run at the first frame at which this holds: game=STATE (the top-level game "
                   "state's class), player=STATE (the player's state class), screen=NAME (an open screen's "
                   "mediator), staff=STATE (a member of the staff in "
                   "that state) or icons (progress icons in flight), each optionally followed by @SECONDS "
                   "(it counts from then on) and ~SECONDS (it must hold that long); repeatable, the first "
                   "to hold ends the run, which ends as any run does (the dump, the app's quit)")
        ->allow_extra_args(false)
        ->type_name("CONDITION");
}

// Parses the command line; answers an exit status when the program should stop here.
std::optional<int> Parse(int argc, char** argv, Arguments& args) {
    CLI::App app{"Runs the hotel game headless: boots the start scene of the content folder on a virtual "
                 "clock, plays an input script, steps frames and writes a state dump.",
                 "hotel-sim"};
    // Replaces CLI11's own failure text so that a bad argument is reported under the same prefix
    // as the messages from Report.
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return std::string("hotel-sim: ") + e.what() + "\nRun with --help for more information.\n";
    });
    app.add_option("--content", args.content,
                   "the content folder (default: content/ in the working folder when it holds build.json, "
                   "else the content installed beside the program)")
        ->check(CLI::ExistingDirectory);
    app.add_option(
        "--data", args.data,
        "the data folder for the saved store and the analytics log (default: a fresh temporary "
        "folder, removed at exit); with --check, the saved levels that the level tables must hold");
    app.add_flag("--keep-data", args.keepData, "keep the temporary data folder and print where it is");
    app.add_option("--hotel", args.hotel, "the hotel to start in, written into the saved model before start");
    app.add_option("--set", args.set,
                   "KEY=VALUE: write a key of the saved store before start; VALUE is an integer or a string "
                   "in double quotes (KEY='\"text\"'); repeatable, a later one of the same key wins")
        ->allow_extra_args(false)
        ->type_name("KEY=VALUE");
    app.add_option("--cash", args.cash, "the cash of the saved model, written before start (0 or more)")
        ->type_name("N");
    app.add_option("--seed", args.seed, "the seed of the game's random source")->capture_default_str();
    // The lower bound keeps FrameCount from dividing by zero. A tiny step with a long --seconds
    // still passes here and is refused there, when the frame count no longer fits an int.
    app.add_option("--dt", args.dt, "seconds per frame")->check(CLI::Range(1e-6, 1.0))->capture_default_str();
    CLI::Option* frames =
        app.add_option("--frames", args.frames, "frames to run")->check(CLI::Range(0, INT_MAX));
    CLI::Option* seconds =
        app.add_option("--seconds", args.seconds, "seconds of game time to run (default 60)")
            ->check(CLI::Range(0.0, 1e9));
    frames->excludes(seconds);
    app.add_option("--input", args.input, "an input script to play")->check(CLI::ExistingFile);
    app.add_option("--dump", args.dump, "write the state dump of the last frame to this file");
    CLI::Option* autoplay = app.add_flag(
        "--autoplay", args.autoplay,
        "let a bot play (stick and buttons only); with no --seconds/--frames it plays until the last hotel "
        "is at its last level, or stops unfinished after --limit with exit 1");
    // get_option looks the option up by name and throws when it is not there, so --input has to be
    // added before this line. The same holds for the names that --replay excludes below.
    autoplay->excludes(app.get_option("--input"));
    app.add_flag("--autoplay-log", args.autoplayLog,
                 "with --autoplay: a line on stderr for every task the bot takes up and ends")
        ->needs(autoplay);
    app.add_option("--limit", args.limit,
                   "with --autoplay and no --seconds/--frames: the seconds of game time after which an "
                   "unfinished playthrough stops (default 3 hours)")
        ->check(CLI::Range(1.0, 1e8))
        ->needs(autoplay);
    app.add_option("--report", args.report,
                   "record the run and write its balance report, one HTML page, to this file at its end");
    CLI::Option* record = app.add_option(
        "--record", args.record,
        "record the run (its input, frame times and a state checksum every 60 frames) into a replay file");
    CLI::Option* replay =
        app.add_option(
               "--replay", args.replay,
               "play a replay file back on its recorded frame times; exit 1 at the first checksum that "
               "differs, 2 for a file of other content or a damaged one")
            ->check(CLI::ExistingFile);
    // A replay takes its input and frame times from the file, so options that would choose them
    // anew, or change the save it starts from, are refused beside it.
    replay->excludes(record)
        ->excludes(autoplay)
        ->excludes(app.get_option("--input"))
        ->excludes(app.get_option("--set"))
        ->excludes(app.get_option("--hotel"))
        ->excludes(app.get_option("--cash"))
        ->excludes(app.get_option("--seed"))
        ->excludes(app.get_option("--dt"))
        ->excludes(frames)
        ->excludes(seconds);
    AddStopOptions(app, args);
    app.add_flag("--log-flushes", args.logFlushes,
                 "number the store's flushes in the store itself and print to stdout, for each, "
                 "\"writing N HASH\" before its commit and \"flush N HASH\" once it returned (HASH: "
                 "the store's content after it)");
    // The range alone does not make a soak possible: 10000 hours at 1/60 second are 2160000000
    // frames, more than an int holds, and FrameCount refuses them. At that step 9942 hours is the
    // longest that fits.
    CLI::Option* soak =
        app.add_option("--soak", args.soak,
                       "with --autoplay: play HOURS of game time looping the hotels (the save starts over "
                       "once the last one is done), sampling memory and wall time every hour")
            ->check(CLI::Range(1, 10000))
            ->type_name("HOURS")
            ->needs(autoplay)
            ->excludes(frames)
            ->excludes(seconds);
    app.add_option("--soak-report", args.soakReport,
                   "with --soak: write the hourly samples to this JSON file")
        ->needs(soak);
    app.add_flag("--check", args.check, "validate the content only");
    app.add_flag("--quiet", args.quiet, "no progress lines");
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        // --help arrives here as an exception. Success derives from ParseError, so it has to be
        // caught first, or asking for help would end with the status for bad input.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // exit prints the message; the code it returns is dropped for the program's own status for
        // bad input.
        app.exit(e);
        return ExitBadInput;
    }
    std::error_code unreachable; // a folder that cannot be looked at is named when it is used
    // A data folder that does not exist yet passes; only a path that exists and is something other
    // than a folder is refused here.
    if (!args.data.empty() && std::filesystem::exists(args.data, unreachable) &&
        !std::filesystem::is_directory(args.data, unreachable)) {
        Report("--data: " + args.data + " is not a folder");
        return ExitBadInput;
    }
    // Checked before the run, so that a long one does not end with nowhere to write its result.
    // The pairs hold pointers, which spares a copy of each path.
    for (const auto& [option, file] : {std::pair{"--dump", &args.dump}, std::pair{"--record", &args.record},
                                       std::pair{"--soak-report", &args.soakReport}}) {
        if (!file->empty()) {
            // A bare name such as "out.json" has an empty parent path. Made absolute first, its
            // parent is the working folder, which can be looked up.
            const std::filesystem::path folder = std::filesystem::absolute(*file).parent_path();
            if (!std::filesystem::is_directory(folder)) {
                Report(std::string(option) + ": the folder " + folder.string() + " does not exist");
                return ExitBadInput;
            }
        }
    }
    if (!args.report.empty()) {
        const std::filesystem::path folder = std::filesystem::absolute(args.report).parent_path();
        if (!std::filesystem::is_directory(folder)) {
            Report("--report: the folder " + folder.string() + " does not exist");
            return ExitBadInput;
        }
    }
    // An empty folder in the answer means that none was found, with the reason in problem.
    // Otherwise the found folder replaces args.content, so the check, the run and the replay work
    // on the resolved path and need no lookup of their own.
    const Platform::ContentLookup::Found content = Platform::ContentLookup::Find(args.content);
    if (content.folder.empty()) {
        Report(content.problem);
        return ExitBadInput;
    }
    args.content = content.folder.string();
    return std::nullopt;
}

// The --set arguments as store keys; answers an exit status when one is bad.
std::optional<int> ReadSettings(const Arguments& args, std::vector<Sim::StoreSetting>& settings) {
    // A bad setting does not end the loop, so one run names each bad --set. The list may then be
    // partly filled, and the caller must not use it once a status comes back.
    bool ok = true;
    for (const std::string& text : args.set) {
        try {
            settings.push_back(Sim::StoreSetting::Parse(text));
        } catch (const std::invalid_argument& e) {
            Report(std::string("--set: ") + e.what());
            ok = false;
        }
    }
    return ok ? std::nullopt : std::optional<int>(ExitBadInput);
}

// --cash: a whole number from 0 to the largest 32-bit integer.
std::optional<int> ReadCash(const Arguments& args, std::optional<int>& cash) {
    // Leaves cash empty, which is different from a given 0.
    if (!args.cash) {
        return std::nullopt;
    }
    const std::string& text = *args.cash;
    int value = 0;
    // from_chars skips no spaces, takes no plus sign and stops at the first character that does
    // not fit. "12a" gives 12 with last at the "a", so last has to be compared with the end of the
    // text below.
    const auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // 2147483648 is told that it is too large. A number too far below zero, such as -99999999999,
    // falls through to the message that asks for 0 or more.
    if (error == std::errc::result_out_of_range && !text.empty() && text.front() != '-') {
        Report("--cash: " + text + " is more than " + std::to_string(INT_MAX));
        return ExitBadInput;
    }
    if (error != std::errc() || last != text.data() + text.size() || value < 0) {
        Report("--cash: expected a whole number of 0 or more, got '" + text + "'");
        return ExitBadInput;
    }
    cash = value;
    return std::nullopt;
}

// Every dump step of the script (and of --dump-at) must be able to write its file: its folder exists.
bool DumpFoldersExist(const std::string& scriptFile, const Sim::InputScript& script) {
    bool ok = true;
    for (const Sim::ScriptStep& step : script.steps) {
        if (const auto* dump = std::get_if<Sim::DumpStep>(&step.action)) {
            const std::filesystem::path folder = std::filesystem::absolute(dump->file).parent_path();
            if (!std::filesystem::is_directory(folder)) {
                // A step made by --dump-at has a place such as "--dump-at[0]", which already names
                // its source. A script's own step gets the script's file name put before its place
                // and ".dump" after it.
                const bool option = step.where.rfind("--", 0) == 0;
                Report((option ? step.where : scriptFile + ": " + step.where + ".dump") + ": the folder " +
                       folder.string() + " does not exist");
                ok = false;
            }
        }
    }
    return ok;
}

// --dump-at SECONDS=FILE: dump steps added to the input script (made when there is none), so they
// are written as the script's own are; answers an exit status when one is bad.
std::optional<int> AddDumpSteps(const Arguments& args, std::optional<Sim::InputScript>& input) {
    bool ok = true;
    for (std::size_t i = 0; i < args.dumpAt.size(); ++i) {
        const std::string& text = args.dumpAt[i];
        const std::size_t equals = text.find('=');
        // -1 stands for "no usable time". It stays when there is no equals sign and is set again
        // when the text before the sign is not a number to its last character.
        double at = -1.0;
        if (equals != std::string::npos) {
            const auto [last, error] = std::from_chars(text.data(), text.data() + equals, at);
            if (error != std::errc() || last != text.data() + equals) {
                at = -1.0;
            }
        }
        // Written as a negation because from_chars also reads "nan", for which any comparison is
        // false; isfinite then refuses "inf". Without an equals sign the first test already fails,
        // so the sum with equals, which is npos then, is not reached.
        if (!(at >= 0.0) || !std::isfinite(at) || equals + 1 >= text.size()) {
            Report("--dump-at: expected SECONDS=FILE with 0 or more seconds, got '" + text + "'");
            ok = false;
            continue;
        }
        // A run without --input gets an empty script here, so the dumps are written although there
        // is nothing to play.
        if (!input) {
            input.emplace();
        }
        // "2.5=a.json" has its equals sign at index 3, which gives the time 2.5 and the file
        // "a.json". The split is at the first sign, so a file name may hold further ones. The
        // number in the place counts from 0 and includes refused entries.
        input->steps.push_back(Sim::ScriptStep{at, Sim::DumpStep{text.substr(equals + 1)},
                                               "--dump-at[" + std::to_string(i) + "]"});
    }
    return ok ? std::nullopt : std::optional<int>(ExitBadInput);
}

// --stop-when: the conditions; answers an exit status when one is bad.
std::optional<int> ReadStopConditions(const Arguments& args, std::vector<Sim::StopCondition>& conditions) {
    // Goes on after a bad condition, as ReadSettings does, so that each is named in one run.
    bool ok = true;
    for (const std::string& text : args.stopWhen) {
        try {
            conditions.push_back(Sim::StopCondition::Parse(text));
        } catch (const std::invalid_argument& e) {
            Report(std::string("--stop-when: ") + e.what());
            ok = false;
        }
    }
    return ok ? std::nullopt : std::optional<int>(ExitBadInput);
}

// "1:02:03"
std::string Clock(double seconds) {
    // Rounding comes before the split, so that the carry is right: 59.6 becomes 60 and prints as
    // 0:01:00, not as 60 seconds. The hours are not padded and may go past 24.
    const long total = std::lround(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

// Works out how many frames to run, by the first that applies: --frames as given, the hours of
// --soak, --seconds, the --limit of an autoplay run, or 60 seconds. A status other than ExitOk
// means that frames was not set.
int FrameCount(const Arguments& args, int& frames) {
    if (args.frames) {
        frames = *args.frames;
        return ExitOk;
    }
    const double seconds =
        args.soak ? *args.soak * 3600.0 : args.seconds.value_or(args.autoplay ? args.limit : 60.0);
    // Rounds up so that the asked time is covered in full. The small subtraction absorbs the error
    // of the division: a quotient of 3600.0000000001 stays 3600 frames and does not become 3601.
    const double count = std::ceil(seconds / args.dt - 1e-9);
    // Has to come before the cast, since converting a double outside the range of int is
    // undefined. The negated form refuses a NaN as well.
    if (!(count <= static_cast<double>(INT_MAX))) {
        Report("--seconds: that is more than " + std::to_string(INT_MAX) + " frames at --dt " +
               std::to_string(args.dt));
        return ExitBadInput;
    }
    frames = static_cast<int>(std::max(0.0, count));
    return ExitOk;
}

// The store of the data folder, opened for the check only when it holds one: a check never makes
// a store. Null otherwise.
std::unique_ptr<Platform::KeyValueStore> OpenSavedStore(const Arguments& args) {
    if (args.data.empty()) {
        return nullptr;
    }
    const std::filesystem::path file =
        std::filesystem::absolute(args.data) / std::string(Platform::KeyValueStore::FileName);
    if (!std::filesystem::exists(file)) {
        return nullptr;
    }
    return std::make_unique<Platform::KeyValueStore>(file);
}

// Validates the content on an engine of its own, without a Simulation, so no frame is run.
// Problems in the content and a store that cannot be opened both end with the status for bad
// input.
int Check(const Arguments& args) {
    Platform::EngineOptions options;
    options.contentDir = args.content;
    Platform::Engine engine(options);
    Game::RegisterGameComponents();
    Sim::ContentChecker checker;
    // With --data the level tables are held to the levels saved there; without a store there,
    // nothing is saved and every place is at its first level.
    std::unique_ptr<Platform::KeyValueStore> store;
    try {
        store = OpenSavedStore(args);
    } catch (const Platform::StoreError& e) {
        Report(std::string("--data: ") + e.what());
        return ExitBadInput;
    }
    if (store) {
        // The checker is not handed the store; it is installed as the current one for the process
        // instead. Saved levels are switched on in this branch only, so that they are not asked
        // for when no store is there.
        Platform::KeyValueStore::Install(std::move(store));
        checker.UseSavedLevels(true);
    }
    const std::vector<std::string> problems = checker.Run();
    // Called whether or not a store was installed above, and before the result is reported.
    Platform::KeyValueStore::Uninstall();
    if (!problems.empty()) {
        ReportAll(problems);
        return ExitBadInput;
    }
    std::cout << "content OK\n";
    return ExitOk;
}

// --report: the page of what the recorder saw, however the run ended. False when it cannot be written.
bool WriteReport(const Arguments& args, const Sim::RunRecorder& recorder, Sim::RunOutcome::End end,
                 const std::vector<std::string>& problems, const std::string& note = {}) {
    // No --report counts as written, so callers need not ask whether one was wanted.
    if (args.report.empty()) {
        return true;
    }
    try {
        Sim::ReportWriter::Write(recorder.Record(), Sim::RunOutcome{end, problems, note}, args.report);
    } catch (const std::exception& e) {
        // The exception stops here so that it cannot hide how the run itself ended. Callers that
        // already have a failure to return ignore the false; a completed run turns it into exit
        // status 1.
        Report(std::string("--report: ") + e.what());
        return false;
    }
    return true;
}

// "soak: 24 hours of game time, 18 playthroughs; resident memory at hour 1 52.1 MiB, at hour 24
// 52.3 MiB (+0.4 %)"
std::string SoakOutcome(const Sim::Soak& soak, const Sim::Simulation& sim) {
    const auto& samples = soak.Samples();
    char text[200];
    // A run that ends within its first hour has no samples, and front and back must not be called
    // on an empty list.
    if (samples.empty()) {
        std::snprintf(text, sizeof text, "soak: %s of game time, no hour completed",
                      Clock(sim.Time()).c_str());
        return text;
    }
    const double first = static_cast<double>(samples.front().residentBytes) / (1024.0 * 1024.0);
    const double last = static_cast<double>(samples.back().residentBytes) / (1024.0 * 1024.0);
    // The change is measured against the first sample: from 52.1 to 52.3 MiB is 0.2 / 52.1 * 100,
    // printed as +0.4. A first sample of 0 bytes gives 0 instead of a division by zero.
    std::snprintf(text, sizeof text,
                  "soak: %zu hours of game time, %d playthroughs; resident memory at hour 1 %.1f MiB, at "
                  "hour %d %.1f MiB (%+.1f %%)",
                  samples.size(), soak.Playthroughs(), first, samples.back().hour, last,
                  first > 0.0 ? (last - first) / first * 100.0 : 0.0);
    return text;
}

// --replay: the recorded session played back; the outcome's lines go to stderr.
int Replay(const Arguments& args) {
    Sim::Replay::ReplayRunOptions options;
    options.file = args.replay;
    options.content = args.content;
    options.data = args.data;
    options.dump = args.dump;
    const Sim::Replay::ReplayOutcome outcome = Sim::Replay::PlayReplay(options);
    for (const std::string& line : outcome.messages) {
        Report("replay " + args.replay + ": " + line);
    }
    // Only this summary is held back by --quiet; the messages above are printed either way. The
    // status from PlayReplay becomes the exit status unchanged.
    if (outcome.status == 0 && !args.quiet) {
        Report("replay " + args.replay + ": " + std::to_string(outcome.framesPlayed) + " frames, " +
               std::to_string(outcome.checksumsEqual) + " checksums equal");
    }
    return outcome.status;
}

// --record: what the header says of the run besides what it replays.
Sim::Replay::ReplayHeader RecordHeader(const Arguments& args, const Sim::SimOptions& options) {
    Sim::Replay::ReplayHeader header;
    // The hash ties the recording to this content, so that playback can refuse a file made with
    // another. The folder is the one that Parse resolved.
    header.contentHash = Sim::Replay::HashContentFolder(args.content);
    header.seed = options.seed;
    header.frameTime = options.frameTime;
    header.recordedBy = "hotel-sim";
    // Starts as an empty object and takes only the options that were given, so a plain run is
    // described by {}.
    Sim::Json described = Sim::Json::object();
    if (!args.input.empty()) {
        described["input"] = args.input;
    }
    if (args.autoplay) {
        described["autoplay"] = true;
    }
    if (!args.set.empty()) {
        described["set"] = args.set;
    }
    if (args.hotel) {
        described["hotel"] = *args.hotel;
    }
    if (args.cash) {
        // Goes in as the text that was typed, while the hotel above goes in as a number. RunGame
        // has had ReadCash accept the text by then.
        described["cash"] = *args.cash;
    }
    header.options = std::move(described);
    return header;
}

// --log-flushes: one line per counted flush, written straight to stdout so that a line that was
// printed survives the process being killed the moment after.
void PrintFlush(const char* what, const Platform::FlushNote& note) {
    // The longest line is "writing ", 20 characters of number, a space, 16 hex digits and the
    // newline: 46 characters. It must stay below 64, because the loop below trusts length to lie
    // within the buffer.
    char line[64];
    const int length =
        std::snprintf(line, sizeof line, "%s %lld %016llx\n", what, static_cast<long long>(note.sequence),
                      static_cast<unsigned long long>(note.contentHash));
    // write may take only part of the line, so the loop goes on from where it stopped.
    for (int written = 0; written < length;) {
        const ssize_t n = ::write(STDOUT_FILENO, line + written, static_cast<std::size_t>(length - written));
        if (n <= 0) {
            return;
        }
        written += static_cast<int>(n);
    }
}

// The store is not open yet when the options are filled in, so the watchers are attached through
// storeOpened. The first prints before a commit and the second after it: output that ends with
// "writing" and no matching "flush" means that the process died in between.
void LogFlushes(Sim::SimOptions& options) {
    options.store.countFlushes = true;
    options.storeOpened = [](Platform::KeyValueStore& store) {
        store.WatchFlushes([](const Platform::FlushNote& note) { PrintFlush("writing", note); },
                           [](const Platform::FlushNote& note) { PrintFlush("flush", note); });
    };
}

// Turns the arguments into SimOptions, starts the simulation with its observers, runs it until the
// frames are used up or a stop condition holds, then writes the results and saves. Arguments are
// read before the Simulation is made, so a bad one ends the program before the game boots.
int RunGame(const Arguments& args) {
    Sim::SimOptions options;
    if (args.logFlushes) {
        LogFlushes(options);
    }
    options.contentDir = args.content;
    options.dataDir = args.data;
    options.keepData = args.keepData;
    options.hotel = args.hotel;
    if (const std::optional<int> status = ReadCash(args, options.cash)) {
        return *status;
    }
    if (const std::optional<int> status = ReadSettings(args, options.settings)) {
        return *status;
    }
    options.seed = args.seed;
    options.frameTime = args.dt;
    if (const int status = FrameCount(args, options.frames); status != ExitOk) {
        return status;
    }
    if (!args.input.empty()) {
        try {
            options.input = Sim::InputScript::Read(args.input);
        } catch (const Sim::ScriptError& e) {
            ReportAll(e.Problems());
            return ExitBadInput;
        }
    }
    // Comes after the script is read, since it appends to that script; reading the script later
    // would replace the added steps.
    if (const std::optional<int> status = AddDumpSteps(args, options.input)) {
        return *status;
    }
    // Covers the script's steps and the added ones together, which is why it waits for both.
    if (options.input && !DumpFoldersExist(args.input, *options.input)) {
        return ExitBadInput;
    }
    std::vector<Sim::StopCondition> conditions;
    if (const std::optional<int> status = ReadStopConditions(args, conditions)) {
        return *status;
    }

    // The options are not moved in, because RecordHeader still reads the seed and the frame time
    // from them.
    Sim::Simulation sim(options);
    // Made even without --report, so that WriteReport has a record to refer to, but it watches the
    // run only when a report is wanted.
    Sim::RunRecorder recorder;
    if (!args.report.empty()) {
        sim.AddObserver(recorder);
    }
    std::optional<Sim::ProgressBar> progress;
    if (!args.quiet) {
        // The bar is told whether stderr is a terminal, since it may as well be a file or a pipe.
        progress.emplace(std::cerr, isatty(STDERR_FILENO) != 0);
        sim.AddObserver(*progress);
    }
    // The recorder takes the store once the save is prepared, before the start scene loads.
    Sim::Replay::Recorder* replayRecorder = nullptr;
    if (!args.record.empty()) {
        Sim::Replay::ReplayHeader header = RecordHeader(args, options);
        // Called during Start, which is when replayRecorder gets its value; it stays null without
        // --record, and the later steps test for that. The header is copied into the callback
        // because the local one is gone by then.
        sim.BeforeStartScene([&sim, &replayRecorder, &args, header] {
            replayRecorder = &sim.Engine().System<Sim::Replay::Recorder>();
            replayRecorder->Begin(args.record, header);
        });
    }
    try {
        sim.Start();
    } catch (const Platform::ContentError& e) {
        ReportAll(e.Problems());
        // The result is ignored: the run has failed already and its status stays that of bad
        // content.
        WriteReport(args, recorder, Sim::RunOutcome::End::ContentFailed, e.Problems());
        return ExitBadInput;
    } catch (const Platform::DataFolderError& e) {
        // A data folder or store that cannot be used is the user's input, hence status 2. Other
        // exceptions go on to main and end as unexpected errors.
        Report(std::string("--data: ") + e.what());
        return ExitBadInput;
    } catch (const Platform::StoreError& e) {
        Report(std::string("--data: ") + e.what());
        return ExitBadInput;
    }
    if (replayRecorder != nullptr) {
        replayRecorder->Started();
    }
    // Only a temporary folder has to be named, since the user has no other way to learn its path.
    if (sim.DataIsTemporary() && args.keepData) {
        Report("data folder " + sim.DataDir().string());
    }
    Sim::Autoplay::Bot* bot = nullptr;
    // True when the bot itself decides the end of the run. The frame count still bounds it, as
    // FrameCount has taken it from --limit.
    const bool playThrough = args.autoplay && !args.frames && !args.seconds && !args.soak;
    std::optional<Sim::Soak> soak;
    if (args.autoplay) {
        bot = &sim.Engine().System<Sim::Autoplay::Bot>();
        // A null stream leaves the bot without a log.
        bot->SetLog(args.autoplayLog ? &std::cerr : nullptr);
        if (args.soak) {
            soak.emplace(*bot, *args.soak, &std::cerr);
            sim.AddObserver(*soak);
        }
    }
    std::optional<Sim::StopWatch> watch;
    if (!conditions.empty()) {
        watch.emplace(std::move(conditions));
    }
    if (playThrough || watch || soak) {
        // One callback holds all reasons to stop early, so it is set only when there is at least
        // one. It refers to watch instead of copying it, because Fired is asked of the same object
        // after the run.
        sim.StopWhen([&sim, &watch, bot, playThrough, soaking = soak.has_value()] {
            // Conditions come first, so one that holds at the frame where the bot finishes is the
            // one reported.
            if (watch && sim.Probe() != nullptr && watch->Check(*sim.Probe(), sim.Time())) {
                return true;
            }
            // bot is null without --autoplay, but it is not touched then: playThrough asks for
            // autoplay itself, and --soak needs it on the command line. A soak stops only when the
            // bot is stuck, as finishing the hotels starts it over.
            return (playThrough && bot->Finished()) || ((playThrough || soaking) && bot->Stuck());
        });
    }
    bool ran = false;
    try {
        ran = sim.Run(nullptr);
    } catch (const std::exception& e) {
        // The report keeps what was recorded up to the exception, which then goes on to main for
        // its message and exit status.
        WriteReport(args, recorder, Sim::RunOutcome::End::Stopped, {e.what()});
        throw;
    }
    if (!ran) {
        WriteReport(args, recorder, Sim::RunOutcome::End::ContentFailed, sim.Problems());
        // Each problem is in the log already, as the engine reported it.
        Report("the content failed at frame " + std::to_string(sim.Frame()) + "; the run stops");
        return ExitBadInput;
    }
    int status = ExitOk;
    // The same sentence serves as the report's note and as the line on stderr at the end; empty
    // means that there is nothing to say.
    std::string outcome;
    if (soak) {
        // Written for a stuck bot as well, so the samples taken up to then are kept.
        if (!args.soakReport.empty()) {
            soak->WriteJson(args.soakReport);
        }
        outcome = SoakOutcome(*soak, sim);
        if (bot->Stuck()) {
            outcome += ": stuck at " + Clock(sim.Time()) + " of game time: " + bot->WhereStuck();
            status = ExitUnexpected;
        }
    }
    // A condition that fired replaces the soak's line. It also takes the place of the
    // playthrough's verdict, so an autoplay run ended by --stop-when returns 0 although the hotels
    // are not finished.
    if (const Sim::StopCondition* fired = watch ? watch->Fired() : nullptr) {
        outcome = "stopped at frame " + std::to_string(sim.Frame()) + " (" + Clock(sim.Time()) +
                  " of game time): " + fired->Text();
    } else if (playThrough) {
        if (bot->Finished()) {
            outcome = "autoplay: finished every hotel at " + Clock(sim.Time()) + " of game time";
        } else {
            // "Not finished" means that the frames from --limit ran out while the bot was still
            // getting on. Both cases end with status 1.
            outcome = "autoplay: " + std::string(bot->Stuck() ? "stuck" : "not finished") + " at " +
                      Clock(sim.Time()) + " of game time: " + bot->WhereStuck();
            status = ExitUnexpected;
        }
    }
    if (!WriteReport(args, recorder, Sim::RunOutcome::End::Complete, {}, outcome)) {
        return ExitUnexpected;
    }
    if (!args.dump.empty()) {
        // Written before Quit, so the dump shows the last frame and not what the game changes on
        // its way out.
        Sim::DumpWriter::Write(sim.Dump(), args.dump);
    }
    if (replayRecorder != nullptr) {
        // Also comes before Quit, which closes the recording at the last frame played.
        replayRecorder->Finish();
    }
    if (!outcome.empty()) {
        Report(outcome);
    }
    // The run's end is the app's: what the game saves when it hears so is flushed below.
    sim.Quit();
    // A failed save takes precedence over the status worked out above, even when the run itself
    // went well.
    if (const std::optional<std::string> warning = sim.FinishSaving()) {
        Report("warning: " + *warning);
        return ExitUnexpected;
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    try {
        // Has to come first, or lines logged before it would go to the default logger, which
        // writes to stdout.
        RouteLogToStderr();
        Arguments args;
        if (const std::optional<int> status = Parse(argc, argv, args)) {
            return *status;
        }
        // --check wins over the options that run or replay something; they are parsed but not
        // acted on.
        if (args.check) {
            return Check(args);
        }
        return args.replay.empty() ? RunGame(args) : Replay(args);
    } catch (const std::exception& e) {
        Report(std::string("unexpected error: ") + e.what());
        return ExitUnexpected;
    } catch (...) {
        // Catches what does not derive from std::exception, so that the program still ends with a
        // message and a status of its own.
        Report("unexpected error");
        return ExitUnexpected;
    }
}
