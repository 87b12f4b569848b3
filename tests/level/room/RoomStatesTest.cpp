// Rooms on the fixture hotel: the state each starts in from the saved data, their purchase, a
// guest's stay and its fee, the cleaning that makes them available again, and upgrades.

#include "level/room/RoomFixture.h"

#include <gmock/gmock.h>

namespace {

using Game::Level::RoomController;
using RoomTest::DefaultHotel;
using RoomTest::RoomFixture;
using RoomTest::RoomText;

class RoomStatesTest : public RoomFixture {
protected:
    // Pays the room's open upgrade with plenty of cash.
    void Upgrade(int number) {
        // Replaces whatever cash the manager held, so a test that checks cash must not do so after
        // this call.
        manager->Model.Cash = 1'000'000;
        const int lvl = Room(number).Model().Lvl;
        // Each call pays one portion, and the loop ends as soon as the level moves, so one upgrade
        // is bought at most. The limit of 1,000 ends the loop when no upgrade is open; callers
        // therefore assert the new level themselves.
        for (int i = 0; i < 1'000 && Room(number).Model().Lvl == lvl; ++i) {
            Room(number).ItemBuyUpdate().FirePlayerOnItem();
        }
    }
};

// One row of saved data and the state that a room must start in when it is loaded from it.
struct InitCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    int room;
    // False leaves the purchase key out of the store altogether instead of writing 0.
    bool bought;
    int isUsed; // -1: no key
    int progress;
    // The short class name of the expected state, as RoomState returns it.
    const char* state;
};

class RoomInitializeTest : public RoomStatesTest, public testing::WithParamInterface<InitCase> {};

// The keys are written before Start because the rooms choose their first state while loading.
// Everything checked afterwards follows from the expected state, apart from the furniture, which
// depends on the purchase.
TEST_P(RoomInitializeTest, TheSavedDataChoosesTheFirstState) {
    const InitCase& c = GetParam();
    const std::string id = "Hotel1Room" + std::to_string(c.room);
    if (c.bought) {
        Store().SetInt("IsPurchased" + id, 1);
    }
    if (c.isUsed >= 0) {
        Store().SetInt("IsUsed" + id, c.isUsed);
    }
    SaveProgress(c.progress);
    Start(DefaultHotel());

    RoomController& room = Room(c.room);
    EXPECT_EQ(RoomState(c.room), c.state);
    const bool used = std::string(c.state) == "RoomUsedState";
    EXPECT_EQ(room.IsAvailable, std::string(c.state) == "RoomAvailableState");
    for (const auto& spot : room.Items()) {
        EXPECT_EQ(IsOfferedItem(*spot), used) << "the spots of a used room are offered at load";
        // A used room loads with the full cleaning time of its level, 2 seconds here, on each
        // spot. In the other states nothing is left to clean.
        EXPECT_EQ(spot->Model().Duration, used ? 2.0f : 0.0f);
    }
    // The pay-in zone is checked just for the two states before purchase. A bought room may offer
    // the same zone for an upgrade, so its offer does not follow from the state alone.
    if (std::string(c.state) == "RoomReadyToPurchaseState") {
        EXPECT_TRUE(IsOfferedItem(room.ItemBuyUpdate()));
    } else if (std::string(c.state) == "RoomHiddenState") {
        EXPECT_FALSE(IsOfferedItem(room.ItemBuyUpdate()));
    }
    // Room 0 is furnished with no purchase key, so it counts as owned from the start.
    EXPECT_EQ(Active("Hotel1Room" + std::to_string(c.room) + "/Furnished"), c.bought || c.room == 0);
    EXPECT_EQ(Active("Hotel1Room" + std::to_string(c.room) + "/Mess"), used);
}

// Only the value 1 marks a room as used: a saved 2 loads as available, just like a missing key.
// The AreaNotBought row has progress 5 and still expects a hidden room, since room 2 lies in area
// 2, which is not bought.
INSTANTIATE_TEST_SUITE_P(Cases, RoomInitializeTest,
                         testing::Values(InitCase{"BoughtAndUsed", 1, true, 1, 0, "RoomUsedState"},
                                         InitCase{"BoughtAndUsedTwo", 1, true, 2, 0, "RoomAvailableState"},
                                         InitCase{"BoughtNotUsed", 1, true, -1, 0, "RoomAvailableState"},
                                         InitCase{"NotBoughtAtTarget", 1, false, -1, 1,
                                                  "RoomReadyToPurchaseState"},
                                         InitCase{"NotBoughtBelowTarget", 1, false, -1, 0, "RoomHiddenState"},
                                         InitCase{"AreaNotBought", 2, false, -1, 5, "RoomHiddenState"},
                                         InitCase{"RoomZeroFresh", 0, false, -1, 0, "RoomAvailableState"}),
                         [](const testing::TestParamInfo<InitCase>& param) { return param.param.name; });

TEST_F(RoomStatesTest, ScenesObjectsAreNamedAfterTheRoomsAndTheirRewardsFillTheProgressTable) {
    Start(DefaultHotel());
    // The scene text calls the object Room1; loading puts the hotel in front of the name. The
    // saved keys and the object paths in these tests use the longer form.
    EXPECT_EQ(Room(1).View().gameObject().Name(), "Hotel1Room1");
    EXPECT_EQ(Room(0).GetTotalReward(), 1);
    EXPECT_EQ(Room(1).GetTotalReward(), 3);
    const auto& table = root->GetComponent<Game::Level::LevelView>()->ProgressMaxMap();
    // The table is keyed by area and sums the rewards of its rooms: 1 + 3 = 4 for rooms 0 and 1 in
    // area 1.
    EXPECT_EQ(*table.TryGetValue(1), 4);
    EXPECT_EQ(*table.TryGetValue(2), 2);
    ASSERT_EQ(manager->Rooms.size(), 3u);
    EXPECT_EQ(manager->Entities.size(), 3u);
}

TEST_F(RoomStatesTest, ARoomForSaleIsBoughtInPortionsAndGrantsItsProgressOnce) {
    SaveProgress(1);
    Start(DefaultHotel());
    CountProgress();
    manager->Model.Cash = 100;
    RoomController& room = Room(1);
    ASSERT_EQ(RoomState(1), "RoomReadyToPurchaseState");
    EXPECT_TRUE(Active("Hotel1Room1/Hud"));

    // The price is 30 and each call pays 5, so five calls leave 5 to pay and the room is still for
    // sale.
    for (int i = 0; i < 5; ++i) {
        room.ItemBuyUpdate().FirePlayerOnItem();
    }
    EXPECT_EQ(room.Model().PricePurchase, 5);
    EXPECT_EQ(RoomState(1), "RoomReadyToPurchaseState");
    EXPECT_TRUE(Active("Hotel1Room1/Fx")) << "the pay-in effect shows while paying";
    EXPECT_TRUE(progressAdded.empty());

    // The sixth portion completes the price: 100 - 30 leaves 70 in cash, with one flight for each
    // portion. The change of state, the reward and the saving all happen inside this call, as no
    // frame is run in between.
    room.ItemBuyUpdate().FirePlayerOnItem();
    EXPECT_EQ(manager->Model.Cash, 70);
    EXPECT_EQ(flights, 6);
    EXPECT_EQ(RoomState(1), "RoomAvailableState");
    EXPECT_TRUE(room.IsAvailable);
    EXPECT_FALSE(Active("Hotel1Room1/Fx"));
    EXPECT_TRUE(Active("Hotel1Room1/Furnished"));
    EXPECT_THAT(progressAdded, testing::ElementsAre(2));
    EXPECT_EQ(OnDisk()["IsPurchasedHotel1Room1"], "1");
    // The record of the part paid is removed once the purchase itself is saved.
    EXPECT_EQ(OnDisk().count("PricePaidHotel1Room1"), 0u);
    EXPECT_FALSE(IsOfferedItem(room.ItemBuyUpdate())) << "no upgrade is due at progress 1";
}

TEST_F(RoomStatesTest, AHalfPaidRoomKeepsItsPaidPartAcrossARestart) {
    SaveProgress(1);
    Start(DefaultHotel());
    manager->Model.Cash = 100;
    for (int i = 0; i < 3; ++i) {
        Room(1).ItemBuyUpdate().FirePlayerOnItem();
    }
    // The second Start reads the same store, so the three portions of 5 already paid come off the
    // price of 30 and 15 remains.
    Start(DefaultHotel());
    EXPECT_EQ(Room(1).Model().PricePurchase, 15);
    EXPECT_EQ(RoomState(1), "RoomReadyToPurchaseState");
}

TEST_F(RoomStatesTest, AHiddenRoomGoesOnSaleWhenTheProgressReachesItsTarget) {
    Start(DefaultHotel());
    ASSERT_EQ(RoomState(1), "RoomHiddenState");
    EXPECT_FALSE(Active("Hotel1Room1/Hud"));
    EXPECT_TRUE(Active("Hotel1Room1/Site/Fence/Look0")) << "the building site shows in a bought area";
    EXPECT_FALSE(Active("Hotel1Room2/Site/Fence/Look0")) << "nothing shows in an area not bought";
    // The progress is stored before the event is fired, so that whoever reads the saved value on
    // hearing it finds 1.
    SaveProgress(1);
    manager->FireProgressChanged(1);
    EXPECT_EQ(RoomState(1), "RoomReadyToPurchaseState");
    EXPECT_TRUE(IsOfferedItem(Room(1).ItemBuyUpdate()));
}

TEST_F(RoomStatesTest, TheStayFeeAtTheLevelOfTheStayEndGoesToTheRoomWhichThenWaitsForCleaning) {
    Start(DefaultHotel());
    RoomController& room = Room(0);
    Occupy(0);
    ASSERT_EQ(RoomState(0), "RoomOccupiedState");
    EXPECT_FALSE(room.IsAvailable);
    EXPECT_TRUE(Active("Hotel1Room0/Dark"));

    // The stay lasts 6 seconds. After five the room is still occupied, and the upgrade falls in
    // the last second, so the fee and the cleaning time show which level is used at the end.
    Tick(1.0, 5);
    EXPECT_EQ(RoomState(0), "RoomOccupiedState");
    Upgrade(0);
    ASSERT_EQ(room.Model().Lvl, 1);
    EXPECT_EQ(RoomState(0), "RoomOccupiedState") << "an upgrade does not change the state";

    Tick(1.0);
    EXPECT_EQ(RoomState(0), "RoomUsedState");
    EXPECT_EQ(room.Model().Cash, 14) << "the stay fee of the level at the stay's end";
    EXPECT_EQ(OnDisk()["CashHotel1Room0"], "14");
    EXPECT_EQ(OnDisk()["IsUsedHotel1Room0"], "1");
    EXPECT_FALSE(Active("Hotel1Room0/Dark"));
    EXPECT_TRUE(Active("Hotel1Room0/Mess"));
    EXPECT_TRUE(IsOfferedItem(*room.Items()[0]));
    EXPECT_EQ(room.Items()[0]->Model().Duration, 1.0f) << "the cleaning time of the new level";
}

// A stay under way is not resumed: one of its 6 seconds has passed when the hotel loads again, and
// the room comes back free, with no fee check and no cleaning.
TEST_F(RoomStatesTest, ARoomOccupiedAtQuitLoadsAvailable) {
    Start(DefaultHotel());
    Occupy(0);
    Tick(1.0);
    Start(DefaultHotel());
    EXPECT_EQ(RoomState(0), "RoomAvailableState");
    EXPECT_TRUE(Room(0).IsAvailable);
}

TEST_F(RoomStatesTest, ATwoSpotRoomTurnsAvailableInTheFrameItsSecondSpotIsClean) {
    Store().SetInt("IsPurchasedHotel1Room1", 1);
    Store().SetInt("IsUsedHotel1Room1", 1);
    Start(DefaultHotel());
    RoomController& room = Room(1);
    ASSERT_EQ(RoomState(1), "RoomUsedState");
    EXPECT_TRUE(Active("Hotel1Room1/Spot0/Used/Look0"));
    EXPECT_FALSE(Active("Hotel1Room1/Spot0/Available/Look0"));

    // One of two spots is clean, so the room stays used, but this spot changes its look at once
    // without waiting for the other.
    Clean(*room.Items()[0]);
    EXPECT_EQ(RoomState(1), "RoomUsedState");
    EXPECT_FALSE(room.IsAvailable);
    EXPECT_TRUE(Active("Hotel1Room1/Spot0/Available/Look0"));
    EXPECT_TRUE(Active("Hotel1Room1/Spot1/Used/Look0"));

    Clean(*room.Items()[1]);
    EXPECT_EQ(RoomState(1), "RoomAvailableState");
    EXPECT_TRUE(room.IsAvailable);
    EXPECT_EQ(manager->FindAvailableRoom(), &Room(0)) << "the first available room in scene order";
    // Room 0 comes first in the list and hides room 1 from the search, so it has to be taken
    // before room 1 can be found.
    Room(0).IsAvailable = false;
    EXPECT_EQ(manager->FindAvailableRoom(), &room);
    EXPECT_EQ(OnDisk()["IsUsedHotel1Room1"], "0");
}

TEST_F(RoomStatesTest, FinishedEventsOfOtherSpotsAreIgnored) {
    Store().SetInt("IsUsedHotel1Room0", 1);
    Start(DefaultHotel());
    Game::Level::ItemController& stranger = Room(0).ItemBuyUpdate();
    stranger.ITEM_FINISHED.Add(::Core::Delegate<void(Game::Level::ItemController*)>::BindLambda(
        this, [](Game::Level::ItemController*) {}));
    // The event is raised on the room's own spot, so the room's listener does run, but the item
    // passed is the pay-in zone. If the listener did not check which item it got, this room with a
    // single spot would turn available.
    Room(0).Items()[0]->ITEM_FINISHED.Invoke(&stranger);
    EXPECT_EQ(RoomState(0), "RoomUsedState");
}

// A completed upgrade opens the room upgrade screen, whose choice grants the progress; a room
// with no interiors to choose from grants it at once, from the room, and holds nobody on a screen.
TEST_F(RoomStatesTest, ACompletedUpgradeOpensTheUpgradeScreenUnlessThereIsNoInteriorToChoose) {
    // The two passes differ only in whether the interiors have pictures. With them the screen
    // opens and no progress is granted yet; without them the screen stays closed and the reward of
    // 1 comes at once.
    for (const bool icons : {true, false}) {
        // The store outlives Start and the first pass leaves the room at level 1, so the level is
        // put back for the second pass to buy the same upgrade.
        Store().SetInt("LvlHotel1Room0", 0);
        Start(AreaTest::AreasInARow(1) + ", " + RoomText(0, 1, icons));
        CountProgress();
        Upgrade(0);
        ASSERT_EQ(Room(0).Model().Lvl, 1);
        EXPECT_EQ(hudManager.AdditionalHuds().size(), icons ? 1u : 0u) << icons;
        EXPECT_EQ(screen->ActiveSelf(), icons);
        EXPECT_EQ(progressAdded, icons ? std::vector<int>{} : std::vector<int>{1}) << icons;
        progressAdded.clear();
    }
}

TEST_F(RoomStatesTest, ARoomUpgradedWhileUsedKeepsItsRemainingCleaning) {
    Store().SetInt("IsUsedHotel1Room0", 1);
    Start(DefaultHotel());
    RoomController& room = Room(0);
    // Stands for a spot that is partly cleaned. The value differs from the new level's cleaning
    // time of 1, so a reset by the upgrade would show.
    room.Items()[0]->Model().Duration = 1.5f;
    Upgrade(0);
    ASSERT_EQ(room.Model().Lvl, 1);
    EXPECT_EQ(room.Items()[0]->Model().Duration, 1.5f);
    EXPECT_EQ(RoomState(0), "RoomUsedState");
    Clean(*room.Items()[0]);
    // The spot takes a new duration when a stay ends, so a whole stay of 6 seconds is run here in
    // one frame.
    Occupy(0);
    Tick(6.0);
    EXPECT_EQ(room.Items()[0]->Model().Duration, 1.0f) << "the next use takes the new cleaning time";
}

TEST_F(RoomStatesTest, ANewInteriorOnTheModelShowsInTheRoomAndItsSpots) {
    Start(DefaultHotel());
    RoomController& room = Room(0);
    room.Model().VisualIndex = 1;
    // Setting the index alone tells nobody; this call makes the room and its spots show the new
    // look.
    room.Model().SetChanged();
    EXPECT_TRUE(Active("Hotel1Room0/Inside/Look1"));
    EXPECT_FALSE(Active("Hotel1Room0/Inside/Look0"));
    EXPECT_TRUE(Active("Hotel1Room0/Spot0/Available/Look1"));
}

// With no spots there is no finished event to wait for, so the room has to leave the used state by
// itself or it would never be free again.
TEST_F(RoomStatesTest, ARoomWithoutCleaningSpotsIsAvailableAgainAtOnce) {
    Start(AreaTest::AreasInARow(1) + ", " + RoomText(0, 0));
    Occupy(0);
    Tick(6.0);
    EXPECT_EQ(RoomState(0), "RoomAvailableState");
    EXPECT_TRUE(Room(0).IsAvailable);
}

TEST_F(RoomStatesTest, TheDumpShowsTheRoomAsThePlayerSeesIt) {
    Store().SetInt("IsUsedHotel1Room0", 1);
    Start(DefaultHotel());
    const nlohmann::ordered_json view = Room(0).DumpView();
    EXPECT_EQ(view["furnished"], true);
    EXPECT_EQ(view["used"], true);
    EXPECT_EQ(view["dark"], false);
    EXPECT_EQ(view["interior"], 0);
    // Stops the test if the list is empty, because indexing past the end of a constant JSON array
    // is undefined.
    ASSERT_EQ(view["spots"].size(), 1u);
    EXPECT_EQ(view["spots"][0]["dirty"], true);
    EXPECT_EQ(view["spots"][0]["look"], "used");
}

// The free-room list answers what a look at every room in registration order would, whatever
// order the rooms change in, and forgets its rooms when they are taken off it.
TEST_F(RoomStatesTest, TheFirstAvailableRoomIsTheFirstInRegistrationOrderThroughEveryChange) {
    Start(DefaultHotel());
    ASSERT_EQ(manager->Rooms.size(), 3u);
    // The plain search that the manager's answer is compared with: the first room in list order
    // whose flag is set, or null when none is.
    const auto firstByLooking = [this]() -> RoomController* {
        for (RoomController* room : manager->Rooms) {
            if (room->IsAvailable) {
                return room;
            }
        }
        return nullptr;
    };
    // Every pattern of three rooms, reached by flipping one room at a time (a Gray code), so
    // that rooms become free and taken in every order.
    for (int step = 0; step < 16; ++step) {
        // Neighbouring values differ in one bit: steps 0 to 7 give 0, 1, 3, 2, 6, 7, 5, 4, and
        // step 8 returns from 4 to 0, again by one bit. The second round repeats the patterns on a
        // list that has already been through changes.
        const int pattern = (step % 8) ^ ((step % 8) >> 1);
        for (std::size_t i = 0; i < 3; ++i) {
            // Bit i stands for room i of the list, so pattern 6 means that the second and third
            // rooms are free and the first is taken.
            const bool available = (pattern >> i & 1) != 0;
            // Assigns only where the value differs, so a step of the sequence changes a single
            // room.
            if (static_cast<bool>(manager->Rooms[i]->IsAvailable) != available) {
                manager->Rooms[i]->IsAvailable = available;
            }
        }
        EXPECT_EQ(manager->FindAvailableRoom(), firstByLooking()) << "pattern " << pattern;
    }
    // Makes sure that a room is free just before the rooms go; otherwise the null below would
    // prove nothing.
    Room(2).IsAvailable = true;
    module->Dispose();
    EXPECT_EQ(manager->FindAvailableRoom(), nullptr) << "no room is on offer once the rooms are gone";
}

TEST_F(RoomStatesTest, DisposeWithdrawsTheDirtySpots) {
    Store().SetInt("IsUsedHotel1Room0", 1);
    Start(DefaultHotel());
    // The dirty spot must be on offer first, or the empty list after Dispose would say nothing
    // about withdrawal.
    ASSERT_FALSE(manager->Items().empty());
    module->Dispose();
    EXPECT_TRUE(manager->Items().empty());
    EXPECT_TRUE(manager->Rooms.empty());
}

} // namespace
