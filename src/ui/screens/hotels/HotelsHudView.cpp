/*
 * Lists the hotel choice screen's references for a field visitor, each under the name by which the
 * visitor knows it.
 */
#include "ui/screens/hotels/HotelsHudView.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"

namespace Game::UI {

void HotelsHudView::Fields(Platform::FieldVisitor& f) {
    f("_closeButton", _closeButton);
    f("_container", _container);
    f("_slotTemplate", _slotTemplate);
}

} // namespace Game::UI
