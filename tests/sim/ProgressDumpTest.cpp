// The dump's view of progress on the default content: the hotel's progress table, the icons in
// flight and the level-up screen's texts in the overlay.

#include "config/GameConstants.h"
#include "game/manager/GameManager.h"
#include "game/states/GamePlayState.h"
#include "level/player/PlayerController.h"
#include "platform/ui/Button.h"
#include "sim/HotelProbe.h"
#include "support/HeadlessGame.h"
#include "ui/hud/GameView.h"
#include "ui/hud/HudManager.h"
#include "ui/screens/levelup/LevelUpHudView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Json = Sim::Json;

// Starts two points short of level 1's end so that a single award completes it: 16 saved plus the
// 2 fired below make 18. The overlay is read at each stage: idle, icons in flight, level-up screen
// open, screen closed.
TEST(ProgressDump, TheOverlayShowsTheIconsInFlightThenTheLevelUpScreenUntilItCloses) {
    Support::HeadlessGame game({.contentDir = HOTEL_SOURCE_DIR "/content"});
    game.Store().SetInt("HotelProgress1", 16);
    game.Boot();
    // Looked up afresh on each call, since the state changes while the game loads; the wait below
    // checks for null before it asks for the player.
    const auto play = [&] { return game.StateAs<Game::States::GamePlayState>(); };
    ASSERT_TRUE(game.StepUntil([&] { return play() != nullptr && play()->Player() != nullptr; }, 600));
    game.Step();
    const Sim::HotelProbe probe;

    const Json hotel = *probe.Hotel();
    std::vector<std::string> areas;
    for (const auto& [area, reward] : hotel["progressTable"].items()) {
        areas.push_back(area);
    }
    EXPECT_EQ(areas, (std::vector<std::string>{"1", "2", "3", "4"})) << "the areas in the table's order";
    EXPECT_EQ(hotel["progressTable"]["1"], hotel["maxProgress"]) << "level 1 needs area 1's points";
    const Json idle = *probe.Overlay();
    EXPECT_EQ(idle["iconsInFlight"], 0);
    EXPECT_EQ(idle["levelUp"], nullptr);

    play()->Manager()->FireAddGameProgress(glm::vec3(0.0f), 2);
    // Long enough for both icons to be under way and short enough that neither has landed.
    game.Step(30);
    EXPECT_EQ((*probe.Overlay())["iconsInFlight"], 2);
    EXPECT_EQ((*probe.Overlay())["joystickEnabled"], false);
    // The joystick coming back marks the landing, so the wait follows the game rather than a fixed
    // number of steps.
    ASSERT_TRUE(game.StepUntil([&] { return (*probe.Overlay())["joystickEnabled"] == true; }, 300));

    const Json up = *probe.Overlay();
    EXPECT_EQ(up["iconsInFlight"], 0);
    // Comparing the whole object also fails on a missing or an extra key. The text "2" is the
    // level reached, and 300 is area 1's reward.
    Json levelUp = Json::object();
    levelUp["lvlText"] = "2";
    levelUp["rewardText"] = std::string(Game::GameConstants::CashIconString()) + " 300";
    EXPECT_EQ(up["levelUp"], levelUp);
    const Json open = *probe.Screens();
    EXPECT_EQ(open.back(), "LevelUpHudMediator");

    const auto* view = dynamic_cast<const Game::UI::LevelUpHudView*>(Game::UI::Hud::HudManager::FindView(
        game.Get<Game::UI::GameView>(), typeid(Game::UI::LevelUpHudView)));
    ASSERT_TRUE(view->CloseButton()->Click());
    // No step runs after the click, so closing must clear the entry at once.
    EXPECT_EQ((*probe.Overlay())["levelUp"], nullptr);
    const Json screens = *probe.Screens();
    // Looks at the whole list, as checking only the last entry would miss the screen lying beneath
    // another.
    for (const Json& screen : screens) {
        EXPECT_NE(screen, "LevelUpHudMediator");
    }
}

} // namespace
