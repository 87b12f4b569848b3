// Hotel 1 of the default content played headless on a save where the lobby toilets and room 1 are
// bought and a receptionist serves desk 0: two guests reach the toilets one after the other, and
// the hotel is left while one is inside a cabin and the other walks to the second cabin.

#include "game/GameStartBehaviour.h"
#include "game/manager/GameManager.h"
#include "game/states/GamePlayState.h"
#include "level/reception/ReceptionModule.h"
#include "level/toilet/ToiletController.h"
#include "level/unit/UnitController.h"
#include "level/unit/UnitStates.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ToiletsEndToEnd, LeavingTheHotelWithAGuestInACabinAndOneOnItsWayEndsThemCleanly) {
    Support::HeadlessGame game({.contentDir = HOTEL_SOURCE_DIR "/content"});
    // The save is written before Boot, so that the hotel is already built with these purchases
    // when play starts.
    game.Store().SetInt("IsPurchasedHotel1WC1", 1);
    game.Store().SetInt("IsPurchasedHotel1Room1", 1);
    game.Store().SetInt("LvlHotel1Reception0", 1);
    game.Boot();
    // Looked up anew at each call, because the reload below replaces the hotel; a pointer kept
    // from before it could dangle.
    const auto play = [&] { return game.StateAs<Game::States::GamePlayState>(); };
    const auto started = [&] { return play() != nullptr && play()->Player() != nullptr; };
    ASSERT_TRUE(game.StepUntil(started, 600));
    // Throws when there is no reception, since an empty list would let the final count of zero
    // pass for the wrong reason.
    const auto customers = [&]() -> const std::vector<std::unique_ptr<Game::Level::UnitController>>& {
        for (const auto& module : play()->LevelModules()) {
            if (const auto* found = dynamic_cast<const Game::Level::ReceptionModule*>(module.get())) {
                return found->Customers();
            }
        }
        throw std::logic_error("no reception module");
    };
    // The state type is given explicitly, which for a generic lambda needs the
    // count.operator()<S>() form.
    const auto count = [&]<class S>() {
        int n = 0;
        for (const auto& customer : customers()) {
            n += dynamic_cast<const S*>(customer->CurrentState()) != nullptr ? 1 : 0;
        }
        return n;
    };
    // Both counts must hold after the same step; the test fails if that does not happen within
    // 3600 steps.
    ASSERT_TRUE(game.StepUntil(
        [&] {
            return count.operator()<Game::Level::UnitInToiletCabineState>() == 1 &&
                   count.operator()<Game::Level::UnitWalkToCabineState>() == 1;
        },
        3600))
        << "one guest inside a cabin, another on its way to the other";
    // Refers into the hotel about to be left, so it must not be used after Reload; `after` is
    // fetched afresh.
    const Game::Level::ToiletController& before = *play()->Manager()->Toilets.front();
    ASSERT_EQ(before.Model().ID, "Hotel1WC1");
    ASSERT_EQ(before.GetAvailableCabine(), nullptr) << "both cabins are taken";

    game.StartBehaviour().Reload();
    ASSERT_TRUE(game.StepUntil(started, 600));
    // Gives anything left over from the old guests time to show up in the checks below.
    game.Step(300);
    const Game::Level::ToiletController& after = *play()->Manager()->Toilets.front();
    EXPECT_EQ(after.Model().ID, "Hotel1WC1");
    EXPECT_EQ(after.Model().Cash, 0) << "no fee of the hotel that was left";
    // The default of 0 lets a missing key pass as well; the visit count on the next line must be
    // absent altogether.
    EXPECT_EQ(game.Store().GetInt("CashHotel1WC1", 0), 0);
    EXPECT_FALSE(game.Store().HasKey("VisitsCountHotel1WC1DropInventory0"));
    EXPECT_NE(after.GetAvailableCabine(), nullptr) << "the cabins start free again";
    EXPECT_EQ(count.operator()<Game::Level::UnitInToiletCabineState>(), 0);
}

} // namespace
