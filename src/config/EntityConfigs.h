/*
 * Holds the tuning records of the hotel's places and staff as plain data. Each record's Fields
 * method hands its members, paired with their names, to a Platform::FieldVisitor, which is how
 * outside code reaches them by name. Records with levels hold a vector of a matching level record,
 * which has a Fields method of its own. The strings are separate from the members: renaming a
 * member does not rename what the visitor sees.
 */
#pragma once

#include "platform/scene/FieldVisitor.h"

#include <vector>

namespace Game::Config {

// Base of the records of places that belong to an area.
struct EntityConfig {
    int Number = 0;
    int Area = 0;

    // Not virtual: a derived record's Fields hides this one and has to call it. Called on an
    // EntityConfig reference, it visits just these two values.
    void Fields(Platform::FieldVisitor& f) {
        f("Number", Number);
        f("Area", Area);
    }
};

// Level i describes the place at level i; the target and price of level i + 1 are what the
// upgrade from level i costs.
struct RoomLvlConfig {
    int PriceUpdate = 0;
    int TargetUpdateProgress = 0;
    float CleaningTime = 0.0f;
    int EntranceFee = 0;
    int StayFee = 0;

    void Fields(Platform::FieldVisitor& f) {
        f("PriceUpdate", PriceUpdate);
        f("TargetUpdateProgress", TargetUpdateProgress);
        f("CleaningTime", CleaningTime);
        f("EntranceFee", EntranceFee);
        f("StayFee", StayFee);
    }
};

// The price is named "Price" here but "PriceUpdate" in a room's level, so level entries cannot be
// copied between the two unchanged.
struct ReceptionLvlConfig {
    int TargetUpdateProgress = 0;
    int ReceptionistCount = 0;
    int Price = 0;

    void Fields(Platform::FieldVisitor& f) {
        f("TargetUpdateProgress", TargetUpdateProgress);
        f("ReceptionistCount", ReceptionistCount);
        f("Price", Price);
    }
};

// Has the same members as LoaderLvlConfig but is a separate type, so a field added to one does not
// appear in the other.
struct CleanerLvlConfig {
    int TargetUpdateProgress = 0;
    int Price = 0;
    float Speed = 0.0f;

    void Fields(Platform::FieldVisitor& f) {
        f("TargetUpdateProgress", TargetUpdateProgress);
        f("Price", Price);
        f("Speed", Speed);
    }
};

struct LoaderLvlConfig {
    int TargetUpdateProgress = 0;
    int Price = 0;
    float Speed = 0.0f;

    void Fields(Platform::FieldVisitor& f) {
        f("TargetUpdateProgress", TargetUpdateProgress);
        f("Price", Price);
        f("Speed", Speed);
    }
};

// Keeps its own Number instead of deriving from EntityConfig, which would also give it an Area
// field.
struct AreaConfig {
    int Number = 0;
    int TargetLvl = 0;
    int PricePurchase = 0;
    int Reward = 0;

    void Fields(Platform::FieldVisitor& f) {
        f("Number", Number);
        f("TargetLvl", TargetLvl);
        f("PricePurchase", PricePurchase);
        f("Reward", Reward);
    }
};

struct RoomConfig : EntityConfig {
    int PricePurchase = 0;
    int TargetPurchaseProgress = 0;
    int PurchaseProgressReward = 0;
    int UpdateProgressReward = 0;
    float StayDuration = 0.0f;
    // The position in the vector is the level. It starts empty, so check the size before indexing.
    std::vector<RoomLvlConfig> Lvls;

    void Fields(Platform::FieldVisitor& f) {
        // Without this call Number and Area would not be visited and would keep their default of
        // 0.
        EntityConfig::Fields(f);
        f("PricePurchase", PricePurchase);
        f("TargetPurchaseProgress", TargetPurchaseProgress);
        f("PurchaseProgressReward", PurchaseProgressReward);
        f("UpdateProgressReward", UpdateProgressReward);
        f("StayDuration", StayDuration);
        f("Lvls", Lvls);
    }
};

struct ToiletConfig : EntityConfig {
    int PricePurchase = 0;
    int TargetPurchaseProgress = 0;
    int PurchaseProgressReward = 0;
    int StayFee = 0;
    // Starts at 3, unlike a room's stay, which starts at 0. A visitor that leaves this field alone
    // therefore leaves a usable duration.
    float StayDuration = 3.0f;

    void Fields(Platform::FieldVisitor& f) {
        EntityConfig::Fields(f);
        f("PricePurchase", PricePurchase);
        f("TargetPurchaseProgress", TargetPurchaseProgress);
        f("PurchaseProgressReward", PurchaseProgressReward);
        f("StayFee", StayFee);
        f("StayDuration", StayDuration);
    }
};

// Has levels only: no number, area or purchase values, so nothing in the record ties it to an
// area.
struct ReceptionConfig {
    std::vector<ReceptionLvlConfig> Lvls;

    void Fields(Platform::FieldVisitor& f) { f("Lvls", Lvls); }
};

struct CleanerConfig : EntityConfig {
    int PricePurchase = 0;
    int TargetPurchaseProgress = 0;
    // Speed is set per level, so a cleaner record with no levels carries no speed at all.
    std::vector<CleanerLvlConfig> Lvls;

    void Fields(Platform::FieldVisitor& f) {
        EntityConfig::Fields(f);
        f("PricePurchase", PricePurchase);
        f("TargetPurchaseProgress", TargetPurchaseProgress);
        f("Lvls", Lvls);
    }
};

struct LoaderConfig : EntityConfig {
    int PricePurchase = 0;
    int TargetPurchaseProgress = 0;
    std::vector<LoaderLvlConfig> Lvls;

    void Fields(Platform::FieldVisitor& f) {
        EntityConfig::Fields(f);
        f("PricePurchase", PricePurchase);
        f("TargetPurchaseProgress", TargetPurchaseProgress);
        f("Lvls", Lvls);
    }
};

// Has purchase values but no levels, so the record describes no upgrades.
struct CreationConfig : EntityConfig {
    int PricePurchase = 0;
    int TargetPurchaseProgress = 0;
    int PurchaseProgressReward = 0;

    void Fields(Platform::FieldVisitor& f) {
        EntityConfig::Fields(f);
        f("PricePurchase", PricePurchase);
        f("TargetPurchaseProgress", TargetPurchaseProgress);
        f("PurchaseProgressReward", PurchaseProgressReward);
    }
};

// Does not derive from EntityConfig: the visitor sees an Area but no Number. There is a progress
// target and no price.
struct UtilityConfig {
    int Area = 0;
    int TargetPurchaseProgress = 0;

    void Fields(Platform::FieldVisitor& f) {
        f("Area", Area);
        f("TargetPurchaseProgress", TargetPurchaseProgress);
    }
};

// The reverse of UtilityConfig: a price and no progress target, again with an Area but no Number.
struct ElevatorConfig {
    int Area = 0;
    int PricePurchase = 0;

    void Fields(Platform::FieldVisitor& f) {
        f("Area", Area);
        f("PricePurchase", PricePurchase);
    }
};

} // namespace Game::Config
