#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

namespace Platform {

// Where time comes from: the wall clock for the window, a virtual clock for headless runs.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary origin.
    virtual double Now() const = 0;
};

class RealClock final : public Clock {
public:
    RealClock();
    double Now() const override;

private:
    double _origin;
};

// Advances only when told to, so headless runs are deterministic and as fast as the CPU allows.
// It counts whole microseconds, so summing many frames never drifts below a millisecond mark.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double start = 0.0) : _micros(std::llround(start * 1e6)) {}
    double Now() const override { return static_cast<double>(_micros) * 1e-6; }
    void Advance(double seconds) { _micros += std::llround(seconds * 1e6); }

private:
    long long _micros;
};

// The engine's time values as the game reads them. The frame loop writes them; everything
// else only reads. With no clock installed, the wall clock is used.
class Time {
public:
    static constexpr float FixedDeltaTime = 0.02f;

    // Scaled length of the current frame in seconds.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Scaled seconds since the loop started.
    static float SinceStart();
    static float TimeScale();
    // Negative scales read as 0.
    static void SetTimeScale(float scale);
    static int FrameCount();

    // The system's millisecond tick count: signed 32 bit, wrapping like a device counter.
    static std::int32_t SystemTickCount();

    // Installs the clock the tick count and the frame loop read. Null restores the wall clock.
    static void UseClock(std::shared_ptr<Clock> clock);
    static const Clock& CurrentClock();

    // Called by the frame loop at the start of each frame with the clock's reading.
    static void BeginFrame(double unscaledDelta);
    // Restores every value to its start (for a new engine instance).
    static void Reset();

    // Loop settings the game writes at start; the window program honours them.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int VSyncCount();
    static void SetVSyncCount(int count);
    static bool RunInBackground();
    static void SetRunInBackground(bool run);
};

} // namespace Platform
