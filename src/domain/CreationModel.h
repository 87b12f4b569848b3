/*
 * Holds a creation's price, progress target, reward and area, copied from its config at
 * construction.
 */
#pragma once

#include "config/EntityConfigs.h"
#include "domain/EntityModel.h"

namespace Game::Domain {

// A creation is bought once and has no upgrades.
class CreationModel final : public EntityModel {
public:
    CreationModel(std::string id, int lvl, EntityType type, const Config::CreationConfig& config)
        : EntityModel(std::move(id), lvl, type) {
        PricePurchase = config.PricePurchase;
        TargetPurchaseValue = config.TargetPurchaseProgress;
        PurchaseProgressReward = config.PurchaseProgressReward;
        Area = config.Area;
        // With a table length of 0, LvlNext (Lvl + 1) reaches the end for levels from 0, so this
        // marks the model maxed.
        UpdateModel();
    }

    int GetLvlLength() const override { return 0; }
    void GetUpdatedValues() override {}
};

} // namespace Game::Domain
