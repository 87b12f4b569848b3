// The elevator on a fixture hotel of three areas: hidden until its area is bought, waiting for
// the hotel's last level, for sale, and bought with its hotel-choice spot; the bought look is the
// same after a reload as after the purchase.

#include "level/elevator/ElevatorStates.h"
#include "core/Delegate.h"
#include "core/TypeName.h"
#include "level/LevelView.h"
#include "level/area/AreaFixture.h"
#include "level/elevator/ElevatorController.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

namespace {

using Game::Level::ElevatorController;

// The elevator in area 2, record tests/fixtures/areas/assets/Elevator (price 50).
const std::string kElevator = R"({ "name": "Lift", "transform": { "position": [0, 0, 8] },
  "components": [ { "type": "ElevatorView", "fields": { "_type": "Elevator", "_config": "Elevator",
    "_hudView": "liftHud", "_itemBuyUpdateView": "liftZone", "_meshesHolder": "liftCabin",
    "_outsideWalls": "liftOutside", "_wallsHiddenStateHolder": "liftSite", "_wallsPurchasedStateHolder": "liftDone",
    "_showHudItemView": "liftSpot", "_leftDoor": "liftLeft", "_rightDoor": "liftRight" } } ],
  "children": [
    { "name": "Outside", "id": "liftOutside", "components": [ { "type": "ConstructionItemView", "fields": { "_meshes": ["lo1", "lo2"] } } ],
      "children": [ { "name": "Look1", "id": "lo1" }, { "name": "Look2", "id": "lo2", "active": false } ] },
    { "name": "Site", "id": "liftSite", "children": [ { "name": "Fence", "components": [ { "type": "ConstructionItemView", "fields": { "_meshes": ["ls1"] } } ],
      "children": [ { "name": "Look1", "id": "ls1" } ] } ] },
    { "name": "Done", "id": "liftDone", "children": [ { "name": "Sign", "components": [ { "type": "ConstructionItemView", "fields": { "_meshes": ["ld1"] } } ],
      "children": [ { "name": "Look1", "id": "ld1" } ] } ] },
    { "name": "Cabin", "id": "liftCabin" },
    { "name": "Left", "id": "liftLeft", "transform": { "position": [0, 0, 0.05] } },
    { "name": "Right", "id": "liftRight", "transform": { "position": [0, 0, 0.05] } },
    { "name": "Spot", "id": "liftSpot", "transform": { "position": [0, 0, 1.6] }, "components": [ { "type": "ItemView", "fields": { "_type": "ShowHud" } } ] },
    { "name": "Zone", "id": "liftZone", "transform": { "position": [0, 0, -1.6] }, "components": [ { "type": "ItemView", "fields": { "_type": "BuyUpdate" } } ] },
    { "name": "Hud", "id": "liftHud", "components": [ { "type": "EntityHudView" } ] } ] })";

class ElevatorStatesTest : public AreaTest::AreaFixture {
protected:
    // The elevator is always tested together with the three areas, because it stands in one of
    // them and its target level is the last level of the hotel they form. The purchase event is
    // counted rather than flagged, so a second firing for the same purchase shows up as 2.
    void StartHotel() {
        Start(AreaTest::AreasInARow(3) + ", " + kElevator);
        ASSERT_NE(manager->Elevator, nullptr);
        manager->ELEVATOR_PURCHASED.Add(
            ::Core::Delegate<void()>::BindLambda(this, [this] { ++elevatorPurchases; }));
    }
    ElevatorController& Elevator() const { return *manager->Elevator; }
    // Applied to the dereferenced state, typeid gives its run-time class, so the tests can compare
    // names such as "ElevatorHiddenState". Renaming a state class therefore breaks these
    // expectations. A controller without a current state reads as "none" instead of going through
    // a null pointer.
    std::string State() const {
        const Game::Level::ElevatorState* state = Elevator().CurrentState();
        return state != nullptr ? std::string(::Core::ShortTypeName(typeid(*state))) : "none";
    }
    // Exactly one entry counts as offered: a spot registered twice gives 2 and fails here just as
    // a missing one does with 0.
    bool IsOffered(const Game::Level::ItemController* item) const {
        const auto& items = manager->Items();
        return std::count(items.begin(), items.end(), item) == 1;
    }
    // What a bought elevator shows: label, cabin, outside walls, site walls, bought walls.
    std::vector<bool> BoughtLook() const {
        // The order of the flags matters, because the purchase test spells it out as false, true,
        // true, false, true: no label, cabin and outside walls shown, the site fence gone and the
        // finished sign in place.
        return {Active("Hotel1Elevator2/Hud"), Active("Hotel1Elevator2/Cabin"), Active("Hotel1Elevator2/Outside"),
                Active("Hotel1Elevator2/Site/Fence/Look1"), Active("Hotel1Elevator2/Done/Sign/Look1")};
    }

    int elevatorPurchases = 0;
};

TEST_F(ElevatorStatesTest, WaitsForTheLastLevelOfAHotelOfThreeAreas) {
    StartHotel();
    EXPECT_EQ(root->GetComponent<Game::Level::LevelView>()->MaxLevels(), 4);
    // Three areas give four levels, and the elevator takes the last of them as its target.
    EXPECT_EQ(Elevator().Model().TargetPurchaseValue, 4);
    // The record calls the object "Lift"; once started it bears the model's ID, made of hotel,
    // kind and area. The object paths in the other tests rely on this renaming.
    EXPECT_EQ(Elevator().Model().ID, "Hotel1Elevator2");
    EXPECT_EQ(Elevator().Model().NextHotel, 2);
    EXPECT_EQ(Elevator().View().gameObject().Name(), "Hotel1Elevator2");
}

TEST_F(ElevatorStatesTest, HiddenInAnUnboughtAreaThenWaitingForItsLevelOnceTheAreaIsBought) {
    StartHotel();
    ASSERT_FALSE(Area(2).Model().IsPurchased);
    EXPECT_EQ(State(), "ElevatorHiddenState");
    EXPECT_FALSE(Active("Hotel1Elevator2/Cabin"));
    EXPECT_FALSE(Active("Hotel1Elevator2/Hud"));
    EXPECT_FALSE(Active("Hotel1Elevator2/Outside")) << "nothing of it stands in the unbought area";
    EXPECT_FALSE(IsOffered(&Elevator().BuyUpdateItem()));

    // Area 3 goes first because the manager announces the purchase of whichever area it is, and
    // the hidden state has to compare that area with its own. The elevator stands in area 2, so
    // only the second call moves it on.
    manager->FireAreaPurchased(&Area(3));
    EXPECT_EQ(State(), "ElevatorHiddenState") << "another area's purchase changes nothing";
    manager->FireAreaPurchased(&Area(2));
    EXPECT_EQ(State(), "ElevatorWaitForLevelState");
    // The number on the label is the target purchase level, 4 in this hotel.
    EXPECT_EQ(Elevator().View().HudView()->Info(), "Level 4");
    EXPECT_TRUE(Active("Hotel1Elevator2/Cabin"));
    EXPECT_TRUE(Active("Hotel1Elevator2/Outside"));
    EXPECT_TRUE(Elevator().Model().IsLocked);
}

TEST_F(ElevatorStatesTest, TheLastLevelPutsItOnSaleAndBuyingItOpensTheSpotOnce) {
    // Both values have to be in the store before StartHotel, since the first state is chosen while
    // the hotel starts. Area 2 bought and level 3, one short of the target 4, give the waiting
    // state without any event.
    Store().SetInt("IsPurchasedHotel1Area2", 1);
    SaveLvl(3);
    StartHotel();
    ASSERT_EQ(State(), "ElevatorWaitForLevelState");
    Elevator().BuyUpdateItem().FirePlayerOnItem();
    EXPECT_EQ(notices.size(), 1u) << "a locked elevator tells the level it waits for";
    EXPECT_EQ(manager->Model.Cash, config.DefaultCash) << "and takes no cash";

    // The event alone is enough to unlock the elevator; the hotel is not reloaded.
    manager->LEVEL_CHANGED.Invoke(4);
    ASSERT_EQ(State(), "ElevatorReadyToPurchaseState");
    EXPECT_FALSE(Elevator().Model().IsLocked);
    EXPECT_TRUE(IsOffered(&Elevator().BuyUpdateItem()));

    manager->Model.Cash = 1000;
    // The price goes in by portions, so it may take several ticks on the zone. The loop ends when
    // the state changes; the bound of 1000 makes a purchase that never completes fail the next
    // expectation instead of hanging the run.
    for (int i = 0; i < 1000 && State() == "ElevatorReadyToPurchaseState"; ++i) {
        Elevator().BuyUpdateItem().FirePlayerOnItem();
    }
    EXPECT_EQ(State(), "ElevatorPurchasedState");
    EXPECT_EQ(elevatorPurchases, 1);
    // An upper bound, not an exact 950, because the last portion may be larger than the rest of
    // the price. Portions of 15, for instance, would take 60 for a price of 50 and leave 940.
    EXPECT_LE(manager->Model.Cash, 950) << "the price is paid";
    EXPECT_EQ(Store().GetInt("IsPurchasedHotel1Elevator2"), 1);
    EXPECT_FALSE(IsOffered(&Elevator().BuyUpdateItem()));
    EXPECT_TRUE(IsOffered(Elevator().ShowHudItem()));
    // Kept in a local now, because the next Start replaces the scene the look is read from.
    const std::vector<bool> live = BoughtLook();
    EXPECT_THAT(live, testing::ElementsAre(false, true, true, false, true));

    // Reloaded bought: the same look, and the spot offered again for this load.
    Start(AreaTest::AreasInARow(3) + ", " + kElevator);
    ASSERT_NE(manager->Elevator, nullptr);
    // No event is fired after the reload, so this state has to come from the purchase flag saved
    // above.
    EXPECT_EQ(State(), "ElevatorPurchasedState");
    EXPECT_EQ(BoughtLook(), live);
    EXPECT_TRUE(IsOffered(Elevator().ShowHudItem()));
}

TEST_F(ElevatorStatesTest, OnlyTheFirstElevatorIsBuiltAndTheModuleEndsIt) {
    const std::string second = R"({ "name": "Lift2", "components": [ { "type": "ElevatorView",
        "fields": { "_type": "Elevator", "_config": "Elevator" } } ] })";
    Start(AreaTest::AreasInARow(3) + ", " + kElevator + ", " + second);
    ASSERT_NE(manager->Elevator, nullptr);
    // The first elevator in scene order wins and gets the ID, while the second keeps its own name,
    // by which it is looked up below.
    EXPECT_EQ(&Elevator().View().gameObject(), &Object("Hotel1Elevator2"));
    // The removal needs a frame to take effect, so one step passes before the scene is searched.
    engine.Step();
    EXPECT_EQ(root->Find("Lift2"), nullptr) << "a second elevator is taken out of the scene";
    // Disposing the module must also clear the manager's pointer, since the manager lives on after
    // the elevator it pointed to.
    module->Dispose();
    EXPECT_EQ(manager->Elevator, nullptr);
}

} // namespace
