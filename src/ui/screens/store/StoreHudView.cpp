/*
 * Names the store's close button and its packs component to a field visitor.
 */
#include "ui/screens/store/StoreHudView.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "ui/screens/store/StorePacks.h"

namespace Game::UI {

void StoreHudView::Fields(Platform::FieldVisitor& f) {
    f("_closeButton", _closeButton);
    f("_storePacks", _storePacks);
}

} // namespace Game::UI
