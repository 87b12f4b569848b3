#pragma once

#include "config/EntityConfigs.h"
#include "domain/EntityModel.h"

#include <vector>

namespace Game::Domain {

// The reception: its level decides how many receptionists work at the desks.
class ReceptionModel final : public EntityModel {
public:
    int ReceptionistCount = 0;
    // Seconds it takes to serve one customer at a desk.
    float UnitProceedTime = 2.0f;
    std::vector<Config::ReceptionLvlConfig> Lvls;
    int ItemsToShow = 1;

    ReceptionModel(std::string id, int lvl, EntityType type, const Config::ReceptionConfig& config)
        : EntityModel(std::move(id), lvl, type) {
        Lvls = config.Lvls;
        UpdateModel();
    }

    int GetLvlLength() const override { return static_cast<int>(Lvls.size()); }

    void GetUpdatedValues() override {
        const Config::ReceptionLvlConfig& next = LvlRecord(Lvls, LvlNext);
        const Config::ReceptionLvlConfig& current = LvlRecord(Lvls, Lvl);
        TargetUpdateProgress = next.TargetUpdateProgress;
        PriceUpdate = next.Price;
        ReceptionistCount = current.ReceptionistCount;
    }
};

} // namespace Game::Domain
