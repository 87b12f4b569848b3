/*
 * Builds entity models from small hand-made configurations and checks the fields they derive:
 * level steps, prices, targets, rewards and the maxed flag. The level tables hold values that
 * reveal their record number, so a field copied from the wrong record shows at once. An upgrade is
 * played as its caller does it, by moving Lvl and then calling UpdateModel(). The last test checks
 * the static conditions for upgrading and purchasing, which need no model.
 */
#include "domain/AreaModel.h"
#include "domain/CleanerModel.h"
#include "domain/CreationModel.h"
#include "domain/ElevatorModel.h"
#include "domain/LoaderModel.h"
#include "domain/ReceptionModel.h"
#include "domain/RoomModel.h"
#include "domain/ToiletModel.h"
#include "domain/UtilityModel.h"
#include "level/entity/EntityUpdatableController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace Game::Config;
using namespace Game::Domain;
using Game::Level::EntityUpdatableController;

// Level tables whose records can be told apart: record i has target 10 + i, price 100 + i and
// per-level values 1000 + i.
RoomConfig Room(int records) {
    RoomConfig config;
    config.Number = 3;
    config.Area = 2;
    config.PricePurchase = 60;
    config.TargetPurchaseProgress = 4;
    config.PurchaseProgressReward = 2;
    config.UpdateProgressReward = 1;
    config.StayDuration = 5.0f;
    for (int i = 0; i < records; ++i) {
        // The values go in by position: price, target, cleaning time, entrance fee, stay fee. Here
        // the price comes before the target, unlike in the tables below.
        config.Lvls.push_back({100 + i, 10 + i, 1000.0f + i, 2000 + i, 3000 + i});
    }
    return config;
}

ReceptionConfig Reception(int records) {
    ReceptionConfig config;
    for (int i = 0; i < records; ++i) {
        // By position: target, receptionist count, price.
        config.Lvls.push_back({10 + i, 1000 + i, 100 + i});
    }
    return config;
}

CleanerConfig Cleaner(int records) {
    CleanerConfig config;
    config.Area = 2;
    config.PricePurchase = 70;
    config.TargetPurchaseProgress = 6;
    for (int i = 0; i < records; ++i) {
        // By position: target, price, speed. The loader table has the same layout.
        config.Lvls.push_back({10 + i, 100 + i, 1000.0f + i});
    }
    return config;
}

LoaderConfig Loader(int records) {
    LoaderConfig config;
    config.Area = 3;
    config.PricePurchase = 80;
    config.TargetPurchaseProgress = 7;
    for (int i = 0; i < records; ++i) {
        config.Lvls.push_back({10 + i, 100 + i, 1000.0f + i});
    }
    return config;
}

// The per-level value a model copies from record Lvl.
float CurrentValue(const EntityModel& model) {
    if (const auto* room = dynamic_cast<const RoomModel*>(&model)) {
        // Cleaning time minus 1000 gives back the record number, so both fees are checked against
        // the same record. A cleaning time of 1001 requires a stay fee of 3001 and an entrance fee
        // of 2001.
        EXPECT_EQ(room->StayFee, 3000 + (static_cast<int>(room->CleaningTime) - 1000));
        EXPECT_EQ(room->EntranceFee, 2000 + (static_cast<int>(room->CleaningTime) - 1000));
        return room->CleaningTime;
    }
    if (const auto* reception = dynamic_cast<const ReceptionModel*>(&model)) {
        return static_cast<float>(reception->ReceptionistCount);
    }
    if (const auto* cleaner = dynamic_cast<const CleanerModel*>(&model)) {
        return cleaner->Speed;
    }
    if (const auto* loader = dynamic_cast<const LoaderModel*>(&model)) {
        return loader->Speed;
    }
    // A model type without a branch above fails the test instead of passing with a zero.
    ADD_FAILURE() << "no per-level value";
    return 0.0f;
}

TEST(EntityModelLevels, StepToTheNextRecordUntilTheTableEnds) {
    struct Case {
        const char* name;
        // A factory rather than a model, so the table holds only recipes and each row builds its
        // own model inside the loop.
        std::function<std::unique_ptr<EntityModel>()> make;
        // How many times the loop moves the model to its next level before the checks.
        int upgrades;
        int lvl;
        int lvlNext;
        bool maxed;
        // The record the upgrade price and target come from, and the one the current values come from.
        int nextRecord;
        int currentRecord;
    };
    const auto room = [](int records, int lvl) {
        // Captures by copy, because the returned lambda is called after this function's parameters
        // are gone.
        return [=] {
            return std::make_unique<RoomModel>("Hotel1Room3", lvl, EntityType::Room, Room(records), 0);
        };
    };
    const auto reception = [](int records) {
        return [=] {
            return std::make_unique<ReceptionModel>("Hotel1Reception0", 0, EntityType::Reception,
                                                    Reception(records));
        };
    };
    const auto cleaner = [](int records) {
        return [=] {
            return std::make_unique<CleanerModel>("Hotel1Cleaner1", 0, EntityType::Cleaner, Cleaner(records));
        };
    };
    const auto loader = [](int records) {
        return [=] {
            return std::make_unique<LoaderModel>("Hotel1Loader1", 0, EntityType::Loader, Loader(records));
        };
    };
    // A room with three records after one upgrade has Lvl 1 and LvlNext 2, so it offers price 102
    // and target 12 from record 2 while its cleaning time is 1001 from record 1. At the last
    // record LvlNext stays equal to Lvl, the model is maxed, and price and target come from that
    // same record. A one-record table is therefore maxed from the start.
    const Case cases[] = {
        {"reception with one record", reception(1), 0, 0, 0, true, 0, 0},
        {"reception with three records", reception(3), 0, 0, 1, false, 1, 0},
        {"cleaner at level 0 of two", cleaner(2), 0, 0, 1, false, 1, 0},
        {"cleaner after one upgrade", cleaner(2), 1, 1, 1, true, 1, 1},
        {"loader at level 0 of two", loader(2), 0, 0, 1, false, 1, 0},
        {"room at level 0 of three", room(3, 0), 0, 0, 1, false, 1, 0},
        {"room after one upgrade", room(3, 0), 1, 1, 2, false, 2, 1},
        {"room after two upgrades", room(3, 0), 2, 2, 2, true, 2, 2},
        {"room saved at level 2 of three", room(3, 2), 0, 2, 2, true, 2, 2},
        {"room saved at level 1 of three", room(3, 1), 0, 1, 2, false, 2, 1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<EntityModel> model = c.make();
        for (int i = 0; i < c.upgrades; ++i) {
            // UpdateModel() derives everything from Lvl and does not advance it, so the level has
            // to be moved first.
            model->Lvl = model->LvlNext;
            model->UpdateModel();
        }
        EXPECT_EQ(model->Lvl, c.lvl) << c.name;
        EXPECT_EQ(model->LvlNext, c.lvlNext) << c.name;
        EXPECT_EQ(model->IsMaxed, c.maxed) << c.name;
        EXPECT_EQ(model->TargetUpdateProgress, 10 + c.nextRecord) << c.name;
        EXPECT_EQ(model->PriceUpdate, 100 + c.nextRecord) << c.name;
        EXPECT_EQ(CurrentValue(*model), 1000.0f + static_cast<float>(c.currentRecord)) << c.name;
    }
}

TEST(EntityModelLevels, MaxedStaysMaxed) {
    RoomModel room("Hotel1Room3", 2, EntityType::Room, Room(3), 0);
    ASSERT_TRUE(room.IsMaxed);
    // Level 0 of three has a next record, and LvlNext does follow it to 1, but UpdateModel() never
    // takes the maxed flag back.
    room.Lvl = 0;
    room.UpdateModel();
    EXPECT_TRUE(room.IsMaxed);
    EXPECT_EQ(room.LvlNext, 1);
}

TEST(EntityModelLevels, ASavedLevelOutsideTheTableIsRefused) {
    struct Case {
        int records;
        int lvl;
    };
    // The first index past the end, one far past it, a negative one, and an empty table, where
    // even level 0 has no record.
    const Case cases[] = {{3, 3}, {3, 7}, {2, -1}, {0, 0}};
    for (const Case& c : cases) {
        try {
            RoomModel room("Hotel1Room3", c.lvl, EntityType::Room, Room(c.records), 0);
            // Reached only when the constructor did not throw.
            ADD_FAILURE() << "level " << c.lvl << " of " << c.records << " was accepted";
        } catch (const std::out_of_range& error) {
            // The message has to name the entity, the refused level and the key it was stored
            // under, which is "Lvl" followed by the ID.
            EXPECT_NE(
                std::string(error.what())
                    .find("Hotel1Room3: level " + std::to_string(c.lvl) + " (store key LvlHotel1Room3)"),
                std::string::npos)
                << error.what();
        }
    }
    // Two records allow levels 0 and 1 and one record allows only level 0, so both calls use the
    // first level past the end.
    EXPECT_THROW(CleanerModel("Hotel1Cleaner1", 2, EntityType::Cleaner, Cleaner(2)), std::out_of_range);
    EXPECT_THROW(ReceptionModel("Hotel1Reception0", 1, EntityType::Reception, Reception(1)),
                 std::out_of_range);
}

TEST(EntityModelConstruction, CopiesItsConfigurationIntoTheSharedFields) {
    // An area's TargetLvl becomes the purchase target, here 3. Its Number does not reach the
    // model's Area field, which is expected to stay 0.
    AreaConfig area;
    area.Number = 2;
    area.TargetLvl = 3;
    area.PricePurchase = 500;
    CreationConfig creation;
    creation.Area = 2;
    creation.PricePurchase = 40;
    creation.TargetPurchaseProgress = 8;
    creation.PurchaseProgressReward = 3;
    ToiletConfig toilet;
    toilet.Area = 1;
    toilet.PricePurchase = 90;
    toilet.TargetPurchaseProgress = 5;
    toilet.PurchaseProgressReward = 2;
    toilet.StayFee = 6;
    // No purchase price is set here, and the model is expected to show 0.
    UtilityConfig utility;
    utility.Area = 2;
    utility.TargetPurchaseProgress = 12;
    ElevatorConfig elevator;
    // The elevator's purchase target is not set here: it is the constructor's last argument, 4 in
    // the row below.
    elevator.Area = 3;
    elevator.PricePurchase = 1000;

    struct Case {
        const char* name;
        std::shared_ptr<EntityModel> model;
        int pricePurchase;
        int targetPurchaseValue;
        int area;
        int purchaseReward;
        int updateReward;
        bool maxed;
    };
    // Area, creation and toilet are maxed from level 0. Utility and elevator are not, although no
    // level table is passed to them either. Room, cleaner and loader get two records, so level 0
    // still has a step ahead.
    const Case cases[] = {
        {"area", std::make_shared<AreaModel>("Hotel1Area2", 0, EntityType::Area, area), 500, 3, 0, 0, 0,
         true},
        {"creation", std::make_shared<CreationModel>("Hotel1Creation1", 0, EntityType::Creation, creation),
         40, 8, 2, 3, 0, true},
        {"toilet", std::make_shared<ToiletModel>("Hotel1WC1", 0, EntityType::WC, toilet, 1), 90, 5, 1, 2, 0,
         true},
        {"room", std::make_shared<RoomModel>("Hotel1Room3", 0, EntityType::Room, Room(2), 1), 60, 4, 2, 2, 1,
         false},
        {"cleaner", std::make_shared<CleanerModel>("Hotel1Cleaner1", 0, EntityType::Cleaner, Cleaner(2)), 70,
         6, 2, 0, 0, false},
        {"loader", std::make_shared<LoaderModel>("Hotel1Loader1", 0, EntityType::Loader, Loader(2)), 80, 7, 3,
         0, 0, false},
        {"utility", std::make_shared<UtilityModel>("Hotel1Utility0", 0, EntityType::Utility, utility), 0, 12,
         2, 0, 0, false},
        {"elevator",
         std::make_shared<ElevatorModel>("Hotel1Elevator2", 0, EntityType::Elevator, elevator, 2, 4), 1000, 4,
         3, 0, 0, false},
    };
    for (const Case& c : cases) {
        const EntityModel& model = *c.model;
        EXPECT_EQ(model.PricePurchase, c.pricePurchase) << c.name;
        EXPECT_EQ(model.TargetPurchaseValue, c.targetPurchaseValue) << c.name;
        EXPECT_EQ(model.Area, c.area) << c.name;
        EXPECT_EQ(model.PurchaseProgressReward, c.purchaseReward) << c.name;
        EXPECT_EQ(model.UpdateProgressReward, c.updateReward) << c.name;
        EXPECT_EQ(model.IsMaxed, c.maxed) << c.name;
        EXPECT_FALSE(model.IsPurchased) << c.name << ": set from the save by the controller";
        EXPECT_EQ(model.Cash, 0) << c.name << ": set from the save by the controller";
    }

    const ToiletModel toiletModel("Hotel1WC1", 0, EntityType::WC, toilet, 1);
    EXPECT_EQ(toiletModel.VisualIndex, 1);
    // The test sets no duration for the toilet, so 3.0 is a default; the room's 5.0 below comes
    // from its configuration.
    EXPECT_EQ(toiletModel.StayDuration, 3.0f);
    EXPECT_EQ(toiletModel.StayFee, 6);
    const RoomModel roomModel("Hotel1Room3", 0, EntityType::Room, Room(2), 2);
    EXPECT_EQ(roomModel.VisualIndex, 2);
    EXPECT_EQ(roomModel.StayDuration, 5.0f);
    const ReceptionModel receptionModel("Hotel1Reception0", 0, EntityType::Reception, Reception(1));
    // Neither this value nor ItemsToShow is set by the test, so both checks pin defaults.
    EXPECT_EQ(receptionModel.UnitProceedTime, 2.0f);
    EXPECT_EQ(receptionModel.ItemsToShow, 1);
}

TEST(EntityModelConstruction, ModelsWithoutALevelStepKeepTheirSavedLevel) {
    AreaConfig area;
    // Without a table there is no range to check, so a saved level of 3 is accepted as it stands.
    const AreaModel areaModel("Hotel1Area2", 3, EntityType::Area, area);
    EXPECT_TRUE(areaModel.IsMaxed);
    EXPECT_EQ(areaModel.LvlNext, 3) << "maxed at its level";

    ElevatorConfig elevator;
    const ElevatorModel elevatorModel("Hotel1Elevator2", 0, EntityType::Elevator, elevator, 2, 4);
    EXPECT_FALSE(elevatorModel.IsMaxed);
    EXPECT_EQ(elevatorModel.LvlNext, 0);
    // With no level table there is no upgrade to offer, so the price stays 0 although the model is
    // not maxed.
    EXPECT_EQ(elevatorModel.PriceUpdate, 0);
    EXPECT_EQ(elevatorModel.NextHotel, 2);
    EXPECT_EQ(elevatorModel.Type, EntityType::Elevator);
    EXPECT_EQ(elevatorModel.ID, "Hotel1Elevator2");
}

TEST(EntityModelConstruction, TheLevelStepAnnouncesNothing) {
    // Counts notifications, so a silent update can be told from an announced one.
    struct Counter : Core::IObserver {
        int changes = 0;
        void OnObjectChanged(Core::IObservable&) override { ++changes; }
    } counter;
    CleanerModel cleaner("Hotel1Cleaner1", 0, EntityType::Cleaner, Cleaner(2));
    cleaner.AddObserver(&counter);
    cleaner.Lvl = 1;
    // Changes the level fields without notifying anyone. Code that upgrades a model has to call
    // SetChanged() itself once the fields are consistent.
    cleaner.UpdateModel();
    EXPECT_EQ(counter.changes, 0);
    cleaner.SetChanged();
    EXPECT_EQ(counter.changes, 1);
    cleaner.RemoveObserver(&counter);
}

TEST(EntityUpdatableController, UpgradeAndPurchaseTests) {
    struct Updatable {
        bool maxed;
        int progress;
        int target;
        bool expected;
    };
    // Reaching the target exactly is enough: 10 of 10 passes and 9 of 10 does not. The maxed flag
    // overrides the count, so 100 against a target of 0 is still refused.
    const Updatable updatable[] = {
        {false, 10, 10, true},
        {false, 9, 10, false},
        {true, 100, 0, false},
        {false, 11, 10, true},
    };
    for (const Updatable& c : updatable) {
        EXPECT_EQ(EntityUpdatableController::IsUpdatable(c.maxed, c.progress, c.target), c.expected)
            << c.maxed << " " << c.progress << " " << c.target;
    }
    struct Purchasable {
        bool areaPurchased;
        int value;
        int target;
        bool expected;
    };
    // The same inclusive comparison, with the area as a gate: in an area that is not purchased
    // even 100 against 0 is refused.
    const Purchasable purchasable[] = {
        {true, 5, 5, true},
        {false, 100, 0, false},
        {true, 4, 5, false},
        {true, 6, 5, true},
    };
    for (const Purchasable& c : purchasable) {
        EXPECT_EQ(EntityUpdatableController::IsPurchasable(c.areaPurchased, c.value, c.target), c.expected)
            << c.areaPurchased << " " << c.value << " " << c.target;
    }
}

} // namespace
