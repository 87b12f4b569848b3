/*
 * Shows or hides a view through its own object's active flag, keeping no state.
 */
#include "ui/hud/BaseHud.h"

#include "platform/scene/GameObject.h"

namespace Game::UI::Hud {

bool BaseHud::IsActive() const {
    return gameObject().ActiveSelf();
}

void BaseHud::SetIsActive(bool value) {
    gameObject().SetActive(value);
}

} // namespace Game::UI::Hud
