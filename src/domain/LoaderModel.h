#pragma once

#include "config/EntityConfigs.h"
#include "domain/EntityModel.h"

#include <vector>

namespace Game::Domain {

// A hired loader: its level decides its walk speed.
class LoaderModel final : public EntityModel {
public:
    float Speed = 0.0f;
    std::vector<Config::LoaderLvlConfig> Lvls;

    LoaderModel(std::string id, int lvl, EntityType type, const Config::LoaderConfig& config)
        : EntityModel(std::move(id), lvl, type) {
        PricePurchase = config.PricePurchase;
        Lvls = config.Lvls;
        TargetPurchaseValue = config.TargetPurchaseProgress;
        Area = config.Area;
        UpdateModel();
    }

    int GetLvlLength() const override { return static_cast<int>(Lvls.size()); }

    void GetUpdatedValues() override {
        const Config::LoaderLvlConfig& next = LvlRecord(Lvls, LvlNext);
        const Config::LoaderLvlConfig& current = LvlRecord(Lvls, Lvl);
        TargetUpdateProgress = next.TargetUpdateProgress;
        PriceUpdate = next.Price;
        Speed = current.Speed;
    }
};

} // namespace Game::Domain
