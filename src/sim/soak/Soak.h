#pragma once

#include "sim/Simulation.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <vector>

namespace Sim::Autoplay {
class Bot;
}

namespace Sim {

// A long autoplay run that loops the hotels: once the bot has finished the last hotel, the save
// starts over (every key deleted, the start scene loaded again, the bot playing anew), so the same
// process plays the hotels again and again. Every simulated hour it samples the process's resident
// memory (/proc/self/statm) and the wall time that hour took.
class Soak final : public RunObserver {
public:
    struct Sample {
        int hour = 0;
        std::int64_t residentBytes = 0;
        std::int64_t heapBytes = 0; // in use by the allocator
        double wallSeconds = 0.0;   // of this hour alone
        int frames = 0;             // frames of this hour
        int loop = 0;               // the playthrough in progress (1 the first)
    };

    // `log`: a line per sample (null: silent).
    Soak(Autoplay::Bot& bot, int hours, std::ostream* log);

    void AfterFrame(const Simulation& sim) override;

    const std::vector<Sample>& Samples() const { return _samples; }
    // The same two measures at the end of each playthrough, just before the save starts over: the
    // same moment of the game each time, so a leak shows there whatever the hour falls on.
    struct Finish {
        int loop = 0;
        double time = 0.0; // seconds of game time
        std::int64_t residentBytes = 0;
        std::int64_t heapBytes = 0;
    };
    const std::vector<Finish>& Finishes() const { return _finishes; }
    int Playthroughs() const { return _loop; }
    // {"hours": N, "playthroughs": L, "samples": [{hour, residentBytes, wallSeconds, frames, loop}]}
    void WriteJson(const std::filesystem::path& file) const;

    // The resident memory of this process in bytes; 0 when it cannot be read.
    static std::int64_t ResidentBytes();
    // The bytes the allocator has handed out and not been given back (mallinfo2).
    static std::int64_t HeapBytes();

private:
    void StartOver(const Simulation& sim);

    Autoplay::Bot& _bot;
    int _hours;
    std::ostream* _log;
    std::vector<Sample> _samples;
    std::vector<Finish> _finishes;
    std::chrono::steady_clock::time_point _hourStarted;
    int _hourStartFrame = 0;
    int _loop = 1;
    bool _clockStarted = false;
};

} // namespace Sim
