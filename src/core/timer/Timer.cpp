#include "core/timer/Timer.h"

#include "platform/time/Time.h"

namespace Core {

namespace {

constexpr std::int64_t TicksPerUnit = 500;
constexpr float TicksPerUnitF = 500.0f;

// Whole clock units, rounding toward minus infinity (the tick count may be negative).
std::int64_t WholeUnits(std::int64_t ticks) {
    const std::int64_t q = ticks / TicksPerUnit;
    return (ticks % TicksPerUnit != 0 && ticks < 0) ? q - 1 : q;
}

} // namespace

Timer::Timer()
    : _lastTicks(Platform::Time::SystemTickCount()), _lastRawTicks(static_cast<std::int32_t>(_lastTicks)) {}

void Timer::SetTimeScale(float scale) {
    _scaleTime = scale >= 0.0f ? scale : 0.0f;
}

void Timer::Update() {
    // Differences are taken on the integer count, so they stay exact however long the device has
    // been up and do not turn negative when the 32-bit count wraps.
    const std::int32_t raw = Platform::Time::SystemTickCount();
    const auto elapsed = static_cast<std::int32_t>(static_cast<std::uint32_t>(raw) -
                                                   static_cast<std::uint32_t>(_lastRawTicks));
    const std::int64_t oldTicks = _lastTicks;
    _lastRawTicks = raw;
    _lastTicks = oldTicks + elapsed;

    const float d = static_cast<float>(elapsed) / TicksPerUnitF;
    _unscaledTime += d;
    _deltaTime = d * _scaleTime;
    _time += _deltaTime;

    _tickListener.Invoke();
    if (WholeUnits(_lastTicks) > WholeUnits(oldTicks)) {
        _oneSecondTickListener.Invoke();
    }
}

void Timer::LateUpdate() {
    _postTickListener.Invoke();
}

void Timer::FixedUpdate() {
    _fixedTickListener.Invoke();
}

} // namespace Core
