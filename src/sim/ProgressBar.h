#pragma once

#include "sim/Simulation.h"

#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>

namespace Sim {

// The run's progress on a stream (stderr). On a terminal: one line redrawn in place, at most
// ten times a second of wall time, with the hotel, its level and progress, the cash, the
// simulated time and the frames stepped per second of wall time; a newline at the end. Elsewhere:
// the simulation's progress line at every simulated minute, one a line.
// Wall time is read here only; the run itself never sees it.
class ProgressBar final : public RunObserver {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // `clock` gives the wall time; the steady clock when empty.
    ProgressBar(std::ostream& out, bool terminal, Clock clock = {});

    void AfterFrame(const Simulation& sim) override;
    void AtEnd(const Simulation& sim) override;

    // "hotel 1  level 2  progress 3/25  cash 1234  time 1:02.5  1234 fps"
    static std::string Line(const Simulation& sim, double framesPerSecond);
    // "hotel 1  level 2/5  progress 7/25  ": what of the hotel is known.
    static std::string Standing(const Simulation& sim);

private:
    std::chrono::steady_clock::time_point Now() const;
    void Draw(const Simulation& sim, std::chrono::steady_clock::time_point now, bool whole);

    std::ostream& _out;
    bool _terminal;
    Clock _clock;
    bool _started = false;
    bool _drawn = false;
    std::chrono::steady_clock::time_point _start;
    int _startFrame = 0;
    std::chrono::steady_clock::time_point _lastDraw;
    int _lastDrawFrame = 0;
    double _fps = 0.0;
    int _minute = 0;
};

} // namespace Sim
