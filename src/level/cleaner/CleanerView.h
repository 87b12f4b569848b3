#pragma once

#include "config/EntityConfigs.h"
#include "level/cleaner/CleanerUnitView.h"
#include "level/entity/EntityWithHudView.h"
#include "level/item/ItemType.h"
#include "level/item/ItemView.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

#include <stdexcept>

namespace Game::Level {

// A hired cleaner on the scene, standing at its home: the kind of spot it works on, its
// configuration, its character, its pay-in zone and the optional effect shown while it cleans.
class CleanerView : public EntityWithHudView {
public:
    ItemType TargetItem() const { return _targetItem; }
    CleanerUnitView* UnitView() const { return _unitView; }
    ItemView* ItemBuyUpdateView() const { return _itemBuyUpdateView; }
    Platform::ParticleSystem* CleaningParticle() const { return _cleaningParticle; }

    // Throws std::logic_error when the view was given no configuration.
    const Game::Config::CleanerConfig& Config() const {
        if (!_config) {
            throw std::logic_error("the cleaner view " + gameObject().Name() + " has no configuration");
        }
        return *_config;
    }

    void Fields(Platform::FieldVisitor& f) override {
        EntityWithHudView::Fields(f);
        f("_targetItem", _targetItem);
        f("_config", _config);
        f("_unitView", _unitView);
        f("_itemBuyUpdateView", _itemBuyUpdateView);
        f("_cleaningParticle", _cleaningParticle);
    }

private:
    ItemType _targetItem = ItemType::Clean;
    Platform::AssetRef<Game::Config::CleanerConfig> _config;
    CleanerUnitView* _unitView = nullptr;
    ItemView* _itemBuyUpdateView = nullptr;
    Platform::ParticleSystem* _cleaningParticle = nullptr;
};

} // namespace Game::Level
