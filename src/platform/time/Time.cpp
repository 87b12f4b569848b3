/*
 * Holds the time values and loop settings in one process-wide state. BeginFrame derives the frame
 * values from the delta it is given, and the getters return them unchanged until the next frame.
 * SystemTickCount instead reads the current clock on each call, so it can move within a frame. The
 * state has no lock, so its users must share one thread.
 */
#include "platform/time/Time.h"

#include <chrono>
#include <cmath>

namespace Platform {

namespace {

double SteadySeconds() {
    using namespace std::chrono;
    // The steady clock never goes backwards, even when the system time is changed.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct TimeState {
    std::shared_ptr<Clock> clock;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float sinceStart = 0.0f;
    float timeScale = 1.0f;
    int frameCount = 0;
    int targetFrameRate = -1;
    int vSyncCount = 1;
    bool runInBackground = false;
};

TimeState& State() {
    static TimeState state;
    return state;
}

// Built on first use, so its origin is the moment something first needs it.
const Clock& WallClock() {
    static RealClock clock;
    return clock;
}

} // namespace

RealClock::RealClock() : _origin(SteadySeconds()) {}

double RealClock::Now() const {
    return SteadySeconds() - _origin;
}

float Time::DeltaTime() {
    return State().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::SinceStart() {
    return State().sinceStart;
}
float Time::TimeScale() {
    return State().timeScale;
}
// Takes effect with the next BeginFrame; the current frame's DeltaTime is already computed.
void Time::SetTimeScale(float scale) {
    State().timeScale = scale < 0.0f ? 0.0f : scale;
}
int Time::FrameCount() {
    return State().frameCount;
}

std::int32_t Time::SystemTickCount() {
    // Milliseconds of the clock, wrapped into a signed 32-bit counter.
    const double ms = std::floor(CurrentClock().Now() * 1000.0);
    const auto wide = static_cast<std::int64_t>(ms);
    // Going through unsigned keeps the low 32 bits: 2147483648 ms, about 24.9 days, reads as
    // -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

void Time::UseClock(std::shared_ptr<Clock> clock) {
    State().clock = std::move(clock);
}

const Clock& Time::CurrentClock() {
    const TimeState& state = State();
    return state.clock ? *state.clock : WallClock();
}

void Time::BeginFrame(double unscaledDelta) {
    TimeState& state = State();
    state.unscaledDeltaTime = static_cast<float>(unscaledDelta);
    // With a delta of 0.02 and a scale of 0.5 the frame counts 0.01 seconds; at scale 0 SinceStart
    // stands still while the frame count goes on.
    state.deltaTime = state.unscaledDeltaTime * state.timeScale;
    state.sinceStart += state.deltaTime;
    ++state.frameCount;
}

void Time::Reset() {
    TimeState& state = State();
    // The installed clock is taken out first and put back, because assigning a fresh state would
    // drop it; the scale and loop settings do return to their defaults.
    std::shared_ptr<Clock> clock = std::move(state.clock);
    state = TimeState{};
    state.clock = std::move(clock);
}

int Time::TargetFrameRate() {
    return State().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    State().targetFrameRate = fps;
}
int Time::VSyncCount() {
    return State().vSyncCount;
}
void Time::SetVSyncCount(int count) {
    State().vSyncCount = count;
}
bool Time::RunInBackground() {
    return State().runInBackground;
}
void Time::SetRunInBackground(bool run) {
    State().runInBackground = run;
}

} // namespace Platform
