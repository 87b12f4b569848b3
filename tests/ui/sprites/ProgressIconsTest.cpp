// Progress points on the default content: the icons that fly them into the progress bar, the
// point saved at each landing, the level-up and its screen, the milestones at the end of a batch,
// and what becomes of icons and an open level-up screen when the hotel is left.

#include "config/GameConstants.h"
#include "core/Delegate.h"
#include "game/manager/GameManager.h"
#include "game/states/GameLoadLevelState.h"
#include "game/states/GamePlayState.h"
#include "game/states/GameStateManager.h"
#include "level/LevelView.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/HeadlessGame.h"
#include "ui/camera/CameraController.h"
#include "ui/hud/GameView.h"
#include "ui/hud/HudManager.h"
#include "ui/joystick/Joystick.h"
#include "ui/screens/gameplay/GamePlayHudMediator.h"
#include "ui/screens/levelup/LevelUpHudMediator.h"
#include "ui/screens/levelup/LevelUpHudView.h"
#include "ui/sprites/SpriteView.h"
#include "ui/sprites/UISpritesModule.h"
#include "ui/sprites/UISpritesModuleView.h"
#include "ui/widgets/TutorialsHudView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Game::UI::LevelUpHudMediator;
using Game::UI::UISpritesModule;
using Game::UI::UISpritesModuleView;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

// Frames of 1/60 s. An icon lands 1.75 s (105 frames) after its launch, and the icons of a batch
// launch 0.1 s apart.
constexpr int FramesPerSecond = 60;
// A std::string, so that the amount can be appended with + when the expected reward text is built.
const std::string RewardIcon(Game::GameConstants::CashIconString());

// Fixture for tests that save a progress and level, boot into hotel 1, earn points with Earn and
// step frame by frame until the joystick comes back, which marks the end of the batch. Progress
// and Lvl read the key store, so what they check is what has been saved. The other helpers look
// their object up again on each call, so they still work after a test has left the hotel and a new
// one has started, whereas Manager and Module need the game to be in GamePlayState.
class ProgressIconsTest : public testing::Test {
protected:
    ProgressIconsTest() : game({.contentDir = HOTEL_SOURCE_DIR "/content"}) {}

    // Enters hotel 1 saved at this progress and level.
    void BootIntoPlay(int progress = 0, int lvl = 1) {
        // Both keys are written before Boot, so that the hotel starts from them.
        game.Store().SetInt("HotelProgress1", progress);
        game.Store().SetInt("HotelLvl1", lvl);
        game.Boot();
        ASSERT_TRUE(game.StepUntil([this] { return Play() != nullptr && Play()->Player() != nullptr; }, 600));
        game.Step();
    }
    Game::States::GamePlayState* Play() const { return game.StateAs<Game::States::GamePlayState>(); }
    Game::GameManager& Manager() const { return *Play()->Manager(); }
    // Searches the modules of the running level by type and throws if none fits, so callers get a
    // reference without a check.
    const UISpritesModule& Module() const {
        for (const auto& module : Play()->LevelModules()) {
            if (const auto* found = dynamic_cast<const UISpritesModule*>(module.get())) {
                return *found;
            }
        }
        throw std::logic_error("no progress icons module");
    }
    Game::UI::GameView& GameView() const { return game.Get<Game::UI::GameView>(); }
    UISpritesModuleView& Icons() const { return *GameView().GetComponent<UISpritesModuleView>(); }
    Game::UI::ComponentPoolFactory& Pool() const { return *Icons().ProgressSpritePool(); }
    bool JoystickOn() const { return GameView().Joystick->IsActiveAndEnabled(); }
    int Progress() const { return game.Store().GetInt("HotelProgress1"); }
    // A level that was never stored reads as 1, the first level.
    int Lvl() const { return game.Store().GetInt("HotelLvl1", 1); }
    // The result of the lookup is dereferenced unchecked, so this must not be called once a test
    // has taken the view out of GameView's list.
    Game::UI::LevelUpHudView& LevelUpView() const {
        return *dynamic_cast<Game::UI::LevelUpHudView*>(
            Game::UI::Hud::HudManager::FindView(GameView(), typeid(Game::UI::LevelUpHudView)));
    }
    template <class T>
    int OpenScreens() const {
        int open = 0;
        for (const auto& mediator : game.Get<Game::UI::Hud::HudManager>().AdditionalHuds()) {
            open += dynamic_cast<const T*>(mediator.get()) != nullptr ? 1 : 0;
        }
        return open;
    }
    // The points arise at the world origin; the test that checks where an icon starts projects
    // that same point to the screen.
    void Earn(int points) { Manager().FireAddGameProgress(glm::vec3(0.0f), points); }
    // Steps until the stick is back; the frames that took, or -1.
    int FramesUntilTheStickIsBack(int maxFrames = 400) {
        // Steps before it looks, so the least result is 1, even if the stick was on already. The
        // default of 400 frames is about 6.7 s, well beyond the batches used here.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            game.Step();
            if (JoystickOn()) {
                return frame;
            }
        }
        return -1;
    }
    // Returns a copy of the requests so far. Tests note its size before earning and later compare
    // only what was added behind it.
    std::vector<Game::UI::TutorialsHudView::Request> TutorialRequests() const {
        return Game::UI::TutorialsHudView::Instance()->Requests();
    }

    Support::HeadlessGame game;
};

TEST_F(ProgressIconsTest, NoProgressFliesNothingAndLeavesTheStickOn) {
    BootIntoPlay(3);
    // Zero and negative amounts must both be ignored: no icon, no listening module and no change
    // to the stick.
    for (const int points : {0, -2}) {
        Earn(points);
        EXPECT_TRUE(JoystickOn());
        EXPECT_EQ(Pool().CountInstances(), 0);
        EXPECT_FALSE(Module().IsListening());
    }
    // Three seconds is longer than the 1.75 s an icon needs, so a point landing late would show up
    // in the saved progress.
    game.Step(3 * FramesPerSecond);
    EXPECT_EQ(Progress(), 3);
}

// Four icons: the last launches 0.3 s after the first and lands 1.75 s later, at 2.05 s.
TEST_F(ProgressIconsTest, TheStickIsOffFromTheEventToTheLastLandingAndEachIconSavesAPoint) {
    BootIntoPlay(6);
    const glm::vec3 endPoint = Icons().EndPosition();
    Earn(4);
    EXPECT_FALSE(JoystickOn()) << "off at once";
    EXPECT_EQ(Pool().CountInstances(), 1) << "the first icon launches at once";
    const Platform::Transform& first = Icons().Flying().front()->RectTransform()->transform();
    // The factor sets z to 0, so the comparison is between places on the screen and leaves depth
    // out.
    const glm::vec3 start = GameView().CameraController->Camera()->WorldToScreenPoint(glm::vec3(0.0f)) *
                            glm::vec3(1.0f, 1.0f, 0.0f);
    EXPECT_NEAR(glm::distance(first.Position(), start), 0.0f, 1e-3f) << "from the screen point of the place";
    EXPECT_EQ(first.LocalScale(), glm::vec3(0.0f));
    // At 0.5 s the fourth icon, due at 0.3 s, has been launched, and the first is past its 0.375 s
    // of growing.
    game.Step(FramesPerSecond / 2);
    EXPECT_EQ(Pool().CountInstances(), 4);
    EXPECT_FLOAT_EQ(first.LocalScale().x, 2.5f) << "grown in 0.375 s";
    // Brings the time to 0.75 s, a full second before the first landing is due, so all four icons
    // are still out and nothing has been saved.
    game.Step(FramesPerSecond / 4);
    EXPECT_LE(glm::distance(first.Position(), start), 325.0f) << "scattering within the radius";
    EXPECT_EQ(Icons().InFlight(), 4);
    EXPECT_EQ(Progress(), 6) << "a point counts when its icon lands";

    // 120 - 45 = 75 more frames, which with the 30 and 15 already stepped makes 120, or 2.0 s.
    game.Step(2 * FramesPerSecond - FramesPerSecond * 3 / 4);
    EXPECT_FALSE(JoystickOn()) << "still off at 2.0 s";
    // By 2.0 s the landings at 1.75, 1.85 and 1.95 s are due and the one at 2.05 s is not. The
    // check takes anything from 7 to 9, so it does not hang on the exact frame of a landing.
    EXPECT_GE(Progress(), 7);
    EXPECT_LT(Progress(), 10);
    const int frames = FramesUntilTheStickIsBack();
    ASSERT_GT(frames, 0);
    // The last landing at 2.05 s falls on frame 123, so the limit of 127 leaves four frames to
    // spare.
    EXPECT_LE(2 * FramesPerSecond + frames, 127) << "back by 2.1 s, with the last landing";
    EXPECT_EQ(Progress(), 10);
    EXPECT_EQ(Pool().CountInstances(), 0) << "every icon is back in the pool";
    EXPECT_EQ(Icons().InFlight(), 0);
    EXPECT_FALSE(Module().IsListening());
    for (Platform::GameObject* idle : Pool().Idle()) {
        EXPECT_FALSE(idle->ActiveSelf());
    }
    const Game::UI::SpriteView* landed = Pool().Idle().back()->GetComponent<Game::UI::SpriteView>();
    EXPECT_NEAR(landed->RectTransform()->transform().Position().x, endPoint.x, 1e-3f)
        << "it landed on the bar";
    EXPECT_NEAR(landed->RectTransform()->transform().Position().y, endPoint.y, 1e-3f);
    // The icon had grown to 2.5 in flight, so its scale must have been set back to 1 by the time
    // it is in the pool.
    EXPECT_EQ(landed->RectTransform()->transform().LocalScale(), glm::vec3(1.0f));
}

// Level 1 of hotel 1 is complete at 18 points; the lobby's reward is 300.
TEST_F(ProgressIconsTest, ThePointThatCompletesALevelSavesAnnouncesLevelsUpAndOpensTheLevelUpScreen) {
    BootIntoPlay(17);
    std::vector<std::string> seen;
    // Notes the saved progress, the saved level and the open screens at the moment an event is
    // raised. The strings therefore prove the order: a value is stored before its event goes out,
    // and the screen opens after both events.
    const auto note = [&](const std::string& what) {
        seen.push_back(what + " progress " + std::to_string(Progress()) + " lvl " + std::to_string(Lvl()) +
                       " screen " + std::to_string(OpenScreens<LevelUpHudMediator>()));
    };
    // Its value is never read; only its address serves, as the object the two lambdas are bound
    // to.
    int owner = 0;
    Manager().PROGRESS_CHANGED.Add(::Core::Delegate<void(int)>::BindLambda(
        &owner, [&](int p) { note("PROGRESS_CHANGED(" + std::to_string(p) + ")"); }));
    Manager().LEVEL_CHANGED.Add(::Core::Delegate<void(int)>::BindLambda(
        &owner, [&](int l) { note("LEVEL_CHANGED(" + std::to_string(l) + ")"); }));

    const int cash = Manager().Model.Cash;
    Earn(1);
    ASSERT_GT(FramesUntilTheStickIsBack(), 0);
    EXPECT_THAT(seen, ElementsAre("PROGRESS_CHANGED(18) progress 18 lvl 1 screen 0",
                                  "LEVEL_CHANGED(2) progress 18 lvl 2 screen 0"));
    EXPECT_EQ(OpenScreens<LevelUpHudMediator>(), 1);
    const Game::UI::LevelUpHudView& view = LevelUpView();
    EXPECT_TRUE(view.IsActive());
    EXPECT_EQ(view.LvlText()->GetText(), "2");
    EXPECT_EQ(view.RewardText()->GetText(), RewardIcon + " 300");
    EXPECT_THAT(game.Analytics().Events(), Contains("Level_Unlocked_2"));
    const auto& level = game.Get<Game::Level::LevelView>();
    // The clips are indexed from 0 and the levels from 1, so level 2 plays clip 1.
    EXPECT_EQ(level.MusicSource()->Clip, level.AudioClip().at(1)) << "the music of level 2";
    EXPECT_EQ(Manager().Model.Cash, cash) << "nothing is paid before the screen closes";
}

TEST_F(ProgressIconsTest, ClosingTheLevelUpScreenPaysTheRewardOnceThenAsksForOneInterstitial) {
    BootIntoPlay(17);
    Earn(1);
    ASSERT_GT(FramesUntilTheStickIsBack(), 0);
    const int cash = Manager().Model.Cash;
    // Starts after the level-up, so only what is logged from the closing of the screen onwards is
    // counted.
    Platform::LogCapture log;
    // The request for an ad is recognised by its log line, which has to match this text exactly.
    const auto interstitials = [&] {
        int count = 0;
        for (const auto& line : log.Lines()) {
            count += line.text == "ShowInterstitialAd" ? 1 : 0;
        }
        return count;
    };
    // Kept as a reference so that the very same button can be pressed again after its screen has
    // closed.
    Platform::Button& close = *LevelUpView().CloseButton();
    ASSERT_TRUE(close.Click());
    EXPECT_EQ(Manager().Model.Cash, cash + 300);
    EXPECT_THAT(game.Store().GetString("model", ""),
                testing::HasSubstr("\"Cash\":" + std::to_string(cash + 300)));
    EXPECT_EQ(interstitials(), 1);
    EXPECT_FALSE(LevelUpView().IsActive());
    EXPECT_EQ(OpenScreens<LevelUpHudMediator>(), 0);

    EXPECT_FALSE(close.Click()) << "a closed screen's button cannot be pressed";
    game.Step(10);
    // The third attempt to get paid twice, after another press and ten more frames: hiding a
    // screen that is already closed must pay nothing and ask for no second ad.
    game.Get<Game::UI::Hud::HudManager>().HideAdditional<LevelUpHudMediator>();
    EXPECT_EQ(Manager().Model.Cash, cash + 300);
    EXPECT_EQ(interstitials(), 1);
}

TEST_F(ProgressIconsTest, WithoutALevelUpScreenTheRewardIsPaidAtOnceAndTheIconsLandOn) {
    BootIntoPlay(16);
    std::vector<Game::UI::Hud::BaseHud*>& huds = GameView().Huds;
    // Takes only the pointer out of the list that the screen's mediator searches for its view, so
    // the level-up finds no view to open.
    std::erase(huds, &LevelUpView());
    const int cash = Manager().Model.Cash;
    Platform::LogCapture log;
    // From 16, the second point reaches 18 and completes level 1.
    Earn(2);
    ASSERT_GT(FramesUntilTheStickIsBack(), 0);
    EXPECT_EQ(Progress(), 18);
    EXPECT_EQ(Lvl(), 2);
    EXPECT_EQ(Manager().Model.Cash, cash + 300);
    EXPECT_THAT(game.Store().GetString("model", ""),
                testing::HasSubstr("\"Cash\":" + std::to_string(cash + 300)));
    // The whole message is compared, so rewording it in the game means changing it here. The level
    // it names is the one just completed, not the new one.
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Error,
                     "scenes/Start.json: Game: GameView.Huds: no LevelUpHudView is listed; "
                     "LevelUpHudMediator has no view to open; the reward of level 1 is paid at once"));
}

// One row of the milestone table: the hotel is saved at progress and lvl, then a batch of points
// is earned, and the rest says what its end must bring about.
struct MilestoneCase {
    const char* name;
    int progress;
    int lvl;
    int points;
    int tutorialStep;  // -1: none
    const char* event; // "": none
    // Whether the batch opens one more GamePlayHudMediator.
    bool gamePlayScreen;
};

// Takes the helpers from the fixture above and adds the table row through GetParam.
class ProgressMilestones : public ProgressIconsTest, public testing::WithParamInterface<MilestoneCase> {};

TEST_P(ProgressMilestones, ABatchEndingExactlyOnAMilestoneShowsItsStep) {
    const MilestoneCase& c = GetParam();
    BootIntoPlay(c.progress, c.lvl);
    // Requests made while booting are left out by remembering how many there were.
    const std::size_t requestsBefore = TutorialRequests().size();
    // Counted before the batch, because the check at the end is on the difference.
    const int gamePlayBefore = OpenScreens<Game::UI::GamePlayHudMediator>();
    Earn(c.points);
    ASSERT_GT(FramesUntilTheStickIsBack(), 0);
    EXPECT_EQ(Progress(), c.progress + c.points);

    const auto requests = TutorialRequests();
    const std::vector<Game::UI::TutorialsHudView::Request> added(requests.begin() + requestsBefore,
                                                                 requests.end());
    if (c.tutorialStep < 0) {
        EXPECT_THAT(added, testing::IsEmpty());
    } else {
        EXPECT_THAT(added, ElementsAre(Game::UI::TutorialsHudView::Request{c.tutorialStep, true}));
        // A step that was shown is also marked in the store, under its own number.
        EXPECT_EQ(game.Store().GetInt("Tutorial" + std::to_string(c.tutorialStep)), 1);
    }
    // Each row is checked against both names, so a row with one event also proves that the other
    // was not sent, and a row with an empty string that neither was.
    for (const char* event : {"Reception_Unlocked", "Tarvish_Unlocked"}) {
        if (std::string(event) == c.event) {
            EXPECT_THAT(game.Analytics().Events(), Contains(event));
        } else {
            EXPECT_THAT(game.Analytics().Events(), Not(Contains(event)));
        }
    }
    EXPECT_EQ(OpenScreens<Game::UI::GamePlayHudMediator>(), gamePlayBefore + (c.gamePlayScreen ? 1 : 0));
}

// Two rows guard the word "exactly". Over18 goes from 17 to 19 and passes 18 inside the batch,
// which shows no step because the milestone is read only at the end. At6 starts on 5 and ends on
// 6, so having stood on a milestone before the batch does not count either.
INSTANTIATE_TEST_SUITE_P(Table, ProgressMilestones,
                         testing::Values(MilestoneCase{"At5", 3, 1, 2, 1, "", true},
                                         MilestoneCase{"At18", 16, 1, 2, 2, "Reception_Unlocked", false},
                                         MilestoneCase{"Over18", 17, 1, 2, -1, "", false},
                                         MilestoneCase{"At29", 27, 2, 2, 6, "Tarvish_Unlocked", false},
                                         MilestoneCase{"At56", 53, 3, 3, 7, "", false},
                                         MilestoneCase{"At57", 56, 3, 1, 8, "", false},
                                         MilestoneCase{"At87", 86, 4, 1, 9, "", false},
                                         MilestoneCase{"At6", 5, 1, 1, -1, "", false}),
                         [](const testing::TestParamInfo<MilestoneCase>& c) {
                             return std::string(c.param.name);
                         });

// Level 5 has nothing after it, yet the points must still be saved, 87 + 2 = 89, and the batch
// must still end by giving the stick back and no longer listening.
TEST_F(ProgressIconsTest, APointLandedAtTheLastLevelCountsWithoutALevelUp) {
    BootIntoPlay(87, 5);
    Earn(2);
    const int frames = FramesUntilTheStickIsBack();
    EXPECT_GT(frames, 0) << "the stick comes back";
    EXPECT_EQ(Progress(), 89);
    EXPECT_EQ(Lvl(), 5);
    EXPECT_EQ(OpenScreens<LevelUpHudMediator>(), 0);
    EXPECT_FALSE(Module().IsListening());
}

// A second batch before the first has landed: every icon counts once, the milestone is read at the
// end of both, and the stick comes back with the last icon of the second.
TEST_F(ProgressIconsTest, OverlappingBatchesCountEachIconOnceAndEndTogether) {
    BootIntoPlay(0);
    const std::size_t requestsBefore = TutorialRequests().size();
    int allFinished = 0;
    Icons().ON_ALL_FINISHED.Add(
        ::Core::Delegate<void(int)>::BindLambda(&allFinished, [&](int) { ++allFinished; }));
    Earn(2);
    // One second in, both icons of the first batch are still flying; they land at 1.75 and 1.85 s.
    game.Step(FramesPerSecond);
    Earn(3);
    EXPECT_TRUE(Module().IsListening());
    // Now at 2.0 s. The second batch was launched at 1.0 s and lands from 2.75 s on, so exactly
    // the first two points are saved.
    game.Step(FramesPerSecond);
    EXPECT_EQ(Progress(), 2) << "the first batch has landed";
    EXPECT_FALSE(JoystickOn()) << "the second still flies";
    // The end of the first batch alone raises nothing, because icons of the second are still in
    // the air.
    EXPECT_EQ(allFinished, 0);
    EXPECT_EQ(OpenScreens<Game::UI::GamePlayHudMediator>(), 0) << "no milestone at 2";

    ASSERT_GT(FramesUntilTheStickIsBack(), 0);
    EXPECT_EQ(Progress(), 5);
    // One signal for the two batches together, and the milestone is then read at 2 + 3 = 5.
    EXPECT_EQ(allFinished, 1);
    EXPECT_EQ(OpenScreens<Game::UI::GamePlayHudMediator>(), 1);
    const auto requests = TutorialRequests();
    EXPECT_THAT(std::vector(requests.begin() + requestsBefore, requests.end()),
                ElementsAre(Game::UI::TutorialsHudView::Request{1, true}));
    game.Step(3 * FramesPerSecond);
    EXPECT_EQ(Progress(), 5);
}

TEST_F(ProgressIconsTest, LeavingTheHotelMidBatchCreditsThePointsStillInFlight) {
    BootIntoPlay(6);
    Earn(4);
    // Stops with two icons landed, 6 + 2 = 8, and two on their way.
    ASSERT_TRUE(game.StepUntil([this] { return Progress() == 8; }, 4 * FramesPerSecond));
    EXPECT_EQ(Icons().InFlight(), 2);

    game.Get<Game::States::GameStateManager>().SwitchToState(
        std::make_unique<Game::States::GameLoadLevelState>());
    // Checked without a step in between: the old hotel is cleaned up inside SwitchToState itself.
    EXPECT_EQ(Pool().CountInstances(), 0) << "the icons in flight went back to the pool";
    EXPECT_EQ(Icons().InFlight(), 0);
    EXPECT_EQ(Progress(), 10) << "the points still in flight are saved with the landed ones";
    // Long enough for the two icons to have landed had they kept flying, so a point credited a
    // second time would be seen.
    game.Step(3 * FramesPerSecond);
    EXPECT_EQ(Progress(), 10) << "and count once";

    ASSERT_TRUE(game.StepUntil([this] { return Play() != nullptr && Play()->Player() != nullptr; }, 600));
    game.Step();
    EXPECT_TRUE(JoystickOn());
    // Earned in the new hotel, from the 10 points saved when the old one was left.
    Earn(2);
    ASSERT_GT(FramesUntilTheStickIsBack(), 0);
    EXPECT_EQ(Progress(), 12) << "the next hotel's icons land as ever";
}

// The point that completes level 1 is still flying when the hotel goes (the game quits): the
// level is gained and the lobby's reward paid without a screen, so the hotel is not left one
// point short with nothing more to earn at its level.
TEST_F(ProgressIconsTest, APointInFlightThatCompletesALevelGainsItWhenTheHotelIsLeft) {
    BootIntoPlay(16);
    Earn(2);
    // One point saved and one flying, and it is the flying one that makes 18.
    ASSERT_TRUE(game.StepUntil([this] { return Progress() == 17; }, 4 * FramesPerSecond));
    ASSERT_EQ(Icons().InFlight(), 1);
    // Read before the switch, as Manager() cannot be used again until the next hotel is in play.
    const int cash = Manager().Model.Cash;

    game.Get<Game::States::GameStateManager>().SwitchToState(
        std::make_unique<Game::States::GameLoadLevelState>());
    EXPECT_EQ(Progress(), 18);
    EXPECT_EQ(Lvl(), 2);
    EXPECT_EQ(OpenScreens<LevelUpHudMediator>(), 0);
    ASSERT_TRUE(game.StepUntil([this] { return Play() != nullptr && Play()->Player() != nullptr; }, 600));
    // Seen through the new hotel's manager, so the reward has also survived the reload.
    EXPECT_EQ(Manager().Model.Cash, cash + 300);
    EXPECT_EQ(Lvl(), 2);
}

// The app quits mid-batch: the points still on their way are saved at once, and the level they
// complete too, with its reward (300 for the lobby) paid straight in, as no screen can show it.
TEST_F(ProgressIconsTest, QuittingMidBatchSavesThePointsNotLandedAndTheLevelTheyComplete) {
    BootIntoPlay(15);
    Earn(5);
    // One of the five has landed. Of the four still out, the second completes level 1 at 18 and
    // the other two carry the progress on to 20.
    ASSERT_TRUE(game.StepUntil([this] { return Progress() == 16; }, 4 * FramesPerSecond));
    const int cash = Manager().Model.Cash;

    game.Engine().Quit();
    // No frame is stepped after Quit, so points, level and reward must be saved before it returns.
    EXPECT_EQ(Progress(), 20);
    EXPECT_EQ(Lvl(), 2);
    EXPECT_EQ(Manager().Model.Cash, cash + 300);
    // The complete saved text is compared, so a new field in the model or another order of its
    // keys changes what is expected here.
    EXPECT_EQ(game.Store().GetString("model"),
              R"({"Cash":)" + std::to_string(cash + 300) + R"(,"Hotel":1,"InventoryTypes":[]})");
    EXPECT_EQ(OpenScreens<LevelUpHudMediator>(), 0);
    EXPECT_EQ(Icons().InFlight(), 0);
    EXPECT_EQ(Pool().CountInstances(), 0);
    // Stepping on after Quit gives a leftover icon time to land and shows that neither points nor
    // reward are added again.
    game.Step(3 * FramesPerSecond);
    EXPECT_EQ(Progress(), 20) << "no point counts twice";
    EXPECT_EQ(Manager().Model.Cash, cash + 300);
}

TEST_F(ProgressIconsTest, ALevelUpScreenStillOpenWhenTheHotelIsLeftPaysItsRewardOnce) {
    BootIntoPlay(17);
    Earn(1);
    ASSERT_GT(FramesUntilTheStickIsBack(), 0);
    // Taken with the screen open, when the reward is still unpaid.
    const int cash = Manager().Model.Cash;

    game.Get<Game::States::GameStateManager>().SwitchToState(
        std::make_unique<Game::States::GameLoadLevelState>());
    // Leaving the hotel closes the screen, and that must pay just as the close button does: the
    // next hotel starts with 300 more, not 0 and not 600.
    EXPECT_FALSE(LevelUpView().IsActive());
    EXPECT_EQ(OpenScreens<LevelUpHudMediator>(), 0);
    ASSERT_TRUE(game.StepUntil([this] { return Play() != nullptr && Play()->Player() != nullptr; }, 600));
    EXPECT_EQ(Manager().Model.Cash, cash + 300);
    EXPECT_EQ(Lvl(), 2);
}

} // namespace
