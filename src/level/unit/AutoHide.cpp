/*
 * Adds up frame time while shown; reaching the limit deactivates the object, and OnEnable restarts
 * the count.
 */
#include "level/unit/AutoHide.h"

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace Game::Level {

void AutoHide::Update() {
    _shown += Platform::Time::DeltaTime();
    if (_shown >= Seconds) {
        gameObject().SetActive(false);
    }
}

} // namespace Game::Level
