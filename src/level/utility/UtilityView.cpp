/*
 * Reads the supply room's scene references and switches the look of its building-site walls, which
 * both wall methods reach through a list gathered at Awake.
 */
#include "level/utility/UtilityView.h"

#include "level/area/ViewCollection.h"

namespace Game::Level {

void UtilityView::Fields(Platform::FieldVisitor& f) {
    EntityView::Fields(f);
    f("_sign", _sign);
    f("_items", _items);
    f("_config", _config);
    f("_meshesHolder", _meshesHolder);
    f("_outsideWalls", _outsideWalls);
    f("_wallsHiddenStateHolder", _wallsHiddenStateHolder);
}

void UtilityView::Awake() {
    // Gathered once: before this runs the list is empty and both wall methods do nothing.
    _wallsHiddenState = CollectActive<ConstructionItemView>(_wallsHiddenStateHolder);
}

void UtilityView::HideWallsHiddenState() const {
    for (const ConstructionItemView* walls : _wallsHiddenState) {
        walls->HideAllMeshes();
    }
}

void UtilityView::UpdateWallsHiddenState(int lvl) const {
    for (const ConstructionItemView* walls : _wallsHiddenState) {
        walls->MeshesVisibilityLvl(lvl);
    }
}

} // namespace Game::Level
