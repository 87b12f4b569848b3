/*
 * Holds an area's scene references and applies one look to all its floors or walls at a time.
 * Awake gathers the parts from three holders, and the hide and update methods walk those lists.
 * Areas for sale use the hide methods, and bought ones use the update methods with the hotel
 * level.
 */
#include "level/area/AreaView.h"

#include "level/area/ViewCollection.h"

namespace Game::Level {

void AreaView::Fields(Platform::FieldVisitor& f) {
    EntityWithHudView::Fields(f);
    f("_itemBuyUpdateView", _itemBuyUpdateView);
    f("_floorsHolder", _floorsHolder);
    f("_hidingWallsHolder", _hidingWallsHolder);
    f("_permanentWallsHolder", _permanentWallsHolder);
    f("_config", _config);
    f("_navigationElement", _navigationElement);
}

void AreaView::Awake() {
    // The lists are filled once, here. Before this they are empty and the methods below do
    // nothing; parts activated later are not added.
    _floorViews = CollectActive<ConstructionItemView>(_floorsHolder);
    _hidingWallsViews = CollectActive<HotelWallView>(_hidingWallsHolder);
    _permanentWallsViews = CollectActive<ConstructionItemView>(_permanentWallsHolder);
}

void AreaView::HideFloors() const {
    for (const ConstructionItemView* floor : _floorViews) {
        floor->HideAllMeshes();
    }
}

void AreaView::HideHidingWalls() const {
    for (const HotelWallView* wall : _hidingWallsViews) {
        // A hiding wall may have no mesh view of its own. It is skipped here and in
        // UpdateHidingWalls, yet stays in the list, so its object can still be switched off when
        // the neighbour is bought.
        if (wall->Walls() != nullptr) {
            wall->Walls()->HideAllMeshes();
        }
    }
}

void AreaView::HidePermanentWalls() const {
    for (const ConstructionItemView* wall : _permanentWallsViews) {
        wall->HideAllMeshes();
    }
}

void AreaView::UpdateFloors(int lvl) const {
    for (const ConstructionItemView* floor : _floorViews) {
        floor->MeshesVisibilityLvl(lvl);
    }
}

void AreaView::UpdateHidingWalls(int lvl) const {
    for (const HotelWallView* wall : _hidingWallsViews) {
        if (wall->Walls() != nullptr) {
            wall->Walls()->MeshesVisibilityLvl(lvl);
        }
    }
}

void AreaView::UpdatePermanentWalls(int lvl) const {
    for (const ConstructionItemView* wall : _permanentWallsViews) {
        wall->MeshesVisibilityLvl(lvl);
    }
}

} // namespace Game::Level
