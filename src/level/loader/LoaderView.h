#pragma once

#include "config/EntityConfigs.h"
#include "domain/InventoryType.h"
#include "level/entity/EntityWithHudView.h"
#include "level/item/ItemView.h"
#include "level/loader/LoaderUnitView.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

#include <stdexcept>

namespace Game::Level {

// A hired paper carrier on the scene, standing at its home: what it carries, its configuration,
// its character and its pay-in zone.
class LoaderView : public EntityWithHudView {
public:
    Domain::InventoryType TargetInventory() const { return _targetInventory; }
    LoaderUnitView* UnitView() const { return _unitView; }
    ItemView* ItemBuyUpdateView() const { return _itemBuyUpdateView; }

    // Throws std::logic_error when the view was given no configuration.
    const Game::Config::LoaderConfig& Config() const {
        if (!_config) {
            throw std::logic_error("the loader view " + gameObject().Name() + " has no configuration");
        }
        return *_config;
    }

    void Fields(Platform::FieldVisitor& f) override {
        EntityWithHudView::Fields(f);
        f("_targetInventory", _targetInventory);
        f("_config", _config);
        f("_unitView", _unitView);
        f("_itemBuyUpdateView", _itemBuyUpdateView);
    }

private:
    Domain::InventoryType _targetInventory = Domain::InventoryType::ToiletPaper;
    Platform::AssetRef<Game::Config::LoaderConfig> _config;
    LoaderUnitView* _unitView = nullptr;
    ItemView* _itemBuyUpdateView = nullptr;
};

} // namespace Game::Level
