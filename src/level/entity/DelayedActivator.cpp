/*
 * Counts the delay down frame by frame, switches the target on and then disables itself, so it
 * acts once.
 */
#include "level/entity/DelayedActivator.h"

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace Game::Level {

void DelayedActivator::Update() {
    // A delay of zero or less skips the countdown.
    if (_remaining > 0.0f) {
        _remaining -= Platform::Time::DeltaTime();
        if (_remaining > 0.0f) {
            return;
        }
    }
    if (_target != nullptr) {
        _target->SetActive(true);
    }
    SetEnabled(false);
}

} // namespace Game::Level
