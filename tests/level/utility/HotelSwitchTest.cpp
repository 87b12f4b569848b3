// Leaving a hotel while rolls fly to the player, to a cabin and into a loader's hands: every roll
// and its flight end with the hotel, and nothing is touched after it has gone (run under the
// address sanitizer).

#include "game/states/GamePlayState.h"
#include "level/toilet/ToiletController.h"
#include "level/utility/UtilityFixture.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

namespace {

// Ends a hotel while rolls are in the air and then keeps stepping frames, so that a flight or
// listener left behind would touch freed objects. The first test stops the fixture's parts one by
// one; the second runs the whole game and reloads the hotel, which also shows what the saved stack
// holds afterwards.
class HotelSwitch : public UtilityTest::UtilityFixture {};

TEST_F(HotelSwitch, RollsInFlightEndWithTheHotel) {
    Open();
    RunOut(0);
    Store().SetString("model", R"({"Cash":0,"Hotel":1,"InventoryTypes":[1,1]})");
    StartHotel(1);
    Frames(5);
    loaders[0]->FireStaffArrivedToUtility(); // a roll flies into the loader's hands
    StopAt(Cabin(1, 0).View().Position());   // one flies to the cabin
    StopAtPickup();                          // one flies to the player
    // Three frames are well short of a flight, so all three rolls are still in the air. The total
    // of 4 is the 2 carried at the start, one of them now thrown, plus one made for the loader and
    // one for the player.
    Frames(3);
    ASSERT_EQ(Module().InventoryFlyingMap().Count(), 1);
    ASSERT_EQ(Module().InventoryItemMap().Count(), 1);
    ASSERT_EQ(Module().Inventories().size(), 4u);
    Platform::GameObject& pool = *root->Find("Rolls");
    StopUtility();
    EXPECT_EQ(pool.GetComponent<Game::UI::ComponentPoolFactory>()->CountInstances(), 0)
        << "every roll went back to its pool";
    StopToilets();
    Stop();
    // Runs past the end of any flight started above, so a leftover one would have reported its
    // arrival by now.
    Frames(30);
}

TEST(HotelSwitchEndToEnd, ReloadingTheHotelWithRollsFlyingToThePlayerAndToACabinRunsClean) {
    Support::HeadlessGame game({.contentDir = HOTEL_SOURCE_DIR "/content"});
    game.Store().SetInt("IsPurchasedHotel1Area1", 1);
    game.Store().SetInt("HotelProgress1", 5);
    game.Store().SetInt("IsPurchasedHotel1WC1", 1);
    game.Store().SetInt("VisitsCountHotel1WC1DropInventory0", 5);
    game.Store().SetString("model", R"({"Cash":0,"Hotel":1,"InventoryTypes":[1]})");
    game.Boot();
    // Looked up afresh at each call, because the reload replaces the running hotel; a pointer kept
    // from before it would dangle.
    const auto play = [&] { return game.StateAs<Game::States::GamePlayState>(); };
    const auto started = [&] { return play() != nullptr && play()->Player() != nullptr; };
    ASSERT_TRUE(game.StepUntil(started, 600));
    game.Step(10);
    const auto utility = [&]() -> const Game::Level::UtilityModule& {
        for (const auto& module : play()->LevelModules()) {
            if (const auto* found = dynamic_cast<const Game::Level::UtilityModule*>(module.get())) {
                return *found;
            }
        }
        throw std::logic_error("no utility module");
    };
    Game::Level::PlayerController& player = *play()->Player();
    const auto stopAt = [&](const glm::vec3& position) {
        player.View().transform().SetPosition(position);
        player.SwitchToState(std::make_unique<Game::Level::PlayerIdleState>());
    };
    ASSERT_TRUE(utility().Utility()->IsPurchased());
    ASSERT_EQ(utility().PlayerInventories().size(), 1u);
    stopAt(play()->Manager()->Toilets.front()->Cabins()[0]->View().Position());
    stopAt(utility().Utility()->ItemsMap().At(Game::Domain::InventoryType::ToiletPaper)->Position());
    game.Step(3);
    ASSERT_EQ(utility().InventoryItemMap().Count(), 1) << "a roll flies to the cabin";
    ASSERT_EQ(utility().Inventories().size(), 2u) << "and one to the player";

    game.StartBehaviour().Reload();
    ASSERT_TRUE(game.StepUntil(started, 600));
    game.Step(60);
    // The one saved roll left the stack when it was thrown, and the second was still flying, so
    // the reloaded hotel starts with none.
    EXPECT_TRUE(utility().Inventories().empty())
        << "the roll still flying to the player had not been counted";
    EXPECT_NE(game.Store().GetString("model", "").find("\"InventoryTypes\":[]"), std::string::npos);
}

} // namespace
