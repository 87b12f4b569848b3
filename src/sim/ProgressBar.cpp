/*
 * Prints how a run is going, from the simulation's clock and frame count and whatever its probe
 * can tell. AfterFrame is the driver and has two separate paths: a terminal gets Draw, limited by
 * wall time, while other streams get a line when the simulated minute advances. Both paths measure
 * speed against the _lastDraw and _lastDrawFrame pair, so the two fields must change together.
 * AtEnd redraws once more with the average of the whole run and ends the line.
 */
#include "sim/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace Sim {

namespace {

constexpr std::chrono::milliseconds RedrawEvery{100};

// The small addend absorbs rounding in the time: 59.99999999 s still counts as minute 1, not 0.
int MinuteOf(double seconds) {
    return static_cast<int>(std::floor(seconds / 60.0 + 1e-9));
}

// 75.25 s as "1:15.2".
std::string ClockText(double seconds) {
    const int minutes = MinuteOf(seconds);
    char text[32];
    // MinuteOf may round up, which leaves a remainder just under zero; without the clamp it could
    // print as "-0.0".
    std::snprintf(text, sizeof text, "%d:%04.1f", minutes, std::max(0.0, seconds - minutes * 60.0));
    return text;
}

} // namespace

ProgressBar::ProgressBar(std::ostream& out, bool terminal, Clock clock)
    : _out(out), _terminal(terminal), _clock(std::move(clock)) {}

std::chrono::steady_clock::time_point ProgressBar::Now() const {
    return _clock ? _clock() : std::chrono::steady_clock::now();
}

std::string ProgressBar::Line(const Simulation& sim, double framesPerSecond) {
    std::string line = Standing(sim);
    const GameProbe* probe = sim.Probe();
    // The cash is left out, rather than shown as 0, when there is no probe, no model or no integer
    // under "Cash".
    if (const std::optional<Json> model = probe != nullptr ? probe->Model() : std::nullopt;
        model && model->is_object() && model->contains("Cash") && (*model)["Cash"].is_number_integer()) {
        line += "cash " + std::to_string((*model)["Cash"].get<long long>()) + "  ";
    }
    line += "time " + ClockText(sim.Time());
    char fps[32];
    std::snprintf(fps, sizeof fps, "  %.0f fps", framesPerSecond);
    return line + fps;
}

// Builds the line from the parts the probe can give; each known part ends in two spaces, so
// callers append the next one directly and an empty result needs no special case.
std::string ProgressBar::Standing(const Simulation& sim) {
    std::string line;
    const GameProbe* probe = sim.Probe();
    const std::optional<Json> model = probe != nullptr ? probe->Model() : std::nullopt;
    const std::optional<Json> hotel = probe != nullptr ? probe->Hotel() : std::nullopt;
    if (model && model->is_object() && model->contains("Hotel") && (*model)["Hotel"].is_number_integer()) {
        line += "hotel " + std::to_string((*model)["Hotel"].get<long long>()) + "  ";
    }
    if (hotel && hotel->is_object()) {
        const Json& h = *hotel;
        if (h.contains("level") && h.contains("maxLevels")) {
            line += "level " + h["level"].dump() + "/" + h["maxLevels"].dump() + "  ";
        }
        if (h.contains("progress") && h.contains("maxProgress")) {
            line += "progress " + h["progress"].dump() + "/" + h["maxProgress"].dump() + "  ";
        }
    }
    return line;
}

void ProgressBar::Draw(const Simulation& sim, std::chrono::steady_clock::time_point now, bool whole) {
    // Since the last redraw, or over the whole run for the last line.
    const auto since = whole ? _start : _lastDraw;
    const int frames = sim.Frame() - (whole ? _startFrame : _lastDrawFrame);
    const double wall = std::chrono::duration<double>(now - since).count();
    // With no wall time elapsed the previous rate stays, which avoids a division by zero. 30
    // frames in 0.1 s give 300 fps.
    if (wall > 0.0) {
        _fps = frames / wall;
    }
    _lastDraw = now;
    _lastDrawFrame = sim.Frame();
    // Carriage return and erase the line, then the line without a newline.
    _out << "\r\x1b[2K"
         << "hotel-sim: " << Line(sim, _fps) << std::flush;
    _drawn = true;
}

void ProgressBar::AfterFrame(const Simulation& sim) {
    if (!_terminal) {
        // The first call only sets the baseline, so the first frame and the start-up before it do
        // not count in the rate.
        if (!_started) {
            _started = true;
            _lastDraw = Now();
            _lastDrawFrame = sim.Frame();
        }
        const int minute = MinuteOf(sim.Time());
        // A frame that crosses several minutes at once gives one line, and nothing is printed
        // before minute 1.
        if (minute > _minute) {
            // The simulation's line, then the hotel's standing and the frames per second of wall
            // time since the last line.
            const auto now = Now();
            const double wall = std::chrono::duration<double>(now - _lastDraw).count();
            const double fps = wall > 0.0 ? (sim.Frame() - _lastDrawFrame) / wall : 0.0;
            _lastDraw = now;
            _lastDrawFrame = sim.Frame();
            _minute = minute;
            std::string standing = Standing(sim);
            char rate[32];
            std::snprintf(rate, sizeof rate, "%.0f fps", fps);
            _out << "hotel-sim: " << sim.ProgressLine() << "  " << standing << rate << std::endl;
        }
        return;
    }
    const auto now = Now();
    if (!_started) {
        _started = true;
        _start = now;
        _startFrame = sim.Frame();
        _lastDraw = now;
        _lastDrawFrame = sim.Frame();
        return;
    }
    if (now - _lastDraw >= RedrawEvery) {
        Draw(sim, now, false);
    }
}

void ProgressBar::AtEnd(const Simulation& sim) {
    if (!_terminal) {
        return;
    }
    if (_started) {
        Draw(sim, Now(), true);
    }
    // Ends the line drawn in place, so that later output starts on its own line.
    if (_drawn) {
        _out << '\n' << std::flush;
    }
}

} // namespace Sim
