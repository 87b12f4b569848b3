// The loaders on the fixture hotel: their first state from the saved data, the wait for their
// area and progress, the purchase and the level-by-level upgrades on their zone, the walks the
// utility module orders and the arrivals they report, and their end.

#include "level/loader/LoaderFixture.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

using Game::Level::LoaderController;

// Adds nothing to the fixture; it gives the tests their suite name and is the common base of the
// two parameterized suites below.
class Loaders : public LoaderTest::LoaderFixture {};

TEST_F(Loaders, ABoughtLoaderStandsAtHomeIsReportedBoughtOnceAndOffersItsZoneOnlyWhileUpgradable) {
    // The save is written before StartHotel, because the loader picks its first state from it
    // while InitializeStaff runs.
    SaveAreaBought(2);
    SaveBought();
    SaveProgress(7);
    StartHotel();
    EXPECT_EQ(State(), "LoaderIdleState");
    // The fixture attaches its listeners before it calls InitializeStaff, so a report raised
    // inside that call is already counted here.
    EXPECT_EQ(purchased, 1) << "raised during InitializeStaff";
    EXPECT_TRUE(Unit().gameObject().ActiveInHierarchy());
    // The fixture text gives the character no rotation, so the half turn comes from the loader's
    // own start.
    EXPECT_NEAR(Unit().transform().EulerAngles().y, 180.0f, 1e-3f);
    EXPECT_FALSE(Agent().Enabled());
    EXPECT_FLOAT_EQ(loader->Model().Speed, 2.0f);
    EXPECT_EQ(loader->Area(), -1) << "loaders serve every area";
    EXPECT_EQ(loader->TargetInventory(), Game::Domain::InventoryType::ToiletPaper);
    EXPECT_EQ(loader->InventoryHolder(), &root->Find("Hotel1Loader1/Unit/Holder")->transform());
    EXPECT_EQ(loader->View().gameObject().Name(), "Hotel1Loader1");
    // The first upgrade needs progress 8.
    EXPECT_FALSE(IsZoneOffered());
    EXPECT_FALSE(IsLabelShown());

    SaveProgress(8);
    manager->FireProgressChanged(8);
    EXPECT_TRUE(IsZoneOffered());
    EXPECT_TRUE(IsLabelShown());
    EXPECT_STREQ(loader->View().HudView()->Face(), "ReadyToUpdate");
    Frame();
    EXPECT_EQ(purchased, 1) << "and never again";
}

// One row of saved data and the state it must lead to. The state is compared with the short type
// name that State() returns, so renaming a state class means changing the rows too.
struct StartCase {
    const char* name;
    bool bought;
    bool areaBought;
    int progress;
    const char* state;
};

class LoaderStart : public Loaders, public testing::WithParamInterface<StartCase> {};

TEST_P(LoaderStart, TheSavedDataChoosesTheFirstState) {
    const StartCase& c = GetParam();
    if (c.bought) {
        SaveBought();
    }
    if (c.areaBought) {
        SaveAreaBought(2);
    }
    SaveProgress(c.progress);
    StartHotel();
    EXPECT_EQ(State(), c.state);
    // This holds for the bought row as well: a loader whose area is not bought stays hidden and
    // does not report its purchase.
    EXPECT_EQ(purchased, 0);
    // The expected state also settles what the zone and label must show: both appear in the one
    // row that is for sale and in none of the hidden ones.
    const bool forSale = std::string(c.state) == "LoaderReadyToPurchaseState";
    EXPECT_EQ(IsZoneOffered(), forSale);
    EXPECT_EQ(IsLabelShown(), forSale);
    EXPECT_FALSE(Unit().gameObject().ActiveInHierarchy()) << "the character shows once bought";
}

// Loader 1 needs area 2 and progress 5. The first two rows sit on either side of that progress, 5
// and 4; the last two use 9, well past it, so that the area alone keeps the loader hidden. The
// names become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderStart,
    testing::Values(StartCase{"ForSaleAtItsTargetProgress", false, true, 5, "LoaderReadyToPurchaseState"},
                    StartCase{"HiddenBelowItsTargetProgress", false, true, 4, "LoaderHiddenState"},
                    StartCase{"HiddenWhileItsAreaIsNotBought", false, false, 9, "LoaderHiddenState"},
                    StartCase{"BoughtButItsAreaIsNotHidden", true, false, 9, "LoaderHiddenState"}),
    [](const testing::TestParamInfo<StartCase>& p) { return std::string(p.param.name); });

TEST_F(Loaders, AHiddenLoaderGoesOnSaleWhenTheProgressOrItsAreaComes) {
    // Progress 6 already meets the target of 5, so the area is the one thing the loader still
    // waits for.
    SaveProgress(6);
    SaveLvl(2); // so that area 2 is for sale
    StartHotel();
    ASSERT_EQ(State(), "LoaderHiddenState");
    // The purchase event may carry no area at all; the hidden state has to take null without going
    // on sale.
    manager->FireAreaPurchased(nullptr);
    EXPECT_EQ(State(), "LoaderHiddenState");
    manager->FireAreaPurchased(&Area(1));
    EXPECT_EQ(State(), "LoaderHiddenState") << "another area";
    Buy(2);
    EXPECT_EQ(State(), "LoaderReadyToPurchaseState");
    EXPECT_TRUE(IsZoneOffered());

    // The running loader is ended before the saved progress is set back. The area bought above
    // stays saved, so this time only the progress is missing.
    StopLoader();
    SaveProgress(2);
    StartHotel();
    ASSERT_EQ(State(), "LoaderHiddenState") << "area 2 is bought, the progress is short";
    // 4 is one short of the target of 5, which shows that the target itself is enough and that
    // smaller steps leave the loader hidden.
    manager->FireProgressChanged(4);
    EXPECT_EQ(State(), "LoaderHiddenState");
    manager->FireProgressChanged(5);
    EXPECT_EQ(State(), "LoaderReadyToPurchaseState");
}

TEST_F(Loaders, TheLastPaymentMayGoBelowZeroAndStillBuysTheLoader) {
    SaveAreaBought(2);
    SaveProgress(5);
    StartHotel();
    ASSERT_EQ(State(), "LoaderReadyToPurchaseState");
    manager->Model.Cash = 0;
    StepOnZone();
    EXPECT_EQ(loader->Model().PricePurchase, 52) << "no cash, nothing moves";
    EXPECT_EQ(flights, 0);

    manager->Model.Cash = 1000;
    // Ten steps at 5 each take 50 from the price of 52, so 2 are left and the loader is still for
    // sale.
    for (int step = 0; step < 10; ++step) {
        StepOnZone();
    }
    EXPECT_EQ(loader->Model().PricePurchase, 2);
    EXPECT_EQ(State(), "LoaderReadyToPurchaseState");
    EXPECT_EQ(purchased, 0);
    StepOnZone(); // 5 at hotel level 1, 3 more than is left
    EXPECT_EQ(loader->Model().PricePurchase, -3);
    // No frame runs between the steps, so the purchase, the save, the report and the change to the
    // idle state all happen inside the last step's event.
    EXPECT_TRUE(loader->Model().IsPurchased);
    EXPECT_EQ(Store().GetInt("IsPurchasedHotel1Loader1", 0), 1);
    EXPECT_EQ(manager->Model.Cash, 1000 - 55) << "the surplus is not returned";
    // One flight for each step that paid: ten in the loop and the last one. The step taken without
    // cash made none.
    EXPECT_EQ(flights, 11);
    EXPECT_EQ(State(), "LoaderIdleState");
    EXPECT_EQ(purchased, 1);
    EXPECT_TRUE(Unit().gameObject().ActiveInHierarchy());
    EXPECT_FALSE(IsZoneOffered()) << "the first upgrade needs progress 8";

    StepOnZone();
    EXPECT_EQ(manager->Model.Cash, 945) << "a bought loader's zone below its upgrade target takes nothing";
}

TEST_F(Loaders, TheLastUpgradeHidesTheLabelAndTheZoneTakesNothingMore) {
    SaveAreaBought(2);
    SaveBought();
    // 20 is past the targets of both upgrades, 8 and 12, so from here on only the payments decide
    // the level.
    SaveProgress(20);
    StartHotel();
    ASSERT_TRUE(IsZoneOffered());
    manager->Model.Cash = 1000;
    // Six steps at 5 pay the 30 of the first upgrade exactly. Level 0 becomes 1, and the price
    // moves on to the 40 of the second.
    for (int step = 0; step < 6; ++step) {
        StepOnZone();
    }
    EXPECT_EQ(loader->Model().Lvl, 1);
    EXPECT_EQ(Store().GetInt("LvlHotel1Loader1", 0), 1);
    EXPECT_FLOAT_EQ(loader->Model().Speed, 3.0f);
    EXPECT_EQ(loader->Model().PriceUpdate, 40);
    EXPECT_TRUE(IsZoneOffered()) << "the next upgrade is open at progress 20";
    EXPECT_TRUE(IsLabelShown());

    // Eight steps at 5 pay the 40 and reach level 2, the last one configured.
    for (int step = 0; step < 8; ++step) {
        StepOnZone();
    }
    EXPECT_EQ(loader->Model().Lvl, 2);
    EXPECT_TRUE(loader->Model().IsMaxed);
    EXPECT_FLOAT_EQ(loader->Model().Speed, 4.0f);
    EXPECT_FALSE(IsLabelShown());
    EXPECT_FALSE(IsZoneOffered());
    EXPECT_EQ(manager->Model.Cash, 1000 - 70);

    // The event is raised on the zone directly, so it gets there although the zone is no longer
    // offered. The progress event in between must not offer the zone again either.
    StepOnZone();
    manager->FireProgressChanged(30);
    StepOnZone();
    EXPECT_EQ(manager->Model.Cash, 930) << "a late step on a maxed loader takes nothing";
    // Six payments for the first upgrade and eight for the second; the two late steps add none.
    EXPECT_EQ(flights, 14);
    EXPECT_FALSE(IsZoneOffered());
    EXPECT_EQ(State(), "LoaderIdleState") << "upgrades do not move the loader";
}

TEST_F(Loaders, AnUpgradeOnTheWayShowsFromTheNextWalk) {
    SaveAreaBought(2);
    SaveBought();
    SaveProgress(8);
    StartHotel();
    // This hotel has no floor and no frame is run, so the loader stays in this walk for as long as
    // the test needs it.
    loader->WalkToItem(glm::vec3(0.0f, 0.0f, 20.0f));
    ASSERT_EQ(State(), "LoaderWalkToItemState");
    EXPECT_TRUE(Agent().Enabled());
    EXPECT_FLOAT_EQ(Agent().Speed, 2.0f);
    EXPECT_TRUE(IsZoneOffered()) << "a walking loader can be upgraded";

    manager->Model.Cash = 1000;
    for (int step = 0; step < 6; ++step) {
        StepOnZone();
    }
    ASSERT_EQ(loader->Model().Lvl, 1);
    EXPECT_FLOAT_EQ(Agent().Speed, 2.0f) << "the walk under way keeps its speed";
    EXPECT_EQ(State(), "LoaderWalkToItemState");

    // The new order replaces the walk under way without an arrival. Starting a walk sets the
    // agent's speed from the model, which is why the upgrade shows only now.
    loader->WalkHome();
    EXPECT_FLOAT_EQ(Agent().Speed, 3.0f);
    // The cast to a reference throws if the current state is not a walk, so a wrong state fails
    // the test here.
    EXPECT_EQ(dynamic_cast<const Game::Level::LoaderWalkState&>(*loader->CurrentState()).EndPosition(),
              glm::vec3(0.0f, 0.0f, 6.0f))
        << "home is where the character stood when the loader was built";
}

TEST_F(Loaders, OnTheFloorTheLoaderWalksAtTheSpeedOfItsLevelAndArrives) {
    SaveAreaBought(2);
    SaveBought();
    SaveProgress(8);
    StartHotel(true);
    const glm::vec3 home = loader->InitialPosition();
    const glm::vec3 cabin(0.0f, 0.0f, 2.0f);
    loader->WalkToItem(cabin);
    // Sixty frames make one second, which at speed 2 covers half of the 4 between home and the
    // cabin.
    Tick(1.0 / 60.0, 60);
    EXPECT_NEAR(glm::distance(Unit().Position(), home), 2.0f, 0.1f) << "a second at speed 2";
    manager->Model.Cash = 1000;
    for (int step = 0; step < 6; ++step) {
        StepOnZone();
    }
    ASSERT_EQ(loader->Model().Lvl, 1);
    // About 2 are left at speed 2, some 60 frames, so 120 is ample. The loop must stop at the
    // first report, because a walk that gets no new order reports again on every tick and the
    // count would pass 1.
    for (int frame = 0; frame < 120 && arrivedToItem == 0; ++frame) {
        Frame();
    }
    EXPECT_EQ(arrivedToItem, 1);
    EXPECT_LE(glm::distance(Unit().Position(), cabin), 0.05f);

    loader->WalkHome();
    Tick(1.0 / 60.0, 30);
    EXPECT_NEAR(glm::distance(Unit().Position(), cabin), 1.5f, 0.1f) << "half a second at speed 3";
    for (int frame = 0; frame < 120 && arrivedHome == 0; ++frame) {
        Frame();
    }
    EXPECT_EQ(arrivedHome, 1);
    // Arriving home does not end the walk state by itself; the order to idle does, and it switches
    // the agent off.
    loader->Idle();
    EXPECT_FALSE(Agent().Enabled());
    EXPECT_LE(glm::distance(Unit().Position(), home), 0.05f);
}

TEST_F(Loaders, APointJustOffTheFloorIsReachedAtTheFloorsEdgeAndAFarOneNever) {
    SaveAreaBought(2);
    SaveBought();
    StartHotel(true);
    // The floor ends at x = 5, and the agent keeps its radius from the edge.
    const glm::vec3 nearEdge(4.95f, 0.0f, 4.0f);
    loader->WalkToItem(nearEdge);
    // This refers to the current state, so it is read only until the next order is given.
    const auto& walk = dynamic_cast<const Game::Level::LoaderWalkState&>(*loader->CurrentState());
    // The ordered end is kept as given, while the point the agent can really reach is held apart
    // from it and lies further in.
    EXPECT_EQ(walk.EndPosition(), nearEdge);
    EXPECT_LT(walk.ReachPosition().x, 4.95f);
    EXPECT_LE(glm::distance(walk.ReachPosition(), nearEdge), Game::Level::LoaderWalkState::SnapDistance);
    for (int frame = 0; frame < 300 && arrivedToItem == 0; ++frame) {
        Frame();
    }
    EXPECT_EQ(arrivedToItem, 1);
    // Arrival is measured to the reachable point; measured to the ordered one, the agent could
    // stay too far away to ever report.
    EXPECT_LE(glm::distance(Unit().Position(), walk.ReachPosition()), 0.05f);

    // The floor ends at z = 9. Ten seconds at speed 2 would cover 20, about twice the way, so a
    // missing report is not for lack of time.
    loader->WalkToItem(glm::vec3(0.0f, 0.0f, 12.0f));
    Tick(1.0 / 60.0, 600);
    EXPECT_EQ(arrivedToItem, 1) << "three off the floor: never there";
    EXPECT_EQ(State(), "LoaderWalkToItemState");
}

// One kind of walk: the order that starts it, the fixture counter its arrival must raise, and the
// state expected afterwards. The counter is a member pointer, so one test body can read whichever
// belongs to the row.
struct ArrivalCase {
    const char* name;
    void (*order)(LoaderController&, const glm::vec3&);
    int LoaderTest::LoaderFixture::*count;
    const char* stateAfter;
};

class LoaderArrival : public Loaders, public testing::WithParamInterface<ArrivalCase> {};

// Each walk reports its arrival once the character is within 0.05 of the end: 0.06 is not there.
TEST_P(LoaderArrival, WithinFiveHundredthsCountsAndSixDoesNot) {
    const ArrivalCase& c = GetParam();
    SaveAreaBought(2);
    SaveBought();
    StartHotel();
    // WalkHome takes no point and goes to the initial position, so the end has to be chosen to
    // match the order.
    const glm::vec3 end = c.count == &LoaderTest::LoaderFixture::arrivedHome ? loader->InitialPosition()
                                                                             : glm::vec3(0.0f, 0.0f, 2.0f);
    c.order(*loader, end);
    const std::string walking = State();
    // Without a floor the agent does not move the character, so the test places it. The offset is
    // along x alone, which makes it the exact distance to the end.
    Unit().transform().SetPosition(end + glm::vec3(0.06f, 0.0f, 0.0f));
    Frame();
    EXPECT_EQ(this->*c.count, 0);
    EXPECT_EQ(State(), walking);

    Unit().transform().SetPosition(end + glm::vec3(0.05f, 0.0f, 0.0f));
    Frame();
    EXPECT_EQ(this->*c.count, 1);
    EXPECT_EQ(State(), c.stateAfter);
    Frame();
    // A walk that ends in a report and gets no order keeps reporting every tick; the supply room
    // is a state of its own and reports once.
    EXPECT_EQ(this->*c.count, std::string(c.stateAfter) == walking ? 2 : 1);
    // The sum equals the row's own counter only if the other two are still zero.
    EXPECT_EQ(arrivedHome + arrivedToItem + arrivedToUtility, this->*c.count) << "no other report";
}

INSTANTIATE_TEST_SUITE_P(
    Walks, LoaderArrival,
    testing::Values(ArrivalCase{"ToACabin", [](LoaderController& l, const glm::vec3& p) { l.WalkToItem(p); },
                                &LoaderTest::LoaderFixture::arrivedToItem, "LoaderWalkToItemState"},
                    ArrivalCase{"ToTheUtility",
                                [](LoaderController& l, const glm::vec3& p) { l.WalkToUtility(p); },
                                &LoaderTest::LoaderFixture::arrivedToUtility, "LoaderArrivedToUtilityState"},
                    ArrivalCase{"Home", [](LoaderController& l, const glm::vec3&) { l.WalkHome(); },
                                &LoaderTest::LoaderFixture::arrivedHome, "LoaderWalkHomeState"}),
    [](const testing::TestParamInfo<ArrivalCase>& p) { return std::string(p.param.name); });

TEST_F(Loaders, ALoaderDisposedMidWalkLeavesNoListenerBehind) {
    SaveAreaBought(2);
    SaveBought();
    SaveProgress(8);
    StartHotel();
    // Others may listen to the progress as well, so the count is compared with this one, less the
    // loader's own, and not with zero.
    const std::size_t progressListeners = manager->PROGRESS_CHANGED.Count();
    loader->WalkToUtility(glm::vec3(0.0f, 0.0f, 2.0f));
    ASSERT_TRUE(IsZoneOffered());
    // Taken while the loader runs and read again after Dispose, which is possible because the
    // loader is not handed over for deletion until the end of the test.
    Game::Level::ItemController& zone = loader->ItemBuyUpdate();
    ASSERT_EQ(zone.PLAYER_ON_ITEM.Count(), 1);

    loader->Dispose();
    EXPECT_EQ(loader->CurrentState(), nullptr);
    EXPECT_EQ(zone.PLAYER_ON_ITEM.Count(), 0);
    EXPECT_EQ(manager->PROGRESS_CHANGED.Count(), progressListeners - 1);
    EXPECT_FALSE(IsZoneOffered());
    EXPECT_TRUE(manager->Loaders.empty());
    // Its tick is gone: standing at the end, it reports nothing, and orders after the end are
    // ignored.
    Unit().transform().SetPosition(glm::vec3(0.0f, 0.0f, 2.0f));
    // The character stands exactly at the end of the walk, so a tick still running would report an
    // arrival in this frame.
    Frame();
    EXPECT_EQ(arrivedToUtility, 0);
    loader->WalkHome();
    EXPECT_EQ(loader->CurrentState(), nullptr);

    // Freed after the frame; the hotel goes on ticking and announcing without it (the sanitizer
    // build catches any call into it).
    Platform::DeferDelete(std::move(loader));
    // The frames let the deferred deletion happen before the events below are raised. The
    // fixture's pointer is empty by then, so TearDown does not dispose the loader a second time.
    Frame();
    Frame();
    manager->FireProgressChanged(12);
    manager->FireAreaPurchased(&Area(1));
}

} // namespace
