// The gameplay screen on the default content, played headless: what its widgets show of the game
// model and the saved level and progress, its seven buttons, the hotels button that waits for
// hotel 1's second elevator, and its end with the play.

#include "game/manager/GameManager.h"
#include "game/states/GameLoadLevelState.h"
#include "game/states/GamePlayState.h"
#include "game/states/GameStateManager.h"
#include "level/LevelView.h"
#include "level/player/PlayerController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/HeadlessGame.h"
#include "support/StickWalk.h"
#include "ui/camera/CameraController.h"
#include "ui/hud/GameView.h"
#include "ui/hud/HudManager.h"
#include "ui/screens/developer/DeveloperHudMediator.h"
#include "ui/screens/gameplay/GamePlayHudMediator.h"
#include "ui/screens/hotels/HotelsHudMediator.h"
#include "ui/screens/settings/SettingsHudMediator.h"
#include "ui/screens/store/StoreHudMediator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Game::UI::GamePlayHudView;

// Boots the game with a chosen saved progress and reads the screen through its view. Values are
// changed directly in the store or the model, and the matching event is then fired by hand, so
// each test decides what the screen gets to hear.
class GamePlayHud : public testing::Test {
protected:
    GamePlayHud() : game({.contentDir = HOTEL_SOURCE_DIR "/content"}) {}

    // The progress must be in the store before Boot, because it decides whether the screen opens
    // at all. The default of 5 is the lowest value that opens it.
    void BootIntoPlay(int progress = 5) {
        game.Store().SetInt("HotelProgress1", progress);
        game.Boot();
        ASSERT_TRUE(game.StepUntil([this] { return Play() != nullptr && Play()->Player() != nullptr; }, 600));
        // Lets play run on for a while after the player appears, so tests do not look at the
        // screen in its first frames.
        game.Step(120);
    }

    // Null whenever the current state is not the play state. Manager, PlayerState and others
    // dereference the result, so they are only for use during play.
    Game::States::GamePlayState* Play() const { return game.StateAs<Game::States::GamePlayState>(); }
    Game::GameManager& Manager() const { return *Play()->Manager(); }
    const Game::Level::LevelView& Level() const { return game.Get<Game::Level::LevelView>(); }
    // Looks the view up in the GameView's list by type, whether or not its screen is open. Tests
    // can therefore ask for it when the screen stayed closed and after the play has ended.
    GamePlayHudView& View() const {
        auto* view = dynamic_cast<GamePlayHudView*>(
            Game::UI::Hud::HudManager::FindView(game.Get<Game::UI::GameView>(), typeid(GamePlayHudView)));
        if (view == nullptr) {
            throw std::logic_error("no gameplay screen view");
        }
        return *view;
    }
    // Counts open mediators, not views: two stores opened over the same view count as 2.
    template <class M>
    int OpenCount() const {
        int count = 0;
        for (const auto& mediator : game.Get<Game::UI::Hud::HudManager>().AdditionalHuds()) {
            count += dynamic_cast<const M*>(mediator.get()) != nullptr ? 1 : 0;
        }
        return count;
    }
    std::string Cash() const { return View().CashText()->GetText(); }
    std::string Lvl() const { return View().LvlText()->GetText(); }
    std::string Progress() const { return View().ProgressText()->GetText(); }
    float Fill() const { return View().ProgressFillImage()->FillAmount(); }
    bool HotelsButtonShown() const { return View().HotelsButton()->gameObject().ActiveInHierarchy(); }
    // Clicks the button at HUD/GamePlay/<name> as a script does.
    static bool Click(const std::string& name) {
        // A missing object and an object without a Button both give false, so a wrong name fails
        // the test's check instead of crashing.
        Platform::GameObject* object = Platform::FindObjectByPath("HUD/GamePlay/" + name);
        Platform::Button* button = object != nullptr ? object->GetComponent<Platform::Button>() : nullptr;
        return button != nullptr && button->Click();
    }
    std::string PlayerState() const { return Play()->Player()->View().CurrentState(); }

    Support::HeadlessGame game;
};

// The first five values are put into the game, the last three are what the screen must then show.
struct DrawCase {
    const char* name;
    int cash;
    int lvl;
    int maxLevels;
    int progress;
    int maxProgress;
    const char* cashText;
    const char* progressText;
    float fill;
};

TEST_F(GamePlayHud, EachAnnouncementOfTheModelDrawsTheCashTheLevelAndTheProgress) {
    BootIntoPlay();
    // 12 of 15 fills 12 / 15 = 0.8. From the last level on, the text is "Max" and the bar is full
    // whatever the progress. A maximum of 0 gives a full bar too, so the fill must not come from
    // dividing 0 by 0.
    const DrawCase cases[] = {
        {"mid level", 1234567, 2, 4, 12, 15, "1234567", "12/15", 0.8f},
        {"last level", 0, 4, 4, 12, 15, "0", "Max", 1.0f},
        {"beyond the last level", 7, 5, 4, 3, 15, "7", "Max", 1.0f},
        {"new level", 30, 1, 5, 0, 18, "30", "0/18", 0.0f},
        {"level that needs no progress", 30, 3, 5, 0, 0, "30", "0/0", 1.0f},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        GamePlayHudView& view = View();
        // The limits are set on the view itself, so cases such as level 5 of 4 can be drawn
        // without content that has them.
        view.MaxLevels = c.maxLevels;
        view.MaxProgress = c.maxProgress;
        // Level and progress are read from the saved values, the cash from the model.
        game.Store().SetInt("HotelLvl1", c.lvl);
        game.Store().SetInt("HotelProgress1", c.progress);
        Manager().Model.Cash = c.cash;
        // The widgets are redrawn inside this call; no frame is stepped before the checks.
        Manager().Model.SetChanged();
        EXPECT_EQ(Cash(), c.cashText);
        EXPECT_EQ(Lvl(), std::to_string(c.lvl));
        EXPECT_EQ(Progress(), c.progressText);
        EXPECT_FLOAT_EQ(Fill(), c.fill);
    }
}

TEST_F(GamePlayHud, BelowProgressFiveTheScreenStaysClosed) {
    // One below the threshold of 5.
    BootIntoPlay(4);
    EXPECT_EQ(OpenCount<Game::UI::GamePlayHudMediator>(), 0);
    EXPECT_FALSE(View().IsActive());
}

TEST_F(GamePlayHud, OpensFromProgressFiveWithEveryWidgetWiredAndTheLevelsMaximum) {
    BootIntoPlay(5);
    ASSERT_EQ(OpenCount<Game::UI::GamePlayHudMediator>(), 1);
    const GamePlayHudView& view = View();
    ASSERT_TRUE(view.IsActive());
    // These are the names of the scene objects, which scripts use in paths. The store's object is
    // "StoreButton", while the view's accessor is StoresButton.
    for (const char* name : {"DeveloperButton", "HotelsButton", "SettingsButton", "StoreButton",
                             "CashPlusButton", "PauseButton", "ZoomButton"}) {
        SCOPED_TRACE(name);
        const Platform::GameObject* object = Platform::FindObjectByPath(std::string("HUD/GamePlay/") + name);
        ASSERT_NE(object, nullptr);
        EXPECT_NE(object->GetComponent<Platform::Button>(), nullptr);
    }
    const std::vector<const Platform::Button*> buttons = {
        view.DeveloperButton(), view.HotelsButton(), view.SettingsButton(), view.StoresButton(),
        view.CashPlusButton(),  view.PauseButton(),  view.ZoomButton()};
    // Compares each button with those before it, 21 pairs for the seven. Two fields wired to the
    // same button would pass a plain null check.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        ASSERT_NE(buttons[i], nullptr) << i;
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(buttons[i], buttons[j]) << "each field has a button of its own";
        }
    }
    ASSERT_NE(view.CashText(), nullptr);
    ASSERT_NE(view.LvlText(), nullptr);
    ASSERT_NE(view.ProgressText(), nullptr);
    ASSERT_NE(view.ProgressFillImage(), nullptr);
    EXPECT_FALSE(view.DeveloperButton()->gameObject().ActiveSelf()) << "hidden while the screen is open";

    // The expected limits come from the level content, so changing the content does not break this
    // test.
    EXPECT_EQ(view.MaxLevels, Level().MaxLevels());
    EXPECT_EQ(view.MaxProgress, Level().MaxProgress(1));
    EXPECT_EQ(Cash(), std::to_string(Manager().Model.Cash));
    // The test saves no level, and the screen shows 1.
    EXPECT_EQ(Lvl(), "1");
    EXPECT_EQ(Progress(), "5/" + std::to_string(Level().MaxProgress(1)));
    EXPECT_FLOAT_EQ(Fill(), 5.0f / static_cast<float>(Level().MaxProgress(1)));
}

TEST_F(GamePlayHud, ALevelChangeGivesTheNewMaximumButOnlyTheModelsNextAnnouncementDrawsIt) {
    BootIntoPlay(5);
    // If both levels had the same maximum, the checks below could not tell an old text from a new
    // one.
    ASSERT_NE(Level().MaxProgress(2), Level().MaxProgress(1));
    const std::string before = Progress();
    // Saving the level and firing the change update MaxProgress on the view but leave the drawn
    // texts as they were. Only SetChanged draws them.
    Manager().Model.SaveLvl(2);
    Manager().FireLevelChanged(2);
    EXPECT_EQ(View().MaxProgress, Level().MaxProgress(2));
    EXPECT_EQ(Lvl(), "1");
    EXPECT_EQ(Progress(), before);

    Manager().Model.SetChanged();
    EXPECT_EQ(Lvl(), "2");
    EXPECT_EQ(Progress(), "5/" + std::to_string(Level().MaxProgress(2)));
}

TEST_F(GamePlayHud, TheHotelsButtonWaitsForHotelOnesSecondElevator) {
    BootIntoPlay(5);
    EXPECT_FALSE(HotelsButtonShown());
    // Two near misses: the right hotel with elevator 1, and elevator 2 of the wrong hotel. The
    // event is fired as well, so the button stays hidden because of the condition and not for want
    // of an event.
    game.Store().SetInt("IsPurchasedHotel1Elevator1", 1);
    game.Store().SetInt("IsPurchasedHotel2Elevator2", 1);
    Manager().FireElevatorPurchased();
    EXPECT_FALSE(HotelsButtonShown()) << "only elevator 2 of hotel 1 counts";

    // The condition now holds, but the saved value alone changes nothing until the purchase is
    // announced.
    game.Store().SetInt("IsPurchasedHotel1Elevator2", 1);
    EXPECT_FALSE(HotelsButtonShown()) << "shown by the purchase's event";
    Manager().FireElevatorPurchased();
    EXPECT_TRUE(HotelsButtonShown());

    EXPECT_TRUE(Click("HotelsButton"));
    EXPECT_EQ(OpenCount<Game::UI::HotelsHudMediator>(), 1);
}

TEST_F(GamePlayHud, TheHotelsButtonShowsAtOnceWhenTheElevatorWasBoughtBefore) {
    // Saved before the boot and with no event fired afterwards, so the screen has to check the
    // purchase when it opens.
    game.Store().SetInt("IsPurchasedHotel1Elevator2", 1);
    BootIntoPlay(5);
    EXPECT_TRUE(HotelsButtonShown());
}

TEST_F(GamePlayHud, TheZoomButtonShowsTheLastNewZoneAndHoldsThePlayerUntilTheStickIsTouched) {
    BootIntoPlay(5);
    const Game::UI::CameraController& rig = *game.Get<Game::UI::GameView>().CameraController;
    // The target is the player's own position: the touch of the stick matters here, not the way
    // walked. It ends any hold left from the start of play.
    ASSERT_TRUE(Support::WalkWithStick(game, Play()->Player()->View().transform(),
                                       Play()->Player()->View().transform().Position(), 0.25f, 60));
    game.Step(200);
    // Preconditions: if the player were already held or the camera already zoomed in, the checks
    // after the click would prove nothing.
    ASSERT_NE(PlayerState(), "PlayerPauseState");
    ASSERT_FALSE(rig.IsZoomedIn());

    ASSERT_TRUE(Click("ZoomButton"));
    EXPECT_EQ(PlayerState(), "PlayerPauseState");
    // The target changes within the click, while the zoom itself takes some frames and is checked
    // after 30.
    EXPECT_NE(rig.Target(), &Play()->Player()->View().transform()) << "the camera goes to the last new zone";
    game.Step(30);
    EXPECT_TRUE(rig.IsZoomedIn());
    // 150 frames after the click the camera is back, yet the player is still held. Time alone does
    // not release the hold; the stick does.
    game.Step(120);
    EXPECT_EQ(PlayerState(), "PlayerPauseState") << "still held after the camera has come back";

    // A copy of the position, so the target stays fixed while the player moves.
    const glm::vec3 at = Play()->Player()->View().transform().Position();
    ASSERT_TRUE(Support::WalkWithStick(game, Play()->Player()->View().transform(), at, 0.25f, 60));
    EXPECT_NE(PlayerState(), "PlayerPauseState");
}

TEST_F(GamePlayHud, ThePauseButtonRestoresNormalSpeedAndTheScreenButtonsOpenTheirScreens) {
    BootIntoPlay(5);
    EXPECT_TRUE(Click("SettingsButton"));
    EXPECT_EQ(OpenCount<Game::UI::SettingsHudMediator>(), 1);
    EXPECT_TRUE(Click("StoreButton"));
    EXPECT_TRUE(Click("CashPlusButton"));
    EXPECT_EQ(OpenCount<Game::UI::StoreHudMediator>(), 2) << "both buttons open the store";
    // Opened through the manager because the developer button is hidden while this screen is open.
    game.Get<Game::UI::Hud::HudManager>().ShowAdditional<Game::UI::DeveloperHudMediator>();
    EXPECT_EQ(OpenCount<Game::UI::DeveloperHudMediator>(), 1);
    EXPECT_TRUE(View().IsActive()) << "the overlay stays under the other screens";

    // Slowed down first, since at normal speed a click that did nothing would pass as well.
    Platform::Time::SetTimeScale(0.25f);
    EXPECT_TRUE(Click("PauseButton"));
    EXPECT_EQ(Platform::Time::TimeScale(), 1.0f);
}

TEST_F(GamePlayHud, WhenThePlayEndsTheScreenLetsGoOfItsButtonsAndTheModel) {
    BootIntoPlay(5);
    // No frame is stepped between the switch and the checks, so the screen must let go during the
    // switch itself.
    game.Get<Game::States::GameStateManager>().SwitchToState(
        std::make_unique<Game::States::GameLoadLevelState>());
    // The view stays in the GameView when its mediator is gone, which is why it must keep neither
    // the model nor any listener.
    const GamePlayHudView& view = View();
    EXPECT_FALSE(view.IsActive());
    EXPECT_EQ(view.Model(), nullptr);
    for (const Platform::Button* button :
         {view.DeveloperButton(), view.HotelsButton(), view.SettingsButton(), view.StoresButton(),
          view.CashPlusButton(), view.PauseButton(), view.ZoomButton()}) {
        EXPECT_EQ(button->OnClick.ListenerCount(), 0u);
    }
    EXPECT_EQ(OpenCount<Game::UI::GamePlayHudMediator>(), 0);
    // A few more frames have to run without trouble once the screen is closed.
    game.Step(10);
}

} // namespace
