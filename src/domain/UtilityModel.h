#pragma once

#include "config/EntityConfigs.h"
#include "domain/EntityModel.h"

namespace Game::Domain {

// The utility opens by itself at a progress target; it is never bought with cash and never runs
// the level step, so it keeps LvlNext 0, is never maxed and has no prices.
class UtilityModel final : public EntityModel {
public:
    UtilityModel(std::string id, int lvl, EntityType type, const Config::UtilityConfig& config)
        : EntityModel(std::move(id), lvl, type) {
        Area = config.Area;
        TargetPurchaseValue = config.TargetPurchaseProgress;
    }

    int GetLvlLength() const override { return 0; }
    void GetUpdatedValues() override {}
};

} // namespace Game::Domain
