// The flow when something goes wrong on the way into a hotel: a restart while the hotel loads,
// the hotel's LevelView when its scene goes, and a state that cannot start.

#include "FlowFixture.h"

#include "core/injection/Errors.h"
#include "core/timer/Timer.h"
#include "game/manager/GameManager.h"
#include "level/LevelView.h"
#include "level/player/PlayerView.h"
#include "platform/audio/AudioSource.h"
#include "platform/resources/ContentProblems.h"
#include "ui/camera/CameraController.h"
#include "ui/hud/GameView.h"
#include "ui/joystick/Joystick.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using FlowTest::FlowFixture;
using Game::States::GameLoadLevelState;
using Game::States::GamePlayState;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class FlowFaultsTest : public FlowFixture {};

TEST_F(FlowFaultsTest, ReloadWhileTheHotelLoadsEndsWithOneCopyOfIt) {
    game.Boot();
    game.Step();
    ASSERT_TRUE(game.IsIn<GameLoadLevelState>());
    ASSERT_THAT(LoadedScenes(), ElementsAre(0)) << "the hotel arrives on a later frame";

    game.StartBehaviour().Reload();
    ASSERT_TRUE(game.StepUntil([this] { return game.IsIn<GamePlayState>(); }, 10));
    game.Step(5);
    EXPECT_THAT(LoadedScenes(), ElementsAre(0, 1));
    EXPECT_EQ(FindAll<Game::Level::PlayerView>().size(), 1u);
    // The play runs on the copy that stayed.
    const Game::Level::LevelView& levelView = game.Get<Game::Level::LevelView>();
    EXPECT_EQ(levelView.gameObject().GetScene(), Platform::SceneManager::GetSceneByBuildIndex(1));
    EXPECT_TRUE(levelView.MusicSource()->IsPlaying());
    EXPECT_THAT(Platform::ContentProblems::All(), IsEmpty());
}

TEST_F(FlowFaultsTest, TheLevelViewLeavesTheContextWithItsScene) {
    SaveHotel(1);
    BootIntoPlay();
    ASSERT_NO_THROW(game.Get<Game::Level::LevelView>());

    // Off to hotel 3, which cannot be played (no LevelView): hotel 1 unloads, nothing replaces it.
    SaveHotel(3);
    game.Get<Game::States::GameStateManager>().SwitchToState(std::make_unique<GameLoadLevelState>());
    ASSERT_TRUE(game.StepUntil([] { return LoadedScenes() == std::vector<int>{0, 3}; }, 10));
    EXPECT_THROW(game.Get<Game::Level::LevelView>(), Injection::TypeNotFoundError);
    game.Step(3);
}

struct StartFault {
    const char* name;
    int progress;
    // Breaks the running game after start-up, before the hotel has loaded.
    std::function<void(Support::HeadlessGame&)> breakGame;
    const char* problem;
};

class StateStartFaultTest : public FlowFixture, public testing::WithParamInterface<StartFault> {};

// The play state's start fails at different points; each is reported with what failed, and the
// play leaves nothing half-built behind.
TEST_P(StateStartFaultTest, IsReportedAsAContentProblemAndTakenDown) {
    SaveHotel(1);
    game.Store().SetInt("HotelProgress1", GetParam().progress);
    game.Boot();
    game.Step();
    ASSERT_TRUE(game.IsIn<GameLoadLevelState>());
    GetParam().breakGame(game);
    game.Step(5);

    EXPECT_THAT(Platform::ContentProblems::All(), ElementsAre(HasSubstr(GetParam().problem)));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, Platform::ContentProblems::All().front()));
    EXPECT_THROW(game.Get<Game::GameManager>(), Injection::TypeNotFoundError);
    EXPECT_THAT(FindAll<Game::Level::PlayerView>(), IsEmpty());
    const auto& gameView = game.Get<Game::UI::GameView>();
    if (gameView.CameraController != nullptr) {
        EXPECT_FALSE(gameView.CameraController->Enabled());
    }
    if (gameView.Joystick != nullptr) {
        EXPECT_FALSE(gameView.Joystick->Enabled());
    }
    // The flow can still be torn down and restarted.
    game.StartBehaviour().Reload();
    game.Step(3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StateStartFaultTest,
    testing::Values(
        // Found before anything of the hotel is built.
        StartFault{"CameraRigGone", 0,
                   [](Support::HeadlessGame& g) { g.Get<Game::UI::GameView>().CameraController = nullptr; },
                   "scenes/Start.json: Game: GameView.CameraController: no camera rig"},
        // Found after the game manager, the player and the camera are set up.
        StartFault{"GamePlayScreenDelisted", 5,
                   [](Support::HeadlessGame& g) { g.Get<Game::UI::GameView>().Huds.pop_back(); },
                   "scenes/Start.json: Game: GameView.Huds: no GamePlayHudView is listed; "
                   "GamePlayHudMediator has no view to open"},
        // Not even injected: the load state stays current.
        StartFault{"TimerGone", 0,
                   [](Support::HeadlessGame& g) { g.RootContext().Uninstall(&g.Get<Core::Timer>()); },
                   "scenes/Start.json: Game: GamePlayState: cannot start: "}),
    [](const testing::TestParamInfo<StartFault>& p) { return std::string(p.param.name); });

} // namespace
