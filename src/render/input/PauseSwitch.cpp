/*
 * Drives the time scale and the bridge's enabled flag together from one boolean.
 */
#include "render/input/PauseSwitch.h"

#include "platform/time/Time.h"
#include "render/input/PointerBridge.h"

namespace Render {

void PauseSwitch::Toggle() {
    if (!_paused) {
        // Read before the scale becomes 0, or resuming would restore 0.
        _savedScale = Platform::Time::TimeScale();
        Platform::Time::SetTimeScale(0.0f);
        _input.SetEnabled(false);
        _paused = true;
    } else {
        Platform::Time::SetTimeScale(_savedScale);
        _input.SetEnabled(true);
        _paused = false;
    }
}

} // namespace Render
