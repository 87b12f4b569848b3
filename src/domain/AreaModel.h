#pragma once

#include "config/EntityConfigs.h"
#include "domain/EntityModel.h"

namespace Game::Domain {

// An area goes on sale at a hotel level and has no upgrades, so it is maxed from construction.
class AreaModel final : public EntityModel {
public:
    AreaModel(std::string id, int lvl, EntityType type, const Config::AreaConfig& config)
        : EntityModel(std::move(id), lvl, type) {
        PricePurchase = config.PricePurchase;
        TargetPurchaseValue = config.TargetLvl;
        UpdateModel();
    }

    int GetLvlLength() const override { return 0; }
    void GetUpdatedValues() override {}
};

} // namespace Game::Domain
