// The dispatch of paper carriers: a loader holding a roll goes to a cabin out of paper, else the
// first free loader fetches a roll from the supply room; each arrival plans anew.

#include "level/utility/UtilityFixture.h"

#include <gtest/gtest.h>

namespace {

using UtilityTest::FakeLoader;
using Orders = std::vector<std::string>;

class LoaderDispatch : public UtilityTest::UtilityFixture {
protected:
    void SetUp() override {
        UtilityFixture::SetUp();
        Open();
    }
    FakeLoader& L(int i) const { return *loaders[static_cast<std::size_t>(i)]; }
    static void AtUtility(FakeLoader& loader) { loader.FireStaffArrivedToUtility(); }
    static void AtCabin(FakeLoader& loader) { loader.FireArrivedToItem(); }
    static void AtHome(FakeLoader& loader) { loader.FireArrivedHome(); }
    // The player fetches a roll, stops at the cabin and the roll lands there.
    void PlayerRefills(int k) {
        StopAtPickup();
        LandAll();
        StopAt(Cabin(1, k).View().Position());
        LandAll();
        ASSERT_TRUE(Cabin(1, k).IsAvailable());
    }
    glm::vec3 CabinAt(int k) const { return Cabin(1, k).Transform().Position(); }
};

TEST_F(LoaderDispatch, TheFirstBoughtLoaderFetchesARollAndRefillsTheCabinTheOtherStaysHome) {
    StartHotel(2);
    UseUp(0);
    EXPECT_EQ(L(0).orders, Orders{"utility"});
    EXPECT_EQ(L(0).target, glm::vec3(-10.0f, 0.0f, 0.0f)) << "the pick-up spot";
    EXPECT_TRUE(IsOfferedItem(Cabin(1, 0))) << "not tied to the loader while it fetches";
    AtUtility(L(0));
    Frames(18);
    EXPECT_EQ(L(0).Inventories, 0) << "the roll still flies into its hands";
    Frames(1);
    EXPECT_EQ(L(0).Inventories, 1);
    EXPECT_EQ(L(0).LastOrder(), "cabin");
    EXPECT_EQ(L(0).target, CabinAt(0));
    EXPECT_FALSE(IsOfferedItem(Cabin(1, 0)));
    AtCabin(L(0));
    EXPECT_EQ(L(0).Inventories, 0);
    EXPECT_EQ(L(0).LastOrder(), "home");
    LandAll();
    EXPECT_TRUE(IsFree(1, 0)) << "refilled";
    AtHome(L(0));
    EXPECT_EQ(L(0).LastOrder(), "idle");
    EXPECT_TRUE(L(1).orders.empty());
    EXPECT_EQ(Module().Inventories().size(), 0u);
}

TEST_F(LoaderDispatch, OneLoaderForTwoCabinsFetchesAgainAfterTheFirst) {
    StartHotel(1);
    UseUp(0);
    UseUp(1);
    AtUtility(L(0));
    LandAll();
    EXPECT_EQ(L(0).target, CabinAt(0)) << "the first cabin still registered";
    AtCabin(L(0));
    EXPECT_EQ(L(0).orders, (Orders{"utility", "cabin", "utility"})) << "no roll left for the second";
    AtUtility(L(0));
    LandAll();
    EXPECT_EQ(L(0).target, CabinAt(1));
    AtCabin(L(0));
    LandAll();
    EXPECT_TRUE(IsFree(1, 0));
    EXPECT_TRUE(IsFree(1, 1));
}

TEST_F(LoaderDispatch, ALoaderFindingItsCabinRefilledKeepsItsRollForTheNextCabin) {
    StartHotel(1);
    UseUp(0);
    AtUtility(L(0));
    LandAll();
    ASSERT_EQ(L(0).LastOrder(), "cabin");
    PlayerRefills(0);
    AtCabin(L(0));
    EXPECT_EQ(L(0).Inventories, 1);
    EXPECT_EQ(L(0).LastOrder(), "home");
    EXPECT_TRUE(Module().StaffAvailableWithInventory().ContainsKey(&L(0)));
    AtHome(L(0));
    UseUp(1);
    EXPECT_EQ(L(0).LastOrder(), "cabin") << "straight there, no trip to the supply room";
    EXPECT_EQ(L(0).target, CabinAt(1));
    AtCabin(L(0));
    LandAll();
    EXPECT_TRUE(IsFree(1, 1));
}

TEST_F(LoaderDispatch, ALoaderDoneAtACabinStaysThereWhenAnEarlierListedOneIsSent) {
    StartHotel(1);
    UseUp(0);
    UseUp(1);
    // The second loader is bought now, in an area with no cabin out of paper: it stays home.
    L(1).area = 2;
    L(1).Buy();
    EXPECT_TRUE(L(1).orders.empty());
    AtUtility(L(0));
    LandAll();
    AtCabin(L(0));
    EXPECT_EQ(L(1).orders, Orders{"utility"}) << "the loader at home, listed first, fetches";
    EXPECT_EQ(L(0).LastOrder(), "cabin") << "the one at the cabin stays standing there";
}

TEST_F(LoaderDispatch, ACabinOutOfPaperAtLoadSendsEveryBoughtLoaderTheFirstRollRefillsIt) {
    RunOut(0);
    StartHotel(2);
    EXPECT_EQ(L(0).orders, Orders{"utility"});
    EXPECT_EQ(L(1).orders, Orders{"utility"});
    AtUtility(L(0));
    AtUtility(L(1));
    LandAll();
    EXPECT_EQ(L(0).LastOrder(), "cabin");
    EXPECT_EQ(L(1).LastOrder(), "home") << "with its roll";
    EXPECT_EQ(L(1).Inventories, 1);
}

TEST_F(LoaderDispatch, WithNoLoaderBoughtCabinsWaitForThePlayer) {
    RunOut(0);
    StartHotel(0);
    UseUp(1);
    EXPECT_TRUE(L(0).orders.empty());
    EXPECT_TRUE(L(1).orders.empty());
    EXPECT_TRUE(IsOfferedItem(Cabin(1, 0)));
    EXPECT_TRUE(IsOfferedItem(Cabin(1, 1)));
    L(0).Buy();
    EXPECT_EQ(L(0).orders, Orders{"utility"}) << "a loader bought later takes up the waiting cabin";
}

// A loader that gets its roll back takes the slot of the last one taken out of the map of
// loaders holding rolls, so it is asked first, ahead of one that was in the map before it.
TEST_F(LoaderDispatch, ALoaderReturningToTheMapOfRollsTakesTheFreedSlot) {
    RunOut(0);
    StartHotel(2);
    PlayerRefills(0);
    AtUtility(L(0));
    AtUtility(L(1));
    LandAll();
    ASSERT_EQ(L(0).LastOrder(), "home");
    ASSERT_EQ(L(1).LastOrder(), "home");
    UseUp(1);
    ASSERT_EQ(L(0).target, CabinAt(1)) << "the first in the map";
    PlayerRefills(1);
    AtCabin(L(0));
    ASSERT_EQ(L(0).Inventories, 1) << "it kept its roll";
    UseUp(0);
    EXPECT_EQ(L(0).LastOrder(), "cabin") << "back in its old slot, ahead of the other";
    EXPECT_EQ(L(1).LastOrder(), "home");
}

} // namespace
