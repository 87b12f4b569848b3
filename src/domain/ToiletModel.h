#pragma once

#include "config/EntityConfigs.h"
#include "domain/EntityModel.h"

namespace Game::Domain {

// A toilet block is bought once and has no upgrades.
class ToiletModel final : public EntityModel {
public:
    // Selects the cabins' variant; loaded from the save.
    int VisualIndex = 0;
    // Seconds of one visit, and the fee paid for it.
    float StayDuration = 0.0f;
    int StayFee = 0;

    ToiletModel(std::string id, int lvl, EntityType type, const Config::ToiletConfig& config, int visualIndex)
        : EntityModel(std::move(id), lvl, type) {
        VisualIndex = visualIndex;
        PricePurchase = config.PricePurchase;
        StayDuration = config.StayDuration;
        StayFee = config.StayFee;
        TargetPurchaseValue = config.TargetPurchaseProgress;
        PurchaseProgressReward = config.PurchaseProgressReward;
        Area = config.Area;
        UpdateModel();
    }

    int GetLvlLength() const override { return 0; }
    void GetUpdatedValues() override {}
};

} // namespace Game::Domain
