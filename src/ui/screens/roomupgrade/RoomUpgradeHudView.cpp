/*
 * Names the slot template, level text and slot container to a field visitor, and passes the
 * application's quit on to the listeners of ON_APP_QUIT.
 */
#include "ui/screens/roomupgrade/RoomUpgradeHudView.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"

namespace Game::UI {

void RoomUpgradeHudView::Fields(Platform::FieldVisitor& f) {
    f("_slotTemplate", _slotTemplate);
    f("_lvlText", _lvlText);
    f("_container", _container);
}

void RoomUpgradeHudView::OnApplicationQuit() {
    ON_APP_QUIT.Invoke();
}

} // namespace Game::UI
