#pragma once

#include "config/EntityConfigs.h"
#include "domain/EntityModel.h"

#include <vector>

namespace Game::Domain {

// A room: record k of its level table holds both the price and target of the upgrade to level k
// and the fees and cleaning time at level k.
class RoomModel final : public EntityModel {
public:
    // The chosen interior variant.
    int VisualIndex = 0;
    float CleaningTime = 0.0f;
    int StayFee = 0;
    float StayDuration = 0.0f;
    int EntranceFee = 0;
    std::vector<Config::RoomLvlConfig> Lvls;

    RoomModel(std::string id, int lvl, EntityType type, const Config::RoomConfig& config, int visualIndex)
        : EntityModel(std::move(id), lvl, type) {
        VisualIndex = visualIndex;
        StayDuration = config.StayDuration;
        TargetPurchaseValue = config.TargetPurchaseProgress;
        PricePurchase = config.PricePurchase;
        PurchaseProgressReward = config.PurchaseProgressReward;
        UpdateProgressReward = config.UpdateProgressReward;
        Area = config.Area;
        Lvls = config.Lvls;
        UpdateModel();
    }

    int GetLvlLength() const override { return static_cast<int>(Lvls.size()); }

    void GetUpdatedValues() override {
        const Config::RoomLvlConfig& next = LvlRecord(Lvls, LvlNext);
        const Config::RoomLvlConfig& current = LvlRecord(Lvls, Lvl);
        TargetUpdateProgress = next.TargetUpdateProgress;
        PriceUpdate = next.PriceUpdate;
        CleaningTime = current.CleaningTime;
        StayFee = current.StayFee;
        EntranceFee = current.EntranceFee;
    }
};

} // namespace Game::Domain
