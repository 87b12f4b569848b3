#pragma once

#include "config/EntityConfigs.h"
#include "domain/EntityModel.h"

namespace Game::Domain {

// The elevator to the next hotel. It opens at a hotel level and never runs the level step, so it
// keeps LvlNext 0, is never maxed and has no upgrade price.
class ElevatorModel final : public EntityModel {
public:
    int NextHotel = 0;

    ElevatorModel(std::string id, int lvl, EntityType type, const Config::ElevatorConfig& config,
                  int nextHotel, int lvlNeeded)
        : EntityModel(std::move(id), lvl, type) {
        TargetPurchaseValue = lvlNeeded;
        Area = config.Area;
        NextHotel = nextHotel;
        PricePurchase = config.PricePurchase;
    }

    int GetLvlLength() const override { return 0; }
    void GetUpdatedValues() override {}
};

} // namespace Game::Domain
