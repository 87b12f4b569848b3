#pragma once

#include "config/EntityConfigs.h"
#include "domain/EntityModel.h"

#include <vector>

namespace Game::Domain {

// A hired cleaner: its level decides its walk speed.
class CleanerModel final : public EntityModel {
public:
    float Speed = 0.0f;
    std::vector<Config::CleanerLvlConfig> Lvls;

    CleanerModel(std::string id, int lvl, EntityType type, const Config::CleanerConfig& config)
        : EntityModel(std::move(id), lvl, type) {
        PricePurchase = config.PricePurchase;
        Lvls = config.Lvls;
        TargetPurchaseValue = config.TargetPurchaseProgress;
        Area = config.Area;
        UpdateModel();
    }

    int GetLvlLength() const override { return static_cast<int>(Lvls.size()); }

    void GetUpdatedValues() override {
        const Config::CleanerLvlConfig& next = LvlRecord(Lvls, LvlNext);
        const Config::CleanerLvlConfig& current = LvlRecord(Lvls, Lvl);
        TargetUpdateProgress = next.TargetUpdateProgress;
        PriceUpdate = next.Price;
        Speed = current.Speed;
    }
};

} // namespace Game::Domain
