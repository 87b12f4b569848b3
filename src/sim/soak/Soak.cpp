/*
 * Drives a long autoplay run and records how its memory and pace develop. AfterFrame is the only
 * driver: on each frame it first starts a new playthrough if the bot has finished, then takes a
 * sample if the next simulated hour has been reached. Finishes and samples use the same two memory
 * readers and share the playthrough counter, so the two series can be compared. WriteJson puts
 * both into one document.
 */
#include "sim/soak/Soak.h"

#include "platform/scene/SceneManager.h"
#include "platform/storage/KeyValueStore.h"
#include "sim/autoplay/Autoplay.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <ostream>
#include <stdexcept>

#include <unistd.h>

namespace Sim {

// A negative hour count is treated as zero, because cast to an unsigned size it would ask for an
// enormous reservation. Reserving here also keeps the soak's own sample list from growing the heap
// it measures.
Soak::Soak(Autoplay::Bot& bot, int hours, std::ostream* log) : _bot(bot), _hours(hours), _log(log) {
    _samples.reserve(static_cast<std::size_t>(hours > 0 ? hours : 0));
    _finishes.reserve(static_cast<std::size_t>(hours > 0 ? hours : 0));
}

std::int64_t Soak::ResidentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return 0;
    }
    long long size = 0;
    long long resident = 0;
    // The second number in statm is the resident size in pages, hence the multiplication: 25600
    // pages of 4096 bytes are 100 MiB.
    const int read = std::fscanf(statm, "%lld %lld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

std::int64_t Soak::HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    // Large blocks are mapped outside the arenas and counted only in hblkhd, so both figures are
    // needed.
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

void Soak::AfterFrame(const Simulation& sim) {
    if (!_clockStarted) {
        _clockStarted = true;
        _hourStarted = std::chrono::steady_clock::now();
        // One less than the current frame, so that the frame that has just run counts towards the
        // first hour.
        _hourStartFrame = sim.Frame() - 1;
    }
    if (_bot.Finished()) {
        StartOver(sim);
    }
    // The number of samples doubles as the hour counter: with two taken, the next is hour 3, due
    // at 10800 s. The small tolerance keeps rounding in the summed clock from delaying a sample by
    // a frame.
    const int hour = static_cast<int>(_samples.size()) + 1;
    if (sim.Time() + 1e-9 < hour * 3600.0) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    Sample sample;
    sample.hour = hour;
    sample.residentBytes = ResidentBytes();
    sample.heapBytes = HeapBytes();
    sample.wallSeconds = std::chrono::duration<double>(now - _hourStarted).count();
    sample.frames = sim.Frame() - _hourStartFrame;
    sample.loop = _loop;
    _samples.push_back(sample);
    // The next hour starts from the same reading that closed this one, so no wall time falls
    // between hours; the cost of measuring and logging goes to the next hour.
    _hourStarted = now;
    _hourStartFrame = sim.Frame();
    if (_log != nullptr) {
        char line[160];
        std::snprintf(
            line, sizeof line,
            "soak: hour %d  resident %.1f MiB  heap %.2f MiB  wall %.2f s  frames %d  playthrough %d\n",
            sample.hour, static_cast<double>(sample.residentBytes) / (1024.0 * 1024.0),
            static_cast<double>(sample.heapBytes) / (1024.0 * 1024.0), sample.wallSeconds, sample.frames,
            sample.loop);
        *_log << line << std::flush;
    }
}

// As the developer screen's reset does: every saved key goes, and the start scene boots a fresh
// game. Here, between frames, no component is in a callback.
void Soak::StartOver(const Simulation& sim) {
    // Must come before the reset and before the counter moves on, so the finish describes the
    // playthrough that just ended.
    _finishes.push_back({_loop, sim.Time(), ResidentBytes(), HeapBytes()});
    Platform::KeyValueStore& store = Platform::KeyValueStore::Current();
    store.DeleteAll();
    store.Flush();
    Platform::SceneManager::LoadSceneAsync(0, Platform::LoadSceneMode::Single);
    _bot.StartOver();
    ++_loop;
}

void Soak::WriteJson(const std::filesystem::path& file) const {
    nlohmann::json samples = nlohmann::json::array();
    for (const Sample& sample : _samples) {
        samples.push_back({{"hour", sample.hour},
                           {"residentBytes", sample.residentBytes},
                           {"heapBytes", sample.heapBytes},
                           {"wallSeconds", sample.wallSeconds},
                           {"frames", sample.frames},
                           {"loop", sample.loop}});
    }
    nlohmann::json finishes = nlohmann::json::array();
    for (const Finish& finish : _finishes) {
        finishes.push_back({{"loop", finish.loop},
                            {"time", finish.time},
                            {"residentBytes", finish.residentBytes},
                            {"heapBytes", finish.heapBytes}});
    }
    const nlohmann::json document = {
        {"hours", _hours}, {"playthroughs", _loop}, {"samples", samples}, {"finishes", finishes}};
    std::ofstream out(file);
    out << document.dump(1) << '\n';
    // A failed open also leaves the stream in a failed state, so this one check covers it.
    if (!out) {
        throw std::runtime_error("cannot write the soak samples to " + file.string());
    }
}

} // namespace Sim
