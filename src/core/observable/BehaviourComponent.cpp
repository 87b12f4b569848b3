#include "core/observable/BehaviourComponent.h"

namespace Core {

// The flag is set after the hook, so later calls skip it.
void BehaviourComponent::OnDestroy() {
    if (!_released) {
        OnReleaseResources();
    }
    _released = true;
}

} // namespace Core
