// Hotel 1 of the default content played headless on a save where the lobby's cleaner is hired and
// room 0 was left used: the cleaner walks to the room's spot, and the hotel is left while it
// cleans. The hotel that loads again starts the cleaning over.

#include "game/GameStartBehaviour.h"
#include "game/manager/GameManager.h"
#include "game/states/GamePlayState.h"
#include "level/cleaner/CleanerController.h"
#include "level/cleaner/CleanerStates.h"
#include "level/entity/EntityModule.h"
#include "level/room/RoomController.h"
#include "level/room/RoomStates.h"
#include "platform/fx/ParticleSystem.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Both visits run in one game with one store, so the second hotel begins from what the first left
// there: the cleaner still hired and room 0 still used, since the cleaning was cut short.
TEST(CleanersEndToEnd, LeavingTheHotelWhileTheCleanerCleansEndsItCleanlyAndTheNextVisitCleansAgain) {
    Support::HeadlessGame game({.contentDir = HOTEL_SOURCE_DIR "/content"});
    game.Store().SetInt("IsPurchasedHotel1Cleaner1", 1);
    game.Store().SetInt("IsUsedHotel1Room0", 1);
    game.Boot();
    // Each helper looks its object up again on every call, so the same lambdas serve both visits;
    // a pointer kept across the reload would still name the first hotel's objects.
    const auto play = [&] { return game.StateAs<Game::States::GamePlayState>(); };
    const auto started = [&] { return play() != nullptr && play()->Player() != nullptr; };
    // Uses play() without a null check and the first cleaner without an empty check, so it may be
    // called only once started has held. It returns a reference, hence the throw when no entity
    // module is found.
    const auto cleaner = [&]() -> const Game::Level::CleanerController& {
        for (const auto& module : play()->LevelModules()) {
            if (const auto* found = dynamic_cast<const Game::Level::EntityModule*>(module.get())) {
                return *found->Cleaners().front();
            }
        }
        throw std::logic_error("no entity module");
    };
    const auto cleaning = [&] {
        return dynamic_cast<const Game::Level::CleanerCleaningState*>(cleaner().CurrentState()) != nullptr;
    };
    const auto roomZero = [&]() -> const Game::Level::RoomController& {
        return *play()->Manager()->Rooms.front();
    };

    ASSERT_TRUE(game.StepUntil(started, 600));
    // The front cleaner has to be the one the store marks as hired, or the waits below would watch
    // another.
    ASSERT_EQ(cleaner().Model().ID, "Hotel1Cleaner1");
    ASSERT_TRUE(game.StepUntil(cleaning, 1200)) << "the cleaner reaches room 0's spot";
    // Thirty more steps put the reload in the middle of the cleaning; the next check makes sure it
    // has not ended already.
    game.Step(30);
    ASSERT_TRUE(cleaning());
    ASSERT_NE(cleaner().View().CleaningParticle(), nullptr);
    EXPECT_TRUE(cleaner().View().CleaningParticle()->gameObject().ActiveInHierarchy());
    EXPECT_GT(roomZero().Items().front()->Model().Duration, 0.0f);

    game.StartBehaviour().Reload();
    ASSERT_TRUE(game.StepUntil(started, 600));
    EXPECT_TRUE(dynamic_cast<const Game::Level::RoomUsedState*>(roomZero().CurrentState()) != nullptr)
        << "the room was left used";
    // An exact comparison holds only while nothing has been counted down, so it is made before the
    // game is stepped again.
    EXPECT_EQ(roomZero().Items().front()->Model().Duration, roomZero().Model().CleaningTime)
        << "its cleaning starts over";
    EXPECT_FALSE(cleaning()) << "the new hotel's cleaner starts at home";
    ASSERT_TRUE(game.StepUntil(
        [&] {
            return dynamic_cast<const Game::Level::RoomAvailableState*>(roomZero().CurrentState()) != nullptr;
        },
        1800))
        << "and cleans the room";
    // The default of 1 makes a missing key fail too: the 0 must have been stored.
    EXPECT_EQ(game.Store().GetInt("IsUsedHotel1Room0", 1), 0);
    ASSERT_TRUE(game.StepUntil(
        [&] {
            return dynamic_cast<const Game::Level::CleanerIdleState*>(cleaner().CurrentState()) != nullptr;
        },
        1200));
}

// When the app quits, the hotel scene goes before the hotel's controllers end: a cleaner that
// is cleaning then must leave its effect alone.
TEST(CleanersEndToEnd, QuittingWhileTheCleanerCleansEndsIt) {
    // Held by pointer so that the test picks the moment the game is destroyed.
    auto game = std::make_unique<Support::HeadlessGame>(
        Support::HeadlessOptions{.contentDir = HOTEL_SOURCE_DIR "/content"});
    game->Store().SetInt("IsPurchasedHotel1Cleaner1", 1);
    game->Store().SetInt("IsUsedHotel1Room0", 1);
    game->Boot();
    // Polled from boot on, so a missing play state or entity module counts as not cleaning yet.
    const auto cleaning = [&] {
        const auto* play = game->StateAs<Game::States::GamePlayState>();
        if (play == nullptr) {
            return false;
        }
        for (const auto& module : play->LevelModules()) {
            if (const auto* found = dynamic_cast<const Game::Level::EntityModule*>(module.get())) {
                return dynamic_cast<const Game::Level::CleanerCleaningState*>(
                           found->Cleaners().front()->CurrentState()) != nullptr;
            }
        }
        return false;
    };
    ASSERT_TRUE(game->StepUntil(cleaning, 1800));
    // The destruction itself is under test: a crash or a hang here keeps the test from reaching
    // SUCCEED.
    game.reset();
    SUCCEED();
}

} // namespace
