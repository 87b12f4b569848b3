/*
 * Shows and hides two separate sets of walls, one for a place's hidden state and one for its
 * purchased state. Awake gathers each set from its holder, and the hide and update methods loop
 * over the gathered lists. No method here touches both looks after that, so a caller moving from
 * one to the other has to hide the first itself.
 */
#include "level/entity/PlaceWithWallsView.h"

#include "level/area/ViewCollection.h"

namespace Game::Level {

void PlaceWithWallsView::Fields(Platform::FieldVisitor& f) {
    PlaceView::Fields(f);
    f("_cameraAngleSign", _cameraAngleSign);
    f("_outsideWalls", _outsideWalls);
    f("_wallsHiddenStateHolder", _wallsHiddenStateHolder);
    f("_wallsPurchasedStateHolder", _wallsPurchasedStateHolder);
}

void PlaceWithWallsView::Awake() {
    PlaceView::Awake();
    // Until this has run both lists are empty, and the hide and update methods do nothing.
    _wallsHiddenState = CollectActive<ConstructionItemView>(_wallsHiddenStateHolder);
    _wallsPurchasedState = CollectActive<ConstructionItemView>(_wallsPurchasedStateHolder);
}

void PlaceWithWallsView::HideWallsHiddenState() const {
    for (const ConstructionItemView* walls : _wallsHiddenState) {
        walls->HideAllMeshes();
    }
}

void PlaceWithWallsView::HideWallsPurchasedState() const {
    for (const ConstructionItemView* walls : _wallsPurchasedState) {
        walls->HideAllMeshes();
    }
}

void PlaceWithWallsView::UpdateWallsHiddenState(int lvl) const {
    for (const ConstructionItemView* walls : _wallsHiddenState) {
        walls->MeshesVisibilityLvl(lvl);
    }
}

void PlaceWithWallsView::UpdateWallsPurchasedState(int lvl) const {
    for (const ConstructionItemView* walls : _wallsPurchasedState) {
        walls->MeshesVisibilityLvl(lvl);
    }
}

} // namespace Game::Level
