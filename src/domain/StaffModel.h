#pragma once

#include "domain/EntityModel.h"

#include <string>
#include <utility>
#include <vector>

namespace Game::Domain {

// A hired member of staff (cleaner or loader): bought once, then upgraded; its level decides
// its walk speed. TConfig is the staff record, TLvl its level record.
template <class TConfig, class TLvl>
class StaffModel : public EntityModel {
public:
    float Speed = 0.0f;
    std::vector<TLvl> Lvls;

    StaffModel(std::string id, int lvl, EntityType type, const TConfig& config)
        : EntityModel(std::move(id), lvl, type) {
        PricePurchase = config.PricePurchase;
        Lvls = config.Lvls;
        TargetPurchaseValue = config.TargetPurchaseProgress;
        Area = config.Area;
        UpdateModel();
    }

    int GetLvlLength() const override { return static_cast<int>(Lvls.size()); }

    void GetUpdatedValues() override {
        const TLvl& next = LvlRecord(Lvls, LvlNext);
        const TLvl& current = LvlRecord(Lvls, Lvl);
        TargetUpdateProgress = next.TargetUpdateProgress;
        PriceUpdate = next.Price;
        Speed = current.Speed;
    }
};

} // namespace Game::Domain
