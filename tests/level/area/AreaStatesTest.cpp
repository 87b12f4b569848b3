// Areas on a small fixture hotel: the states they start in, the levels that open them, their
// purchase and the walls it removes, the cash kept in a half-paid zone, and the module's end.

#include "level/area/AreaDump.h"
#include "level/area/AreaFixture.h"
#include "level/area/AreaPurchasedState.h"
#include "level/area/AreaReadyToPurchaseState.h"
#include "level/area/AreaWaitForLevelState.h"
#include "level/entity/PayIn.h"
#include "ui/views/EntityHudView.h"

#include <gmock/gmock.h>

namespace {

using AreaTest::AreaFixture;
using AreaTest::AreasInARow;
using Game::Level::AreaPurchasedState;
using Game::Level::AreaReadyToPurchaseState;
using Game::Level::AreaWaitForLevelState;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Prepares saved values in the store, builds a hotel with Start, then drives it by raising manager
// events and stepping on pay-in zones. Results are read from state objects, scene visibility,
// cash, the disk and the lists of purchases, notices and cash flights the fixture records. Start
// runs on what the store holds at that moment, so a level or an earlier purchase goes in before
// it; a level saved later reaches an area only through an event. Area, IsIn and Object look things
// up through the manager and root that Start creates, and Stop ends both and clears the recorded
// lists.
class AreaStatesTest : public AreaFixture {};

TEST_F(AreaStatesTest, AFreshSaveHasAreaOneBoughtAndTheOthersWaitingForTheirLevels) {
    Start(AreasInARow(3));

    ASSERT_TRUE(IsIn<AreaPurchasedState>(1));
    EXPECT_FALSE(Active("Hotel1Area1/Hud")) << "a bought area shows no label";
    EXPECT_FALSE(IsOffered(1));
    EXPECT_TRUE(Active("Hotel1Area1/Floors/Floor/Look1"));
    EXPECT_FALSE(Active("Hotel1Area1/Floors/Floor/Look2"));
    // The wall between two areas is two objects, one under each area and named after the other, so
    // each side has to be checked separately.
    EXPECT_TRUE(Active("Hotel1Area1/Walls/To2/Look1")) << "area 2 is not bought: the wall stands";
    EXPECT_TRUE(Active("Hotel1Area1/Outer/Wall/Look1"));
    EXPECT_FALSE(Object("Hotel1Area1").GetComponent<Game::Level::NavigationElement>()->Enabled());

    for (const int n : {2, 3}) {
        SCOPED_TRACE(n);
        const std::string area = "Hotel1Area" + std::to_string(n);
        ASSERT_TRUE(IsIn<AreaWaitForLevelState>(n));
        EXPECT_TRUE(Area(n).Model().IsLocked);
        const Game::UI::EntityHudView& label = *Area(n).View().HudView();
        EXPECT_TRUE(label.gameObject().ActiveSelf());
        EXPECT_EQ(label.Info(), "Level " + std::to_string(n));
        EXPECT_EQ(label.Price(), "");
        EXPECT_FALSE(Active(area + "/Floors/Floor/Look1"));
        EXPECT_FALSE(Active(area + "/Outer/Wall/Look1"));
        // Only the look is hidden here. The wall object itself still counts as standing, which the
        // dump test reports as standing with look -1.
        EXPECT_FALSE(Active(area + "/Walls/To" + std::to_string(n - 1) + "/Look1"));
        EXPECT_FALSE(Object(area).GetComponent<Game::Level::NavigationElement>()->Enabled());
        EXPECT_TRUE(IsOffered(n)) << "a locked zone is there to show its level";
        // A locked zone has a duration of 0 and one that is for sale has 1, so the duration tells
        // the two apart.
        EXPECT_EQ(Area(n).ItemBuyUpdate().Model().Duration, 0.0f);
    }
    // The chain of previous areas begins at area 3. Area 2 has none, although area 1 comes before
    // it, so no purchase can make it test its level again.
    EXPECT_EQ(static_cast<AreaWaitForLevelState*>(Area(2).CurrentState())->PrevArea(), nullptr);
    EXPECT_EQ(static_cast<AreaWaitForLevelState*>(Area(3).CurrentState())->PrevArea(), &Area(2));
}

TEST_F(AreaStatesTest, TheSceneObjectIsNamedAfterTheAreaID) {
    Start(AreasInARow(2));
    EXPECT_EQ(Area(1).Model().ID, "Hotel1Area1");
    EXPECT_EQ(Area(2).View().gameObject().Name(), "Hotel1Area2");
}

struct FloorCase {
    int lvl;
    const char* shown;
};

class FloorLookTest : public AreaStatesTest, public testing::WithParamInterface<FloorCase> {};

// Checks all three looks, so a second look left visible fails as well as a missing one.
TEST_P(FloorLookTest, ABoughtAreaShowsTheFloorOfTheHotelLevel) {
    SaveLvl(GetParam().lvl);
    Start(AreasInARow(1));
    for (const char* look : {"Look1", "Look2", "Look3"}) {
        EXPECT_EQ(Active(std::string("Hotel1Area1/Floors/Floor/") + look),
                  std::string(look) == GetParam().shown)
            << look;
    }
}

// The look follows the level until the looks run out: level 1 shows the first and level 2 the
// second, while level 4 is past the three the floor has and keeps the last.
INSTANTIATE_TEST_SUITE_P(Levels, FloorLookTest,
                         testing::Values(FloorCase{1, "Look1"}, FloorCase{2, "Look2"},
                                         FloorCase{4, "Look3"}));

TEST_F(AreaStatesTest, StepsOnALockedZoneRaiseTheNoticeEachTimeAndMoveNoCash) {
    Start(AreasInARow(2));
    manager->Model.Cash = 500;
    StepOn(2);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].position, Area(2).ItemBuyUpdate().Transform().Position());
    EXPECT_EQ(notices[0].lvl, 2);
    EXPECT_TRUE(IsOffered(2)) << "offered again for the next visit";
    // Taken off the list by hand, so that the next step has to put the zone back. Without this the
    // second IsOffered check would pass even if the step offered nothing.
    manager->RemoveItem(&Area(2).ItemBuyUpdate());
    StepOn(2);
    EXPECT_EQ(notices.size(), 2u);
    EXPECT_TRUE(IsOffered(2));
    EXPECT_EQ(manager->Model.Cash, 500);
    // The full price of area 2, 100 times its number: the steps took nothing from it.
    EXPECT_EQ(Area(2).Model().PricePurchase, 200);
    EXPECT_EQ(flights, 0);
}

TEST_F(AreaStatesTest, ReachingTheLevelOpensTheZoneAndOnlyThatOne) {
    Start(AreasInARow(3));
    SaveLvl(2);
    // Saving the level tells no area about it. This event is what makes the waiting areas test
    // their target: 2 is enough for area 2 and too low for area 3.
    manager->FireLevelChanged(2);

    ASSERT_TRUE(IsIn<AreaReadyToPurchaseState>(2));
    EXPECT_TRUE(IsIn<AreaWaitForLevelState>(3));
    EXPECT_FALSE(Area(2).Model().IsLocked);
    const Game::UI::EntityHudView& label = *Area(2).View().HudView();
    EXPECT_EQ(label.Info(), "New Area");
    EXPECT_THAT(label.Price(), HasSubstr("200"));
    EXPECT_TRUE(Object("Hotel1Area2").GetComponent<Game::Level::NavigationElement>()->Enabled());
    EXPECT_EQ(Area(2).ItemBuyUpdate().Model().Duration, 1.0f);
    EXPECT_TRUE(IsOffered(2));
    // The same step that raised a notice on the locked zone must raise none once the zone is for
    // sale.
    StepOn(2);
    EXPECT_THAT(notices, IsEmpty());
}

TEST_F(AreaStatesTest, BuyingAnAreaAnnouncesItOnceSavesItAndRemovesTheWallsBetweenBoughtAreas) {
    // Saved before Start, so area 2 comes up ready to purchase without any level event.
    SaveLvl(2);
    Start(AreasInARow(3));
    ASSERT_TRUE(IsIn<AreaReadyToPurchaseState>(2));
    manager->Model.Cash = 1000;
    int steps = 0;
    // The limit of 100 steps ends the loop if the zone stops taking cash, so the test fails on the
    // count instead of hanging.
    while (!Area(2).Model().IsPurchased && steps < 100) {
        StepOn(2);
        ++steps;
    }
    // The price of 200 at 10 a step takes 20 steps, leaves 800 of the 1000 and sends one cash
    // flight per step.
    EXPECT_EQ(steps, 20) << "10 cash a step at level 2";
    EXPECT_EQ(manager->Model.Cash, 800);
    EXPECT_EQ(flights, 20);
    EXPECT_THAT(purchased, ElementsAre(2));
    ASSERT_TRUE(IsIn<AreaPurchasedState>(2));
    EXPECT_EQ(OnDisk()["IsPurchasedHotel1Area2"], "1");
    EXPECT_THAT(Platform::Analytics::Current().Events(), testing::Contains("IsPurchasedHotel1Area2"));
    EXPECT_EQ(Area(2).ItemBuyUpdate().Model().Duration, 0.0f);
    EXPECT_FALSE(IsOffered(2));
    EXPECT_FALSE(Area(2).View().HudView()->gameObject().ActiveSelf());

    // The whole wall object goes, not just its look, which is why the path stops at To2.
    EXPECT_FALSE(Active("Hotel1Area1/Walls/To2")) << "both sides of 1 | 2 go";
    EXPECT_FALSE(Active("Hotel1Area2/Walls/To1"));
    EXPECT_TRUE(Active("Hotel1Area2/Walls/To3")) << "area 3 is not bought";
    EXPECT_TRUE(Active("Hotel1Area2/Walls/To3/Look2")) << "in the look of level 2";
    EXPECT_TRUE(Active("Hotel1Area2/Floors/Floor/Look2"));

    StepOn(2);
    EXPECT_EQ(manager->Model.Cash, 800) << "a paid zone takes nothing more";
    EXPECT_THAT(purchased, ElementsAre(2));

    // The neighbour bought later takes the remaining walls between them away on both sides.
    SaveLvl(3);
    manager->FireLevelChanged(3);
    // Buy sets the cash to 1,000,000 first, so the cash checks have to come before this point.
    Buy(3);
    EXPECT_THAT(purchased, ElementsAre(2, 3));
    EXPECT_FALSE(Active("Hotel1Area2/Walls/To3"));
    EXPECT_FALSE(Active("Hotel1Area3/Walls/To2"));
}

TEST_F(AreaStatesTest, BuyingAreaFourAtLevelFiveOpensAreaFive) {
    // Areas 2 and 3 load as bought from these keys, which leaves area 4 as the only one for sale
    // at level 4.
    Store().SetInt("IsPurchasedHotel1Area2", 1);
    Store().SetInt("IsPurchasedHotel1Area3", 1);
    SaveLvl(4);
    Start(AreasInARow(5));
    ASSERT_TRUE(IsIn<AreaReadyToPurchaseState>(4));
    ASSERT_TRUE(IsIn<AreaWaitForLevelState>(5));

    // The level is saved without its event reaching area 5: only area 4's purchase tests it again.
    SaveLvl(5);
    Buy(4);
    EXPECT_TRUE(IsIn<AreaReadyToPurchaseState>(5));
}

TEST_F(AreaStatesTest, AreaTwoWatchesNoOtherAreasPurchase) {
    Start(AreasInARow(3));
    SaveLvl(2);
    // The saved level already satisfies area 2, so if it listened to purchases, either of these
    // events would open it. They are raised without anything being bought.
    manager->FireAreaPurchased(&Area(1));
    manager->FireAreaPurchased(&Area(3));
    EXPECT_TRUE(IsIn<AreaWaitForLevelState>(2));
    // Area 3 watches area 2 only, and needs its own level.
    manager->FireAreaPurchased(&Area(2));
    // Here the event does come from the area it watches, but the saved level is 2 and area 3 needs
    // 3.
    EXPECT_TRUE(IsIn<AreaWaitForLevelState>(3));
}

TEST_F(AreaStatesTest, AnAreaBoughtInAnEarlierGameOpensItsWallsAtLoad) {
    // The saved level stays at its start value, so the purchase record alone decides that area 2
    // is bought.
    Store().SetInt("IsPurchasedHotel1Area2", 1);
    Start(AreasInARow(3));
    EXPECT_TRUE(IsIn<AreaPurchasedState>(2));
    EXPECT_FALSE(Active("Hotel1Area1/Walls/To2"));
    EXPECT_FALSE(Active("Hotel1Area2/Walls/To1"));
    EXPECT_TRUE(Active("Hotel1Area2/Walls/To3"));
    // The fixture adds its listener before the module initializes, so a purchase announced during
    // loading would show up here.
    EXPECT_THAT(purchased, IsEmpty()) << "loading buys nothing";
}

TEST_F(AreaStatesTest, CashPaidIntoAHalfPaidZoneIsKeptAcrossARestart) {
    SaveLvl(2);
    Start(AreasInARow(2));
    manager->Model.Cash = 30;
    // At 10 a step, 30 cash covers three of the five steps. The last two find no cash and must
    // leave the price at 200 - 30 = 170.
    for (int i = 0; i < 5; ++i) {
        StepOn(2);
    }
    EXPECT_EQ(manager->Model.Cash, 0);
    EXPECT_EQ(Area(2).Model().PricePurchase, 170);
    // Each step flushed the paid cash with the player's cash it came from.
    std::map<std::string, std::string> disk = OnDisk();
    // The record holds what has been paid so far, not what is left to pay.
    EXPECT_EQ(disk["PricePaidHotel1Area2"], "30");
    EXPECT_THAT(disk["model"], HasSubstr("\"Cash\":0"));

    // The game ends without another save; the next one reads the store from disk.
    Stop();
    // Puts a store freshly opened from the folder in place of the one in memory, so the level, the
    // paid part and the cash checked below can only come from disk.
    Platform::KeyValueStore::Install(Platform::KeyValueStore::Open(Platform::DataFolder(_folder.Path())));
    Start(AreasInARow(2));
    ASSERT_TRUE(IsIn<AreaReadyToPurchaseState>(2));
    EXPECT_EQ(Area(2).Model().PricePurchase, 170) << "only the rest is asked";
    EXPECT_THAT(Area(2).View().HudView()->Price(), HasSubstr("170"));
    EXPECT_EQ(manager->Model.Cash, 0);

    manager->Model.Cash = 1000;
    int steps = 0;
    while (!Area(2).Model().IsPurchased && steps < 100) {
        StepOn(2);
        ++steps;
    }
    // The remaining 170 at 10 a step takes 17 steps and leaves 830 of the 1000.
    EXPECT_EQ(steps, 17);
    EXPECT_EQ(manager->Model.Cash, 830);
    // The map is a copy taken at one moment, so it has to be read again to see the purchase.
    disk = OnDisk();
    // Uses count because indexing the map would add the missing key with an empty value.
    EXPECT_EQ(disk.count("PricePaidHotel1Area2"), 0u) << "the finished purchase drops the record";
    EXPECT_EQ(disk["IsPurchasedHotel1Area2"], "1");
}

TEST_F(AreaStatesTest, DisposingTheModuleEmptiesTheRegistriesAndEndsEveryArea) {
    Start(AreasInARow(3));
    Game::GameManager& gameManager = *manager;
    // Fetched before Dispose, because Area looks the controller up through the manager, whose area
    // map is empty afterwards. The controller itself lives on until the module is deleted, so its
    // state can still be read.
    Game::Level::AreaController& two = Area(2);
    module->Dispose();
    EXPECT_TRUE(gameManager.AreasMap.IsEmpty());
    EXPECT_TRUE(gameManager.Rooms.empty());
    EXPECT_TRUE(gameManager.Creations.empty());
    EXPECT_TRUE(gameManager.Entities.empty());
    EXPECT_EQ(two.CurrentState(), nullptr);
    EXPECT_TRUE(gameManager.Items().empty()) << "no zone is left on offer";

    // Nothing of the ended areas listens any more.
    gameManager.Model.SaveLvl(3);
    gameManager.FireLevelChanged(3);
    // The fixture's own listener accepts a null area and records it as 0, so this event can be
    // raised without one.
    gameManager.FireAreaPurchased(nullptr);
    two.ItemBuyUpdate().FirePlayerOnItem();
    EXPECT_THAT(notices, IsEmpty());
    EXPECT_EQ(two.CurrentState(), nullptr);
    // The frame after this frees the module. The last level event then runs with the module gone,
    // so a listener left behind would be called on a deleted object. Stop finds the pointer empty
    // and skips its own Dispose.
    Platform::DeferDelete(std::move(module));
    engine.Step();
    gameManager.FireLevelChanged(3);
}

// A place of area 2 that opens at progress 4, waiting as the hidden states of places wait.
class WaitingPlace final : public Game::Domain::EntityModel {
public:
    WaitingPlace() : EntityModel("Hotel1Room9", 0, Game::Domain::EntityType::Room) {
        Area = 2;
        TargetPurchaseValue = 4;
    }
    int GetLvlLength() const override { return 1; }
    void GetUpdatedValues() override {}

    void OnReady() { ++ready; }
    // A count rather than a flag, so that a wait which fires twice is noticed.
    int ready = 0;
};

TEST_F(AreaStatesTest, AHiddenPlaceOpensOnceWhenItsAreaIsBoughtAndTheProgressReached) {
    Start(AreasInARow(3));
    WaitingPlace place;
    Game::Level::PayIn::PurchaseWait wait;
    wait.Start(*manager, place, ::Core::Delegate<void()>::Bind<&WaitingPlace::OnReady>(&place));
    // Progress 6 is past the target of 4, so the unbought area is the only thing holding the place
    // back.
    Store().SetInt("HotelProgress1", 6);
    manager->FireProgressChanged(6);
    EXPECT_EQ(place.ready, 0) << "area 2 is not bought";

    SaveLvl(3);
    // Level 3 opens the zones of both areas 2 and 3, which lets the test buy 3 first and show that
    // a purchase elsewhere does not count.
    manager->FireLevelChanged(3);
    Buy(3);
    EXPECT_EQ(place.ready, 0) << "another area";
    Buy(2);
    EXPECT_EQ(place.ready, 1) << "its area's purchase tests with the saved progress";
    // Progress 7 would pass the test again, so a count still at 1 means the wait has stopped
    // listening.
    manager->FireProgressChanged(7);
    EXPECT_EQ(place.ready, 1) << "the wait ends at its first pass";

    Game::Level::PayIn::PurchaseWait progressWait;
    WaitingPlace other;
    // Area 2 is bought and 6 is saved by now, yet starting the wait does not fire it; it takes an
    // event. The event's own value counts: 3 is too low and 4, the target itself, is enough.
    progressWait.Start(*manager, other, ::Core::Delegate<void()>::Bind<&WaitingPlace::OnReady>(&other));
    manager->FireProgressChanged(3);
    EXPECT_EQ(other.ready, 0);
    manager->FireProgressChanged(4);
    EXPECT_EQ(other.ready, 1);
}

TEST_F(AreaStatesTest, TheDumpShowsWhatThePlayerSeesOfAnArea) {
    Start(AreasInARow(3));
    // Looks are counted from 0 and -1 means that none is shown, so a locked area has -1 for its
    // floor and for each wall while the walls still stand.
    EXPECT_EQ(
        Game::Level::AreaDumpView(Area(2)).dump(),
        R"({"label":{"active":true,"face":"Locked","info":"Level 2","price":""},"marker":false,)"
        R"("floors":[-1],"walls":[{"toward":1,"standing":true,"look":-1},{"toward":3,"standing":true,"look":-1}],)"
        R"("outerWalls":[-1]})");
    SaveLvl(2);
    manager->FireLevelChanged(2);
    Buy(2);
    // At level 2 each look is index 1. The wall toward area 1 no longer stands but keeps its look,
    // and the hidden label keeps its last texts, with the price down to 0.
    EXPECT_EQ(
        Game::Level::AreaDumpView(Area(2)).dump(),
        R"({"label":{"active":false,"face":"ReadyToPuchase","info":"Lvl 1","price":"<sprite=\"CashIcon\" index=0> 0"},)"
        R"("marker":false,"floors":[1],"walls":[{"toward":1,"standing":false,"look":1},)"
        R"({"toward":3,"standing":true,"look":1}],"outerWalls":[1]})");
}

} // namespace
