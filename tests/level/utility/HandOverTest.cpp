// The player's rolls: handed out at the supply room's pick-up spot, taken back at its drop-off
// spot, thrown to a cabin out of paper, carried on the player's stack and restored at start.

#include "level/player/PlayerPauseState.h"
#include "level/utility/UtilityFixture.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Game::Domain::InventoryType;
// Moves rolls between the supply room, the player's stack and the cabins, and checks at which
// moment each move counts. A roll picked up joins the saved stack when it lands, while a roll
// thrown or given back leaves it at once, before its flight ends. Tests write the saved stack with
// SaveCarried before StartHotel, trigger a hand-over by stopping the player at a spot, and let
// Frames play the flight.
constexpr InventoryType Paper = InventoryType::ToiletPaper;

class HandOver : public UtilityTest::UtilityFixture {
protected:
    // Takes the kinds as comma-separated numbers, such as "1,1" for two rolls, and pastes them
    // into the saved model. It must run before StartHotel, which loads them.
    void SaveCarried(const std::string& kinds) {
        Store().SetString("model", R"({"Cash":0,"Hotel":1,"InventoryTypes":[)" + kinds + "]}");
    }
    std::string StoredModel() const { return Store().GetString("model", ""); }
    glm::vec3 RollAt(std::size_t i) const { return Module().PlayerInventories()[i]->View().Position(); }
    glm::vec3 StackPlace(int i) const { return playerController->GetInventoryPosition(i); }
    // Compares a roll with the stack place of the same index, with a small tolerance because
    // positions are computed in floats.
    bool OnItsPlace(std::size_t i) const {
        return glm::distance(RollAt(i), StackPlace(static_cast<int>(i))) < 1e-3f;
    }
};

TEST_F(HandOver, AStopAtThePickUpGivesOneRollThatCountsWhenItLandsUpToTheMaximum) {
    SaveCarried("1,1");
    StartHotel();
    Frames(5);
    StopAtPickup();
    ASSERT_EQ(Module().Inventories().size(), 3u) << "a roll is made at the supply room";
    EXPECT_EQ(Landed(), 2u);
    EXPECT_EQ(Carried().size(), 2u) << "not counted while it flies";
    const Platform::Transform& body = *Module().Inventories().back()->View().transform().Find("Body");
    // The flight lands on the 19th frame after the stop: 10 frames show the arc, 8 more still
    // leave the roll uncounted, and the next one lands it. Body is the part that rises, so its
    // height is read apart from the roll's own position.
    Frames(10);
    EXPECT_GT(body.LocalPosition().y, 0.2f) << "it rises in an arc";
    Frames(8);
    EXPECT_EQ(Landed(), 2u);
    Frames(1);
    ASSERT_EQ(Landed(), 3u);
    EXPECT_EQ(body.LocalPosition().y, 0.0f) << "and lands on the stack";
    EXPECT_EQ(Carried(), (std::vector<InventoryType>{Paper, Paper, Paper}));
    EXPECT_EQ(StoredModel(), R"({"Cash":0,"Hotel":1,"InventoryTypes":[1,1,1]})");
    Frames(2);
    EXPECT_TRUE(OnItsPlace(2)) << "on top of the other two";

    StopAtPickup();
    Frames(20);
    EXPECT_EQ(Module().Inventories().size(), 3u) << "the stack is full";
    EXPECT_EQ(Carried().size(), 3u);
}

TEST_F(HandOver, TwoStopsBeforeTheFirstRollLandsBothHandOutOneOverTheMaximum) {
    SaveCarried("1,1");
    StartHotel();
    // The maximum of 3 is held against landed rolls. With 2 landed, the first stop hands one out,
    // and 5 frames later the count is still 2, so the second stop does too: 2 + 2 = 4.
    StopAtPickup();
    Frames(5);
    StopAtPickup();
    Frames(20);
    EXPECT_EQ(Landed(), 4u);
    EXPECT_EQ(Carried().size(), 4u);
}

TEST_F(HandOver, AtACabinTheBottomRollFliesThereAndTheOthersSlideDown) {
    Open();
    RunOut(0);
    SaveCarried("1,1,1");
    StartHotel();
    Frames(5);
    Game::Level::ItemToiletController& cabin = Cabin(1, 0);
    ASSERT_TRUE(IsOfferedItem(cabin));
    Game::Level::InventoryController* bottom = Module().PlayerInventories()[0];
    Game::Level::InventoryController* middle = Module().PlayerInventories()[1];
    StopAt(cabin.View().Position());
    EXPECT_EQ(Carried().size(), 2u) << "saved at the throw";
    EXPECT_EQ(StoredModel(), R"({"Cash":0,"Hotel":1,"InventoryTypes":[1,1]})");
    EXPECT_EQ(Module().PlayerInventories()[0], middle);
    EXPECT_EQ(Module().InventoryItemMap().At(bottom), &cabin);
    EXPECT_FALSE(IsOfferedItem(cabin)) << "taken off the offer, as a loader's errand does";

    StopAt(cabin.View().Position()); // again before the roll lands
    EXPECT_EQ(Carried().size(), 2u) << "a cabin that a roll flies to is offered no other";
    Frames(5);
    EXPECT_TRUE(OnItsPlace(0)) << "the middle roll slid down to the bottom";
    // With the 5 frames before, 20 have passed since the throw, just over the 19 of a flight, so
    // the cabin has its paper.
    Frames(15);
    EXPECT_EQ(cabin.VisitsCount, 0) << "refilled";
    EXPECT_TRUE(IsFree(1, 0));
    EXPECT_EQ(Module().Inventories().size(), 2u) << "the thrown roll is gone";
    EXPECT_TRUE(Module().InventoryItemMap().IsEmpty());
}

// The thrown roll left the saved stack at the throw; the app quitting before it lands must not
// lose it: the cabin is saved refilled.
TEST_F(HandOver, QuittingWhileTheRollFliesToTheCabinSavesTheCabinRefilled) {
    Open();
    RunOut(0);
    SaveCarried("1,1");
    StartHotel();
    Frames(5);
    Game::Level::ItemToiletController& cabin = Cabin(1, 0);
    StopAt(cabin.View().Position());
    ASSERT_EQ(StoredModel(), R"({"Cash":0,"Hotel":1,"InventoryTypes":[1]})");
    ASSERT_EQ(SavedVisits(1, 0), 5) << "in the air";

    // At this point the store has the roll gone from the stack and the cabin still at 5 visits.
    // Quitting has to finish the delivery at once, or the next start would find neither roll nor
    // paper.
    engine.Quit();
    EXPECT_EQ(SavedVisits(1, 0), 0);
    EXPECT_TRUE(IsFree(1, 0));
    EXPECT_EQ(StoredModel(), R"({"Cash":0,"Hotel":1,"InventoryTypes":[1]})")
        << "the other roll stays carried";
    EXPECT_TRUE(Module().InventoryItemMap().IsEmpty());
    EXPECT_EQ(Module().Inventories().size(), 1u);
}

TEST_F(HandOver, AtTheDropOffTheTopRollGoesBackIntoThePool) {
    SaveCarried("1,1");
    StartHotel();
    Frames(5);
    Game::Level::InventoryController* top = Module().PlayerInventories()[1];
    StopAtDropoff();
    EXPECT_EQ(Carried().size(), 1u);
    EXPECT_EQ(StoredModel(), R"({"Cash":0,"Hotel":1,"InventoryTypes":[1]})");
    EXPECT_EQ(Landed(), 1u);
    EXPECT_NE(Module().PlayerInventories()[0], top);
    // The roll left the stack at the stop but exists until its flight back ends; then the pool
    // counts only the one still carried.
    Frames(19);
    EXPECT_EQ(Module().Inventories().size(), 1u);
    EXPECT_EQ(root->Find("Rolls")->GetComponent<Game::UI::ComponentPoolFactory>()->CountInstances(), 1);
}

// A roll taken back is kept and becomes the next roll handed out: it must fly and land on the
// stack as a freshly made roll does, with nothing left over from its last flight.
TEST_F(HandOver, ARollTakenBackIsHandedOutAgainAsAFreshOne) {
    SaveCarried("1,1");
    StartHotel();
    Frames(5);
    std::vector<const Game::Level::InventoryController*> before;
    for (const auto& roll : Module().Inventories()) {
        before.push_back(roll.get());
    }
    StopAtDropoff();
    Frames(20);
    ASSERT_EQ(Module().Inventories().size(), 1u);
    // Removing the roll still carried leaves only the one given back, so finding the new roll in
    // the list proves the reuse. The pointers are compared, not followed.
    std::erase(before, Module().Inventories().front().get());
    StopAtPickup();
    ASSERT_EQ(Module().Inventories().size(), 2u);
    EXPECT_NE(std::find(before.begin(), before.end(), Module().Inventories().back().get()), before.end())
        << "a removed controller is taken again";
    EXPECT_EQ(Landed(), 1u);
    Frames(40);
    EXPECT_EQ(Landed(), 2u);
    EXPECT_EQ(Carried().size(), 2u);
    EXPECT_TRUE(OnItsPlace(1));
    EXPECT_EQ(StoredModel(), R"({"Cash":0,"Hotel":1,"InventoryTypes":[1,1]})");
}

TEST_F(HandOver, SavedRollsGlideFromTheSupplyRoomOntoThePlayerAtStart) {
    SaveCarried("1,1,1");
    StartHotel();
    // Restored rolls count as landed from the first moment, even though they still have to glide
    // from the supply room to the player.
    ASSERT_EQ(Landed(), 3u);
    EXPECT_EQ(RollAt(2), glm::vec3(-10.0f, 1.0f, 2.0f)) << "made at the pick-up spot's aim point";
    Frames(4);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(OnItsPlace(i)) << i;
    }
}

TEST_F(HandOver, OfTwoSpotsAtEqualDistanceTheFirstListedWins) {
    struct Case {
        bool dropoffFirst;
        std::size_t carried;
    };
    // Starting with one roll, a win for the pick-up spot gives 1 + 1 = 2 carried and a win for the
    // drop-off gives 1 - 1 = 0, so the count tells which spot won.
    for (const Case c : {Case{false, 2u}, Case{true, 0u}}) {
        SCOPED_TRACE(c.dropoffFirst);
        SaveCarried("1");
        // Both spots 0.5 from (-10, 0, 0.5).
        StartHotel(0, true, UtilityTest::UtilityText(c.dropoffFirst, "[-10, 0, 1]"));
        StopAt({-10.0f, 0.0f, 0.5f});
        Frames(20);
        EXPECT_EQ(Carried().size(), c.carried);
    }
}

TEST_F(HandOver, SavedKindsWithoutASupplyAreDroppedWithOneWarningEach) {
    SaveCarried("1,7,7");
    Platform::LogCapture log;
    StartHotel();
    // Of the three saved kinds only the 1 survives. Kind 7 is listed twice but warned about once,
    // and the saved model is rewritten without it.
    EXPECT_EQ(Carried(), std::vector<InventoryType>{Paper});
    EXPECT_EQ(Landed(), 1u);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "kind 7"));
    EXPECT_EQ(StoredModel(), R"({"Cash":0,"Hotel":1,"InventoryTypes":[1]})");
}

TEST_F(HandOver, TheSupplyRoomHandsOutNothingUntilItsAreaIsBoughtAndTheProgressReached) {
    SaveProgress(2);
    SaveLvl(2); // area 2 is for sale from hotel level 2
    StartHotel(0, false, UtilityTest::UtilityText(false, "[-6, 0, 0]", "Utility2"));
    EXPECT_NE(dynamic_cast<Game::Level::UtilityHiddenState*>(Module().Utility()->CurrentState()), nullptr);
    EXPECT_FALSE(Active("Hotel1Utility0/Room"));
    manager->FireProgressChanged(2);
    EXPECT_NE(dynamic_cast<Game::Level::UtilityHiddenState*>(Module().Utility()->CurrentState()), nullptr)
        << "its area is not bought yet";
    StopAtPickup();
    Frames(20);
    EXPECT_TRUE(Carried().empty());

    // The progress was announced earlier, so buying the area meets the last condition and the room
    // goes straight from hidden to purchased.
    AreaTest::AreaFixture::Buy(2); // its area, paid on its zone
    EXPECT_NE(dynamic_cast<Game::Level::UtilityPurchasedState*>(Module().Utility()->CurrentState()), nullptr);
    EXPECT_TRUE(Active("Hotel1Utility0/Room"));
    EXPECT_NE(dynamic_cast<Game::Level::PlayerPauseState*>(playerController->CurrentState()), nullptr)
        << "held still while the camera shows it";
    StopAtPickup();
    Frames(20);
    EXPECT_EQ(Carried().size(), 1u);
}

} // namespace
