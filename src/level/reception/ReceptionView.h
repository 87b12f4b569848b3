#pragma once

#include "config/EntityConfigs.h"
#include "level/cash/CashPileView.h"
#include "level/entity/PlaceView.h"
#include "level/item/ItemFillBarView.h"
#include "level/item/ItemView.h"
#include "level/reception/RouteView.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

#include <stdexcept>
#include <vector>

namespace Game::Level {

// The reception on the scene: the line of places in front of the desk (the first is the front),
// its level table, the desk spots in desk order, and its cash pile with its collection spot.
class ReceptionView : public PlaceView {
public:
    RouteView* Line() const { return _line; }
    const std::vector<ItemFillBarView*>& Items() const { return _items; }
    CashPileView* CashPile() const { return _cashPileView; }
    ItemView* ItemCashPileView() const { return _itemCashPileView; }

    // Throws std::logic_error when the view was given no configuration.
    const Game::Config::ReceptionConfig& Config() const {
        if (!_config) {
            throw std::logic_error("the reception view " + gameObject().Name() + " has no configuration");
        }
        return *_config;
    }

    void Fields(Platform::FieldVisitor& f) override {
        PlaceView::Fields(f);
        f("_line", _line);
        f("_config", _config);
        f("_items", _items);
        f("_cashPileView", _cashPileView);
        f("_itemCashPileView", _itemCashPileView);
    }

private:
    RouteView* _line = nullptr;
    Platform::AssetRef<Game::Config::ReceptionConfig> _config;
    std::vector<ItemFillBarView*> _items;
    CashPileView* _cashPileView = nullptr;
    ItemView* _itemCashPileView = nullptr;
};

} // namespace Game::Level
