/*
 * Exposes the two mesh sets and the cleaning effect to scene data, and switches the display
 * between the sets.
 */
#include "level/item/ItemReusableView.h"

#include "level/area/ConstructionItemView.h"
#include "platform/fx/ParticleSystem.h"

namespace Game::Level {

void ItemReusableView::Fields(Platform::FieldVisitor& f) {
    ItemFillBarView::Fields(f);
    f("_available", _available);
    f("_used", _used);
    f("_cleanedEffectParticle", _cleanedEffectParticle);
}

void ItemReusableView::SetVisual(bool isAvailable, int visualIndex) const {
    ConstructionItemView* shown = isAvailable ? _available : _used;
    ConstructionItemView* hidden = isAvailable ? _used : _available;
    // Either set may be unset in the scene; the other one is still switched, so a spot can have
    // just one.
    if (shown != nullptr) {
        shown->MeshesVisibilityIndex(visualIndex);
    }
    if (hidden != nullptr) {
        hidden->HideAllMeshes();
    }
}

} // namespace Game::Level
