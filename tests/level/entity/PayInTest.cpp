// The pay-in steps every place shares, run by a small place made for the test: a purchase zone
// and an upgrade zone with a level table, driven the way the places' states drive them.

#include "level/entity/PayIn.h"
#include "core/Delegate.h"
#include "domain/EntityModel.h"
#include "domain/SavedDataFixture.h"
#include "game/manager/GameManager.h"
#include "level/item/ItemController.h"
#include "platform/analytics/Analytics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/storage/DataFolder.h"
#include "ui/hud/GameView.h"
#include "ui/views/EntityHudView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Game::Level::ItemController;
using Game::Level::ItemType;
namespace PayIn = Game::Level::PayIn;
using testing::ElementsAre;
using testing::HasSubstr;

// Levels 0..n-1, each with the price and progress target of reaching it.
class TableModel final : public Game::Domain::EntityModel {
public:
    struct Record {
        int price;
        int target;
    };

    // UpdateModel runs here, after _table is filled, because it fetches the price and target
    // through GetUpdatedValues, which reads the table. During the base constructor neither the
    // table nor this override would be available yet.
    TableModel(std::string id, int lvl, std::vector<Record> table)
        : EntityModel(std::move(id), lvl, Game::Domain::EntityType::Room), _table(std::move(table)) {
        UpdateModel();
    }
    // The number of rows decides when the place is maxed: a table of one row at level 0 has
    // nothing left to reach, which the maxed test uses.
    int GetLvlLength() const override { return static_cast<int>(_table.size()); }
    // The row is picked by LvlNext, so row 1 holds what the step from level 0 to level 1 costs.
    // The index is not checked, so LvlNext must stay below the number of rows.
    void GetUpdatedValues() override {
        PriceUpdate = _table[static_cast<std::size_t>(LvlNext)].price;
        TargetUpdateProgress = _table[static_cast<std::size_t>(LvlNext)].target;
    }

private:
    std::vector<Record> _table;
};

// Records every announcement of a model, with what the store held for its level then.
class Announcements final : public Core::IObserver {
public:
    explicit Announcements(std::vector<std::string>& log) : _log(&log) {}
    // Only the word itself is logged. The saved level gets into the log from TestMember::Upgrade,
    // and the order of the entries is what the tests compare.
    void OnObjectChanged(Core::IObservable&) override { _log->push_back("announced"); }

private:
    std::vector<std::string>* _log;
};

// A place with the shared steps wired as its states wire them: PlayerOnItem on the zone and,
// for the upgrade, CheckIsUpdatable on PROGRESS_CHANGED.
class TestMember {
public:
    // Nothing is owned here: the fixture keeps all five objects and has to outlive this member's
    // handlers, which is why its TearDown calls Close.
    TestMember(Game::GameManager& manager, TableModel& model, ItemController& zone,
               Game::UI::EntityHudView& label, std::vector<std::string>& log)
        : _manager(&manager), _model(&model), _zone(&zone), _label(&label), _log(&log) {}

    void OpenForPurchase(Game::UI::GameView& gameView) {
        _zone->PLAYER_ON_ITEM.Add(Core::Delegate<void(ItemController*)>::Bind<&TestMember::Purchase>(this));
        PayIn::OpenPurchaseZone(*_manager, gameView, *_zone, _label);
    }
    // The progress handler is added even when the upgrade can open at once, because an upgrade
    // still below its target gets its zone and label only through a later PROGRESS_CHANGED.
    void OpenForUpgrade() {
        _zone->PLAYER_ON_ITEM.Add(Core::Delegate<void(ItemController*)>::Bind<&TestMember::Upgrade>(this));
        _manager->PROGRESS_CHANGED.Add(Core::Delegate<void(int)>::Bind<&TestMember::CheckIsUpdatable>(this));
        PayIn::OpenUpgradeZone(*_manager, *_model, *_zone, _label);
    }
    // Takes off the handlers of both ways of opening, whichever was used, and runs again from
    // TearDown after a completed purchase. It therefore relies on Remove doing nothing for a
    // handler that is not there. Each delegate is rebuilt from the same method and object, which
    // is enough to match the one added.
    void Close() {
        _zone->PLAYER_ON_ITEM.Remove(
            Core::Delegate<void(ItemController*)>::Bind<&TestMember::Purchase>(this));
        _zone->PLAYER_ON_ITEM.Remove(Core::Delegate<void(ItemController*)>::Bind<&TestMember::Upgrade>(this));
        _manager->PROGRESS_CHANGED.Remove(
            Core::Delegate<void(int)>::Bind<&TestMember::CheckIsUpdatable>(this));
    }

    int completions = 0;

private:
    void Purchase(ItemController* item) {
        // False means that no cash moved on this tick, so neither the effect nor the completion
        // follows.
        if (!PayIn::PayPurchasePortion(*_manager, *_model, *item, PayIn::LabelPosition(_label, *item))) {
            return;
        }
        _log->push_back("effect");
        // False while part of the price is still owed; the place's own steps run only on the tick
        // that pays the last of it.
        if (!PayIn::CompletePurchase(*_manager, *_model, *item)) {
            return;
        }
        ++completions;
        _log->push_back("completed");
        // This takes the handler off PLAYER_ON_ITEM while that event is still calling it, so the
        // event has to bear a listener leaving in the middle of a call.
        Close(); // as a place's state is left on completion
    }
    void Upgrade(ItemController* item) {
        if (!PayIn::PayUpgradePortion(*_manager, *_model, *item, PayIn::LabelPosition(_label, *item))) {
            return;
        }
        _log->push_back("effect");
        if (!PayIn::CompleteUpgrade(*_manager, *_model, *item, _label)) {
            return;
        }
        ++completions;
        // Reads the level back from the store at this very moment, with -1 standing for no saved
        // level, so the log proves that CompleteUpgrade saved it before the place's own steps.
        _log->push_back("completed with saved Lvl " +
                        std::to_string(Platform::KeyValueStore::Current().GetInt("Lvl" + _model->ID, -1)));
        // CompleteUpgrade leaves the final announcement to its caller, so that observers hear of
        // the new level only after the place has done its own steps.
        _model->SetChanged();
    }
    void CheckIsUpdatable(int progress) {
        PayIn::CheckIsUpdatable(*_manager, *_model, *_zone, _label, progress);
    }

    Game::GameManager* _manager;
    TableModel* _model;
    ItemController* _zone;
    Game::UI::EntityHudView* _label;
    std::vector<std::string>* _log;
};

class PayInTest : public DomainTest::SavedDataFixture {
protected:
    // The order counts: the base prepares the folder that analytics writes to, and the default
    // hotel is set before the manager is built from the config. Hotel 1 matches the keys used
    // below, such as HotelLvl1 and HotelProgress1.
    void SetUp() override {
        SavedDataFixture::SetUp();
        Platform::Analytics::Install(
            std::make_unique<Platform::Analytics>(Platform::DataFolder(_folder.Path())));
        config.DefaultHotel = 1;
        manager = std::make_unique<Game::GameManager>(config);
        manager->FLY_TO_REMOVE_CASH.Add(
            Core::Delegate<void(glm::vec3)>::BindLambda(this, [this](glm::vec3) { ++flights; }));
        labelObject.transform().SetPosition({1.0f, 2.0f, 3.0f});
    }
    // Unhooks everything that points at the model or the member while they still exist. Members
    // are destroyed in reverse order of declaration, so the model goes before the label and the
    // manager, and the label would otherwise be left holding a model that is gone.
    void TearDown() override {
        if (member) {
            member->Close();
        }
        if (model) {
            model->RemoveObserver(&announcements);
        }
        label.SetModel(nullptr);
        Platform::Analytics::Uninstall();
        SavedDataFixture::TearDown();
    }

    // Saved values a test needs must be in the store before this call, because ApplyPricePaid
    // takes the cash already paid off the price. The purchase price has to be set before that too.
    // Upgrade tests leave it at 0 and take their prices from the table.
    TestMember& Make(int lvl, std::vector<TableModel::Record> table, int pricePurchase = 0) {
        model = std::make_unique<TableModel>("Hotel1Room7", lvl, std::move(table));
        model->PricePurchase = pricePurchase;
        PayIn::ApplyPricePaid(*model);
        label.SetModel(model.get());
        model->AddObserver(&announcements);
        member = std::make_unique<TestMember>(*manager, *model, zone, label, log);
        return *member;
    }
    bool IsOffered() const {
        const auto& items = manager->Items();
        return std::find(items.begin(), items.end(), &zone) != items.end();
    }

    Game::Config::GameConfig config;
    std::unique_ptr<Game::GameManager> manager;
    Platform::GameObject zoneObject{"Zone"};
    ItemController zone{zoneObject.transform(), 1.0f, ItemType::BuyUpdate};
    Platform::GameObject labelObject{"Label"};
    Game::UI::EntityHudView& label = labelObject.AddComponent<Game::UI::EntityHudView>();
    Platform::GameObject gameViewObject{"GameView"};
    Game::UI::GameView& gameView = gameViewObject.AddComponent<Game::UI::GameView>();
    std::vector<std::string> log;
    // Has to stay below log, since members are initialised in order of declaration and this one
    // keeps the address of the log.
    Announcements announcements{log};
    std::unique_ptr<TableModel> model;
    std::unique_ptr<TestMember> member;
    int flights = 0;
};

struct PortionCase {
    const char* name;
    int cash;
    int lvl;
    int price;
    int steps;
    // After the steps:
    int cashLeft;
    int priceLeft;
    int flights;
    bool completed;
};

class PurchasePortionTest : public PayInTest, public testing::WithParamInterface<PortionCase> {};

TEST_P(PurchasePortionTest, EachStepMovesAtMostFiveCashPerLevelAndSavesTheModel) {
    const PortionCase& c = GetParam();
    // The hotel's saved level sets the size of a portion, 5 cash per level, so level 2 moves at
    // most 10 a tick.
    Store().SetInt("HotelLvl1", c.lvl);
    manager->Model.Cash = c.cash;
    TestMember& place = Make(0, {{0, 0}}, c.price);
    place.OpenForPurchase(gameView);
    EXPECT_EQ(zone.Model().Duration, 1.0f);
    EXPECT_TRUE(IsOffered());

    // Counts the ticks that changed the cash, to be compared with the flights: one flight for each
    // portion moved and none for an idle tick.
    int moved = 0;
    for (int i = 0; i < c.steps; ++i) {
        const int before = manager->Model.Cash;
        zone.FirePlayerOnItem();
        if (manager->Model.Cash != before) {
            ++moved;
            // The lowered cash is on disk before the next tick, with the cash paid in.
            const auto disk = OnDisk();
            EXPECT_THAT(disk.at("model"), HasSubstr("\"Cash\":" + std::to_string(manager->Model.Cash)));
            // The amount paid in is on disk only until the purchase completes; completion removes
            // the key, as checked after the loop.
            if (!model->IsPurchased) {
                EXPECT_EQ(disk.at("PricePaidHotel1Room7"), std::to_string(c.price - model->PricePurchase));
            }
        }
    }
    EXPECT_EQ(manager->Model.Cash, c.cashLeft);
    EXPECT_EQ(model->PricePurchase, c.priceLeft);
    EXPECT_EQ(flights, c.flights);
    EXPECT_EQ(moved, c.flights);
    EXPECT_EQ(model->IsPurchased, c.completed);
    EXPECT_EQ(place.completions, c.completed ? 1 : 0);
    const auto disk = OnDisk();
    EXPECT_EQ(disk.count("IsPurchasedHotel1Room7"), c.completed ? 1u : 0u);
    // A duration of 1 marks an open zone, 0 a closed one.
    EXPECT_EQ(zone.Model().Duration, c.completed ? 0.0f : 1.0f);
    if (c.completed) {
        EXPECT_EQ(disk.count("PricePaidHotel1Room7"), 0u);
        EXPECT_THAT(Platform::Analytics::Current().Events(), testing::Contains("IsPurchasedHotel1Room7"));
    }
}

// At level 2 a portion is 10, but 3 cash moves only 3 and leaves 97 of 100 owed; the next two
// ticks move nothing. With a price of 7 the full 10 is still taken, so the price ends at -3. At
// level 1 a price of 10 takes two portions of 5, and the third tick finds the handler gone. The
// names become part of the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, PurchasePortionTest,
    testing::Values(PortionCase{"LessCashThanAPortion", 3, 2, 100, 3, 0, 97, 1, false},
                    PortionCase{"TheLastPortionOverpays", 1000, 2, 7, 1, 990, -3, 1, true},
                    PortionCase{"NoCash", 0, 1, 50, 5, 0, 50, 0, false},
                    PortionCase{"ExactlyPaid", 100, 1, 10, 3, 90, 0, 2, true}),
    [](const testing::TestParamInfo<PortionCase>& p) { return std::string(p.param.name); });

TEST_F(PayInTest, ACompletedPurchaseDoesItsOwnStepsAfterTheCommonOnes) {
    Store().SetInt("HotelLvl1", 1);
    manager->Model.Cash = 100;
    Make(0, {{0, 0}}, 10).OpenForPurchase(gameView);
    // Drops whatever opening the zone announced, so the log holds the two ticks alone.
    log.clear();
    zone.FirePlayerOnItem();
    zone.FirePlayerOnItem();
    // Two portions of 5 pay the price of 10. Each tick announces the lowered price before the
    // effect; the second then announces the purchase, and only after that come the place's own
    // steps.
    EXPECT_THAT(log, ElementsAre("announced", "effect", "announced", "effect", "announced", "completed"));
}

TEST_F(PayInTest, AMaxedPlaceHidesItsUpgradeLabelAndLeavesTheRegistry) {
    // Registered beforehand so that the check below proves a removal, not merely that the zone was
    // never added.
    manager->AddItem(&zone);
    Make(0, {{0, 0}}).OpenForUpgrade();
    EXPECT_TRUE(model->IsMaxed);
    EXPECT_FALSE(labelObject.ActiveSelf());
    EXPECT_FALSE(IsOffered());
    EXPECT_EQ(zone.Model().Duration, 0.0f) << "a hidden zone is closed, so walking off it offers nothing";
    // Cash is at hand, so an unchanged amount shows that the zone takes nothing, not that there
    // was nothing to take.
    manager->Model.Cash = 100;
    zone.FirePlayerOnItem();
    EXPECT_EQ(manager->Model.Cash, 100);
}

TEST_F(PayInTest, AnUpgradeBelowItsTargetOpensWhenTheProgressReachesIt) {
    Store().SetInt("HotelProgress1", 3);
    Make(0, {{0, 0}, {50, 5}}).OpenForUpgrade();
    EXPECT_FALSE(labelObject.ActiveSelf());
    EXPECT_FALSE(IsOffered());
    EXPECT_EQ(zone.Model().Duration, 0.0f);
    manager->Model.Cash = 100;
    zone.FirePlayerOnItem();
    EXPECT_EQ(manager->Model.Cash, 100) << "the upgrade is not open yet";

    // 4 is still below the target of 5, so the event alone must not open the zone. For 5 the store
    // is raised first, so that the saved progress and the event agree.
    manager->FireProgressChanged(4);
    EXPECT_FALSE(IsOffered());
    Store().SetInt("HotelProgress1", 5);
    manager->FireProgressChanged(5);
    EXPECT_TRUE(labelObject.ActiveSelf());
    EXPECT_TRUE(IsOffered());
    EXPECT_EQ(zone.Model().Duration, 1.0f);
}

TEST_F(PayInTest, ACompletedUpgradeSavesTheLevelBeforeThePlacesOwnStepsAndAnnouncesLast) {
    Store().SetInt("HotelProgress1", 10);
    Store().SetInt("HotelLvl1", 2);
    manager->Model.Cash = 1000;
    // Progress 10 covers the first target of 5 but not the second of 20, so the zone is open now
    // and has to close after one upgrade.
    Make(0, {{0, 0}, {15, 5}, {40, 20}}).OpenForUpgrade();
    ASSERT_TRUE(IsOffered());
    log.clear();
    zone.FirePlayerOnItem();
    // Level 2 gives portions of 10: the first leaves 5 of the 15.
    EXPECT_EQ(model->PriceUpdate, 5);
    EXPECT_EQ(OnDisk().at("PricePaidHotel1Room7"), "10");
    zone.FirePlayerOnItem();
    EXPECT_THAT(log, ElementsAre("effect", "announced", "effect", "completed with saved Lvl 1", "announced"));
    EXPECT_EQ(model->Lvl, 1);
    EXPECT_EQ(model->PriceUpdate, 40) << "the next level's price";
    EXPECT_EQ(model->TargetUpdateProgress, 20);
    // The second portion is again a full 10, so 20 has gone for a price of 15. The extra 5 is not
    // credited to the next level, whose price stays at 40.
    EXPECT_EQ(manager->Model.Cash, 980);
    EXPECT_FALSE(labelObject.ActiveSelf()) << "the next upgrade needs more progress";
    EXPECT_FALSE(IsOffered());
    EXPECT_EQ(zone.Model().Duration, 0.0f);
    const auto disk = OnDisk();
    EXPECT_EQ(disk.at("LvlHotel1Room7"), "1");
    EXPECT_EQ(disk.count("PricePaidHotel1Room7"), 0u);
    EXPECT_THAT(Platform::Analytics::Current().Events(), testing::Contains("Hotel1Room7Lvl1"));
}

TEST_F(PayInTest, AnUpgradeLeftHalfPaidAsksForTheRestOfThatUpgrade) {
    Store().SetInt("IsPurchasedHotel1Room7", 1);
    Store().SetInt("PricePaidHotel1Room7", 12);
    auto built =
        std::make_unique<TableModel>("Hotel1Room7", 0, std::vector<TableModel::Record>{{0, 0}, {50, 0}});
    // Built by hand, not through Make, because IsPurchased has to be set before ApplyPricePaid: it
    // decides which price the saved 12 belongs to. For a bought place that is the upgrade, 50 - 12
    // = 38, and the purchase price of 30 stays untouched.
    built->PricePurchase = 30;
    built->IsPurchased = true;
    PayIn::ApplyPricePaid(*built);
    EXPECT_EQ(built->PriceUpdate, 38);
    EXPECT_EQ(built->PricePurchase, 30);
}

} // namespace
