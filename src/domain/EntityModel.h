#pragma once

#include "core/observable/Observable.h"
#include "domain/EntityType.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace Game::Domain {

// The model of a purchasable place: its identity, purchase and upgrade state, the prices still to
// pay, the progress targets that gate it and the values of its current level. The only thing it
// computes is the level step (UpdateModel). Code that changes a model calls SetChanged() after.
class EntityModel : public Core::Observable {
public:
    EntityType Type = EntityType::None;
    std::string ID;
    // Cash lying in the place's cash pile.
    int Cash = 0;
    // Levels count from 0. LvlNext is the level the next upgrade leads to, equal to Lvl once maxed.
    int Lvl = 0;
    int LvlNext = 0;
    bool IsPurchased = false;
    bool IsMaxed = false;
    // Set while the place's pay-in zone waits for a hotel level.
    bool IsLocked = false;
    // What is still to pay for the purchase and for the next upgrade.
    int PricePurchase = 0;
    int PriceUpdate = 0;
    int Area = 0;
    // The hotel level (areas, the elevator) or hotel progress (other places) that opens the purchase.
    int TargetPurchaseValue = 0;
    int TargetUpdateProgress = 0;
    int PurchaseProgressReward = 0;
    int UpdateProgressReward = 0;

    ~EntityModel() override = default;

    // The number of records in the place's level table; 0 for a place without levels.
    virtual int GetLvlLength() const = 0;
    // Derives LvlNext (or marks the model maxed) from Lvl, then copies the level values.
    virtual void UpdateModel();
    // Copies the upgrade price and target from record LvlNext and the current values from record Lvl.
    virtual void GetUpdatedValues() = 0;

protected:
    EntityModel(std::string id, int lvl, EntityType type) : Type(type), ID(std::move(id)), Lvl(lvl) {}

    // Record `lvl` of the level table. A saved level outside the table is a content fault: it
    // throws std::out_of_range naming the place rather than reading past the table.
    template <class Record>
    const Record& LvlRecord(const std::vector<Record>& lvls, int lvl) const {
        if (lvl < 0 || static_cast<std::size_t>(lvl) >= lvls.size()) {
            ThrowLvlOutOfRange(lvl, lvls.size());
        }
        return lvls[static_cast<std::size_t>(lvl)];
    }

private:
    [[noreturn]] void ThrowLvlOutOfRange(int lvl, std::size_t length) const;
};

} // namespace Game::Domain
