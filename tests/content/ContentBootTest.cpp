#include "ContentFixture.h"

#include "game/states/GamePlayState.h"
#include "level/LevelView.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The real start-up component on the game's own content, headless, from a fresh save: it comes
// through the splash screen into the play state of hotel 1, whose customers start to come, with
// nothing logged as a problem.
TEST(ContentBoot, AFreshGameReachesThePlayStateOfHotelOne) {
    Platform::LogCapture log;
    Support::HeadlessGame game({.contentDir = ContentTest::ContentDir()});
    game.Boot();

    ASSERT_TRUE(game.StepUntil([&] { return game.IsIn<Game::States::GamePlayState>(); }, 600));
    game.Step(120);

    EXPECT_TRUE(game.IsIn<Game::States::GamePlayState>());
    const Platform::Scene* hotel = Platform::SceneManager::GetSceneByBuildIndex(1);
    ASSERT_NE(hotel, nullptr);
    EXPECT_EQ(game.Get<Game::Level::LevelView>().gameObject().GetScene(), hotel);
    // The customer flow has been switched on once the level runs.
    const Platform::GameObject* trigger = hotel->RootObjects().front()->Find("CustomerFlowTrigger");
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->ActiveSelf());
    for (const auto& line : log.Lines()) {
        EXPECT_LT(line.level, Platform::LogLevel::Warning) << line.text;
    }
}

} // namespace
