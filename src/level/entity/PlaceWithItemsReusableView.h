#pragma once

#include "level/entity/PlaceWithCashPileView.h"
#include "level/item/ItemReusableView.h"

#include <vector>

namespace Game::Level {

// A place with spots that are used and made ready again (a room's cleaning spots).
class PlaceWithItemsReusableView : public PlaceWithCashPileView {
public:
    const std::vector<ItemReusableView*>& Items() const { return _items; }

    void Fields(Platform::FieldVisitor& f) override {
        PlaceWithCashPileView::Fields(f);
        f("_items", _items);
    }

private:
    std::vector<ItemReusableView*> _items;
};

} // namespace Game::Level
