#pragma once

#include "core/listeners/OneListener.h"

#include <cstdint>

namespace Core {

// The game's one tick source. The start-up component drives it from the engine's loop; game
// code receives time only through its listener lists.
//
// Its clock is the system tick count divided by 500, so one unit of every time value here is
// half a second of wall-clock time, and ONE_SECOND_TICK fires each time the clock crosses a
// whole unit: about twice per real second, following the absolute tick count, and ignoring the
// time scale.
class Timer {
public:
    Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

private:
    OneListener<> _tickListener;
    OneListener<> _postTickListener;
    OneListener<> _fixedTickListener;
    OneListener<> _oneSecondTickListener;

public:
    const ListenerEvent<> TICK{_tickListener};
    const ListenerEvent<> POST_TICK{_postTickListener};
    const ListenerEvent<> FIXED_TICK{_fixedTickListener};
    const ListenerEvent<> ONE_SECOND_TICK{_oneSecondTickListener};

    // Scaled time accumulated since construction, in clock units.
    float Time() const { return _time; }
    // Scaled length of the last frame, in clock units.
    float DeltaTime() const { return _deltaTime; }
    float TimeScale() const { return _scaleTime; }
    // Negative (and NaN) scales are clamped to 0.
    void SetTimeScale(float scale);
    // Unscaled time accumulated since construction, in clock units.
    float UnscaladeTime() const { return _unscaledTime; }

    // The frame update: advances the clock, then raises TICK and, when a whole unit was
    // crossed, ONE_SECOND_TICK.
    void Update();
    // After all frame work: raises POST_TICK.
    void LateUpdate();
    // Every physics step: raises FIXED_TICK.
    void FixedUpdate();

private:
    // The tick count with its 32-bit wrap undone, in milliseconds.
    std::int64_t _lastTicks;
    std::int32_t _lastRawTicks;
    float _unscaledTime = 0.0f;
    float _deltaTime = 0.0f;
    float _scaleTime = 1.0f;
    float _time = 0.0f;
};

} // namespace Core
