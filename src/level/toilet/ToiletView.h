#pragma once

#include "config/EntityConfigs.h"
#include "level/entity/PlaceWithCashPileView.h"
#include "level/reception/RouteView.h"
#include "level/toilet/ItemToiletCabineView.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

#include <stdexcept>
#include <vector>

namespace Game::Level {

// A toilet block on the scene: its cabins in order, the line of places in front of it and its
// configuration.
class ToiletView : public PlaceWithCashPileView {
public:
    RouteView* Line() const { return _line; }
    const std::vector<ItemToiletCabineView*>& Items() const { return _items; }

    // Throws std::logic_error when the view was given no configuration.
    const Game::Config::ToiletConfig& Config() const {
        if (!_config) {
            throw std::logic_error("the toilet view " + gameObject().Name() + " has no configuration");
        }
        return *_config;
    }

    void Fields(Platform::FieldVisitor& f) override {
        PlaceWithCashPileView::Fields(f);
        f("_line", _line);
        f("_config", _config);
        f("_items", _items);
    }

private:
    RouteView* _line = nullptr;
    Platform::AssetRef<Game::Config::ToiletConfig> _config;
    std::vector<ItemToiletCabineView*> _items;
};

} // namespace Game::Level
