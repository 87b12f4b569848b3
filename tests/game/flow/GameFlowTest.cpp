/*
 * Drives the headless game frame by frame through its initialize, load and play states and checks
 * what they leave in the context, the scenes, the views, the log and the analytics. After Boot(),
 * the first Step() takes the flow as far as the load state, and the hotel's scene arrives on a
 * later frame, so tests wait for the play state with StepUntil. A saved hotel, level or progress
 * must be in the store before the state that reads it starts. Settings on the game view go in
 * between the first step and the play state.
 */
#include "FlowFixture.h"

#include "core/Delegate.h"
#include "core/injection/Errors.h"
#include "core/timer/Timer.h"
#include "game/GameStartBehaviour.h"
#include "game/manager/GameManager.h"
#include "game/states/GameInitializeState.h"
#include "level/LevelView.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerIdleState.h"
#include "level/player/PlayerView.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "ui/camera/CameraController.h"
#include "ui/hud/GameView.h"
#include "ui/hud/HudManager.h"
#include "ui/joystick/Joystick.h"
#include "ui/screens/gameplay/GamePlayHudMediator.h"
#include "ui/widgets/TutorialsHudView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using FlowTest::FlowFixture;
using Game::States::GameLoadLevelState;
using Game::States::GamePlayState;
using testing::ElementsAre;
using testing::IsEmpty;

// Notes, whenever its object becomes active, whether the start-up component has published the
// root context yet.
class ContextProbe : public Platform::Component {
public:
    // Not owned. It must be set before the object becomes active, since OnEnable reads through it
    // without a check.
    Game::GameStartBehaviour* start = nullptr;
    // Gets one entry per activation, so its length tells how often the object became active and
    // its values tell what was published then.
    std::vector<bool> contextSet;

protected:
    void OnEnable() override { contextSet.push_back(start->Context() != nullptr); }
};

// Gives the hotel's view straight from the scene, to compare with the one in the context. It is
// null when the scene isn't loaded or its first root object has no LevelView. Other root objects
// aren't searched, and a loaded scene must have at least one.
Game::Level::LevelView* RootLevelView(int buildIndex) {
    Platform::Scene* scene = Platform::SceneManager::GetSceneByBuildIndex(buildIndex);
    return scene != nullptr ? scene->RootObjects().front()->GetComponent<Game::Level::LevelView>() : nullptr;
}

// Runs an action once, with the input of the next frame (before the frame's scene loads and
// updates), as a button click would.
class InputPhase final : public Platform::EngineSystem {
public:
    std::function<void()> action;
    int Priority() const override { return 0; }
    void PreUpdate() override {
        // The action is moved out and the member cleared before the call, so it runs once, and an
        // action that sets a new one leaves it for the next frame.
        if (std::function<void()> run = std::move(action)) {
            action = nullptr;
            run();
        }
    }
};

class GameFlowTest : public FlowFixture {};

TEST_F(GameFlowTest, BootsThroughInitializeAndLoadIntoPlay) {
    game.Boot();
    // The splash view becomes active while the load state initializes.
    auto& probe = StartObject("HUD/Splash").AddComponent<ContextProbe>();
    // Has to come before the step, which activates the splash and so calls the probe.
    probe.start = &game.StartBehaviour();

    game.Step();
    EXPECT_THAT(probe.contextSet, ElementsAre(false))
        << "the context is published after the first two states";
    ASSERT_NE(game.TryRootContext(), nullptr);
    EXPECT_TRUE(game.IsIn<GameLoadLevelState>());
    EXPECT_EQ(Platform::Time::TargetFrameRate(), 60);
    EXPECT_EQ(Platform::Time::VSyncCount(), 0);
    EXPECT_TRUE(Platform::Time::RunInBackground());
    // SavedHotel() reads the model back from the store, so this checks the saved value and not
    // just the one in use.
    EXPECT_EQ(SavedHotel(), 1) << "a default hotel of 0 is raised to 1 and saved";

    ASSERT_TRUE(game.StepUntil([this] { return game.IsIn<GamePlayState>(); }, 5));
    // Compares addresses: the context must hold the very view in the loaded scene, not an equal
    // copy.
    EXPECT_EQ(&game.Get<Game::Level::LevelView>(), RootLevelView(1));
    EXPECT_THAT(LoadedScenes(), ElementsAre(0, 1));

    auto& play = *game.StateAs<GamePlayState>();
    const std::vector<Game::Level::PlayerView*> players = FindAll<Game::Level::PlayerView>();
    ASSERT_EQ(players.size(), 1u);
    // The play state, the game manager and the scene must all refer to one player, so these checks
    // compare pointers too.
    EXPECT_EQ(&play.Player()->View(), players[0]);
    EXPECT_EQ(play.Manager()->Player, play.Player());
    EXPECT_EQ(&game.Get<Game::GameManager>(), play.Manager());
    EXPECT_NEAR(players[0]->transform().EulerAngles().y, 180.0f, 1e-3f);
    EXPECT_NE(dynamic_cast<Game::Level::PlayerIdleState*>(play.Player()->CurrentState()), nullptr);

    auto& gameView = game.Get<Game::UI::GameView>();
    EXPECT_TRUE(gameView.CameraController->Enabled());
    EXPECT_EQ(gameView.CameraController->Target(), &players[0]->transform());
    EXPECT_TRUE(gameView.Joystick->Enabled());
    const Platform::AudioSource& music = *RootLevelView(1)->MusicSource();
    EXPECT_EQ(music.Clip, "Hotel1MusicLvl1");
    EXPECT_TRUE(music.IsPlaying());

    // A fresh hotel: tutorial step 0 and the start event, and no gameplay screen yet.
    EXPECT_THAT(Game::UI::TutorialsHudView::Instance()->Requests(),
                ElementsAre(Game::UI::TutorialsHudView::Request{0, false}));
    EXPECT_THAT(game.Analytics().Events(), ElementsAre("Game_Started"));
    EXPECT_FALSE(StartObject("HUD/GamePlay").ActiveSelf());
    EXPECT_EQ(InfoLines("ShowBanner_GamePlay"), 1u);

    // The splash outlives the load and hides after its second of frame time.
    Platform::GameObject& splash = StartObject("HUD/Splash");
    EXPECT_TRUE(splash.ActiveSelf());
    // The splash counts frame time from its start, including the frames spent loading. One second
    // is 60 frames of 1/60 s, and the frame count below makes sure it didn't vanish sooner.
    EXPECT_TRUE(game.StepUntil([&] { return !splash.ActiveSelf(); }, 60));
    EXPECT_GE(Platform::Time::FrameCount(), 60);
    // Still a single entry, so the splash wasn't activated a second time on the way into play.
    EXPECT_THAT(probe.contextSet, ElementsAre(false));
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0u);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
}

// The listeners are added after the first frame, so the counts cover exactly the 30 frames stepped
// below. Normal and post ticks come once per frame, while fixed ticks follow elapsed time: 30/60 s
// divided by 0.02 s gives 25.
TEST_F(GameFlowTest, TheFrameLoopDrivesTheTimer) {
    game.Boot();
    game.Step();
    int ticks = 0;
    int postTicks = 0;
    int fixedTicks = 0;
    auto& timer = game.Get<Core::Timer>();
    timer.TICK.Add(Core::Delegate<void()>::BindLambda(&ticks, [&ticks] { ++ticks; }));
    timer.POST_TICK.Add(Core::Delegate<void()>::BindLambda(&postTicks, [&postTicks] { ++postTicks; }));
    timer.FIXED_TICK.Add(Core::Delegate<void()>::BindLambda(&fixedTicks, [&fixedTicks] { ++fixedTicks; }));

    game.Step(30);
    EXPECT_EQ(ticks, 30);
    EXPECT_EQ(postTicks, 30);
    EXPECT_EQ(fixedTicks, 25) << "half a second of fixed steps of 0.02 s";
}

// The hotel number in the stored model, and the one the game is expected to play and save in its
// place.
struct ClampCase {
    int saved;
    int played;
};

class HotelClampTest : public FlowFixture, public testing::WithParamInterface<ClampCase> {};

// Hotel numbers are build indices and index 0 is the start scene, so the valid range here is 1 to
// 3. A saved 4 becomes 3, and a saved -3 becomes 1. The corrected number is already saved after
// the first step, before the scene arrives.
TEST_P(HotelClampTest, TheSavedHotelIsKeptWithinTheHotelScenesAndSaved) {
    SaveHotel(GetParam().saved);
    game.Boot();
    game.Step();
    EXPECT_EQ(SavedHotel(), GetParam().played);
    EXPECT_EQ(game.StateAs<GameLoadLevelState>()->Hotel(), GetParam().played);
    game.Step(2);
    EXPECT_THAT(LoadedScenes(), ElementsAre(0, GetParam().played));
}

// Four scenes in the build: the start scene and hotels 1 to 3.
INSTANTIATE_TEST_SUITE_P(SavedHotels, HotelClampTest,
                         testing::Values(ClampCase{-3, 1}, ClampCase{0, 1}, ClampCase{1, 1}, ClampCase{2, 2},
                                         ClampCase{3, 3}, ClampCase{4, 3}, ClampCase{10, 3}),
                         [](const testing::TestParamInfo<ClampCase>& param) {
                             // Test names can't contain a minus sign, so -3 is spelled out and the
                             // case is called "Minus3Plays1".
                             const int saved = param.param.saved;
                             return (saved < 0 ? "Minus" + std::to_string(-saved) : std::to_string(saved)) +
                                    "Plays" + std::to_string(param.param.played);
                         });

// The scene does load and stays loaded, but the flow remains in the load state and builds neither
// a player nor a game manager.
TEST_F(GameFlowTest, AHotelWithoutARootLevelViewIsReportedAndNotPlayed) {
    SaveHotel(3);
    game.Boot();
    game.Step(10);
    EXPECT_TRUE(game.IsIn<GameLoadLevelState>());
    EXPECT_THAT(LoadedScenes(), ElementsAre(0, 3));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error,
                             "scenes/Hotel3.json: no root object has a LevelView; the hotel of "
                             "build index 3 cannot be played"));
    EXPECT_THAT(FindAll<Game::Level::PlayerView>(), IsEmpty());
    EXPECT_THROW(game.Get<Game::GameManager>(), Injection::TypeNotFoundError);

    // Another hotel's scene arriving meanwhile is not taken for the one asked for.
    Platform::SceneManager::LoadSceneAsync(1, Platform::LoadSceneMode::Additive);
    // Hotel 1 has a LevelView, so a load state that took any arriving scene would start playing
    // here, although hotel 3 was asked for.
    game.Step(3);
    EXPECT_THAT(LoadedScenes(), ElementsAre(0, 3, 1));
    EXPECT_TRUE(game.IsIn<GameLoadLevelState>());
}

// The stored progress, whether the tutorial request and the start event are expected, and whether
// the gameplay screen opens.
struct EntryCase {
    int progress;
    bool tutorialAndStartEvent;
    bool gamePlayScreen;
};

class HotelEntryTest : public FlowFixture, public testing::WithParamInterface<EntryCase> {};

TEST_P(HotelEntryTest, TheSavedProgressDecidesWhatTheHotelShowsAtEntry) {
    SaveHotel(1);
    // The key ends in the number of the hotel saved above. Progress is kept per hotel, so the two
    // must agree.
    game.Store().SetInt("HotelProgress1", GetParam().progress);
    BootIntoPlay();
    const auto& requests = Game::UI::TutorialsHudView::Instance()->Requests();
    EXPECT_EQ(requests.size(), GetParam().tutorialAndStartEvent ? 1u : 0u);
    EXPECT_EQ(game.Analytics().Events().size(), GetParam().tutorialAndStartEvent ? 1u : 0u);
    EXPECT_EQ(StartObject("HUD/GamePlay").ActiveSelf(), GetParam().gamePlayScreen);
}

// The values sit at the edges. Progress 0 brings the tutorial and the start event, 1 and 4 bring
// nothing, and 5 and 40 open the gameplay screen.
INSTANTIATE_TEST_SUITE_P(Progress, HotelEntryTest,
                         testing::Values(EntryCase{0, true, false}, EntryCase{1, false, false},
                                         EntryCase{4, false, false}, EntryCase{5, false, true},
                                         EntryCase{40, false, true}),
                         [](const testing::TestParamInfo<EntryCase>& param) {
                             return "Progress" + std::to_string(param.param.progress);
                         });

// The clip name joins the hotel and its level, so hotel 2 at level 3 plays "Hotel2MusicLvl3". With
// no stored level it ends in "Lvl1", as the boot test shows.
TEST_F(GameFlowTest, TheSavedHotelLevelPicksTheMusic) {
    SaveHotel(2);
    game.Store().SetInt("HotelLvl2", 3);
    BootIntoPlay();
    EXPECT_EQ(RootLevelView(2)->MusicSource()->Clip, "Hotel2MusicLvl3");
}

TEST_F(GameFlowTest, EnteringAnotherHotelReusesThePlayStateAndLeavesNothingOfTheFirst) {
    SaveHotel(1);
    game.Store().SetInt("HotelProgress1", 5);
    // Booted by hand instead of with BootIntoPlay(), because the ad timer below has to be set
    // before the play state starts.
    game.Boot();
    game.Step();
    auto& gameView = game.Get<Game::UI::GameView>();
    // Every frame of play asks for an interstitial.
    gameView.InterstialAdTimer = 0.0f;
    ASSERT_TRUE(game.StepUntil([this] { return game.IsIn<GamePlayState>(); }, 10));
    game.Step(2);
    const size_t adsInHotel1 = InfoLines("ShowInterstitialAd");
    // The wait ends on the frame in which play starts, and that frame already asks once. The two
    // frames after it make three.
    EXPECT_EQ(adsInHotel1, 3u);
    // Kept across the switch to show later that the same object is used again, and to look inside
    // it while it isn't current.
    auto* play = game.StateAs<GamePlayState>();
    ASSERT_TRUE(StartObject("HUD/GamePlay").ActiveSelf());

    std::vector<std::string> sceneEvents;
    // The address of the event list serves as the key for both hooks, and removing them at the end
    // of the test needs the same address.
    Platform::SceneManager::AddUnloadingHook(
        &sceneEvents, [&](Platform::Scene& scene) { sceneEvents.push_back("unload " + scene.Name()); });
    Platform::SceneManager::AddSceneLoaded(&sceneEvents,
                                           [&](Platform::Scene& scene, Platform::LoadSceneMode) {
                                               sceneEvents.push_back("load " + scene.Name());
                                           });

    // The hotel choice, a click handled with the frame's input, saves the new hotel and then
    // switches the machine. The new scene arrives on the next frame.
    game.Engine().System<InputPhase>().action = [this] {
        // The load state takes the hotel from the store, so the choice must be saved before the
        // switch. Otherwise hotel 1 would load again.
        Game::Domain::GameModel model = Game::Domain::GameModel::Load(game.Get<Game::Config::GameConfig>());
        model.Hotel = 2;
        model.Save();
        game.Get<Game::States::GameStateManager>().SwitchToState(std::make_unique<GameLoadLevelState>());
    };
    game.Step();
    ASSERT_TRUE(game.IsIn<GameLoadLevelState>());

    // The first hotel's play is over.
    EXPECT_THROW(game.Get<Game::GameManager>(), Injection::TypeNotFoundError);
    // The play state object outlives its play, so it can be asked here whether it let go of the
    // manager, the player and the level's modules.
    EXPECT_EQ(play->Manager(), nullptr);
    EXPECT_EQ(play->Player(), nullptr);
    EXPECT_TRUE(play->LevelModules().empty());
    EXPECT_FALSE(gameView.CameraController->Enabled());
    EXPECT_FALSE(gameView.Joystick->Enabled());
    EXPECT_FALSE(StartObject("HUD/GamePlay").ActiveSelf());
    EXPECT_THAT(FindAll<Game::Level::PlayerView>(), IsEmpty()) << "the first player is destroyed";

    ASSERT_TRUE(game.StepUntil([&] { return game.IsIn<GamePlayState>(); }, 10));
    EXPECT_EQ(game.StateAs<GamePlayState>(), play) << "the machine keeps one play state";
    // The old hotel is unloaded before the new one loads, so the two are not loaded together.
    EXPECT_THAT(sceneEvents, ElementsAre("unload Hotel1", "load Hotel2"));
    EXPECT_THAT(LoadedScenes(), ElementsAre(0, 2));
    EXPECT_EQ(&game.Get<Game::Level::LevelView>(), RootLevelView(2));
    // No interstitial in the frame between the hotels: the tick listener went with the first
    // hotel. The frame that started the second asked for one.
    EXPECT_EQ(InfoLines("ShowInterstitialAd"), adsInHotel1 + 1);

    const std::vector<Game::Level::PlayerView*> players = FindAll<Game::Level::PlayerView>();
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(&play->Player()->View(), players[0]);
    // The camera must follow the new player, as the transform it followed before went with the
    // first hotel.
    EXPECT_EQ(gameView.CameraController->Target(), &players[0]->transform());
    Game::GameManager& manager = game.Get<Game::GameManager>();
    EXPECT_EQ(&manager, play->Manager());
    EXPECT_EQ(manager.Player, play->Player());
    EXPECT_EQ(manager.Model.Hotel, 2);
    // No level is stored for hotel 2, so its music is that of level 1.
    EXPECT_EQ(RootLevelView(2)->MusicSource()->Clip, "Hotel2MusicLvl1");
    // Hotel 2 is fresh: no gameplay screen; the first hotel's screen was closed and delisted.
    EXPECT_FALSE(StartObject("HUD/GamePlay").ActiveSelf());
    // The screen's mediator must also be gone from the list of additional huds. An entry left
    // there would belong to a play that is over.
    for (const auto& screen : game.Get<Game::UI::Hud::HudManager>().AdditionalHuds()) {
        EXPECT_EQ(dynamic_cast<Game::UI::GamePlayHudMediator*>(screen.get()), nullptr);
    }

    // The hooks write to a local vector, so they are removed before it goes out of scope.
    Platform::SceneManager::RemoveUnloadingHook(&sceneEvents);
    Platform::SceneManager::RemoveSceneLoaded(&sceneEvents);
}

// Unlike a boot, Reload runs the first states within the call: the new context, the new timer and
// the load state are there before any further step.
TEST_F(GameFlowTest, ReloadRestartsTheFlowInPlace) {
    BootIntoPlay();
    Injection::Context* before = game.TryRootContext();
    // After the reload this reference is used for its address alone, not to call the timer.
    auto& oldTimer = game.Get<Core::Timer>();
    int oldTicks = 0;
    oldTimer.TICK.Add(Core::Delegate<void()>::BindLambda(&oldTicks, [&oldTicks] { ++oldTicks; }));

    game.StartBehaviour().Reload();
    EXPECT_NE(game.TryRootContext(), before);
    EXPECT_NE(&game.Get<Core::Timer>(), &oldTimer);
    EXPECT_TRUE(game.IsIn<GameLoadLevelState>());
    EXPECT_THAT(FindAll<Game::Level::PlayerView>(), IsEmpty()) << "the old player is destroyed";

    ASSERT_TRUE(game.StepUntil([this] { return game.IsIn<GamePlayState>(); }, 10));
    // No frame ran between adding the listener and the reload, so any tick counted here would have
    // come from driving the old timer afterwards.
    EXPECT_EQ(oldTicks, 0) << "the old timer is no longer driven";
    EXPECT_THAT(LoadedScenes(), ElementsAre(0, 1));
    EXPECT_EQ(FindAll<Game::Level::PlayerView>().size(), 1u);
    // A few more frames of play, in which anything still tied to the old flow would get a chance
    // to run.
    game.Step(5);
}

// Loading in single mode replaces the scenes that are open, the hotel included, so the start scene
// must build the whole flow again and end with one hotel and one player.
TEST_F(GameFlowTest, LoadingTheStartSceneAgainStartsAFreshFlow) {
    BootIntoPlay();
    Platform::SceneManager::LoadSceneAsync(0, Platform::LoadSceneMode::Single);
    // The new start-up component boots on the frame after the load, then plays again.
    game.Step(2);
    ASSERT_TRUE(game.StepUntil([this] { return game.IsIn<GamePlayState>(); }, 10));
    EXPECT_THAT(LoadedScenes(), ElementsAre(0, 1));
    EXPECT_EQ(FindAll<Game::Level::PlayerView>().size(), 1u);
    game.Step(5);
}

// A frame time that adds up exactly, so the tick on which a countdown ends is known.
class SixteenthFlowTest : public FlowFixture {
protected:
    // A sixteenth is exact in binary, so sums of it carry no rounding error. With 1/60 a countdown
    // could end one tick early or late.
    SixteenthFlowTest() : FlowFixture(1.0 / 16.0) {}
};

// The value given to the view's ad timer, and the first three ticks on which a request is
// expected. Tick 1 is the first frame that ends in the play state.
struct CountdownCase {
    float interval;
    std::vector<int> adTicks;
};

class InterstitialCountdownTest : public SixteenthFlowTest,
                                  public testing::WithParamInterface<CountdownCase> {};

TEST_P(InterstitialCountdownTest, AsksForAnInterstitialEachTimeTheCountdownRunsOut) {
    game.Boot();
    game.Step();
    // Set after the first step, when the view is in the context, and before the play state starts
    // its countdown.
    game.Get<Game::UI::GameView>().InterstialAdTimer = GetParam().interval;
    std::vector<int> adTicks;
    int tick = 0;
    // Some of the 20 frames go to loading the hotel, and the rest must still reach tick 15.
    for (int frame = 0; frame < 20; ++frame) {
        game.Step();
        if (game.IsIn<GamePlayState>()) {
            ++tick;
            // The log only grows, so more lines than recorded ticks means that this frame asked.
            if (InfoLines("ShowInterstitialAd") > adTicks.size()) {
                adTicks.push_back(tick);
            }
        }
    }
    // Short intervals ask more than three times in 20 frames, so the list is cut to its first
    // three. If there are fewer, the comparison fails without reading past the end.
    EXPECT_EQ(std::vector<int>(adTicks.begin(), adTicks.begin() + std::min<std::size_t>(adTicks.size(), 3)),
              GetParam().adTicks);
}

// 0.25 s is four frames of 0.0625 s. They bring the countdown to zero and the fifth frame asks,
// which puts the requests on ticks 5, 10 and 15. Zero and negative intervals both ask on each
// frame.
INSTANTIATE_TEST_SUITE_P(Intervals, InterstitialCountdownTest,
                         testing::Values(
                             // 0.25 s of frames, then the next frame: every fifth tick.
                             CountdownCase{0.25f, {5, 10, 15}},
                             // Nothing to count down: every frame.
                             CountdownCase{0.0f, {1, 2, 3}}, CountdownCase{-1.0f, {1, 2, 3}}),
                         [](const testing::TestParamInfo<CountdownCase>& param) {
                             // Named by index, because a decimal point or minus sign from the
                             // interval isn't allowed in a test name.
                             return "Case" + std::to_string(param.index);
                         });

} // namespace
