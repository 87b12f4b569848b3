#pragma once

#include "level/cash/CashPileView.h"
#include "level/entity/PlaceWithWallsView.h"
#include "level/item/ItemView.h"

namespace Game::Level {

// A walled place that earns money (rooms, toilet blocks): its pile of cash and the spot where
// the player collects it.
class PlaceWithCashPileView : public PlaceWithWallsView {
public:
    CashPileView* CashPile() const { return _cashPileView; }
    ItemView* ItemCashPileView() const { return _itemCashPileView; }

    void Fields(Platform::FieldVisitor& f) override {
        PlaceWithWallsView::Fields(f);
        f("_cashPileView", _cashPileView);
        f("_itemCashPileView", _itemCashPileView);
    }

private:
    CashPileView* _cashPileView = nullptr;
    ItemView* _itemCashPileView = nullptr;
};

} // namespace Game::Level
