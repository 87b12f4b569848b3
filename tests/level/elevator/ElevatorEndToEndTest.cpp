// The default hotels played headless with the elevator of hotel 1 bought: its doors follow the
// player's distance on the one-second tick, and the hotel choice marks the current hotel, travels
// to another with its own saves, closes holding the player, and leaves out hotels not in the build.

#include "config/GameConfig.h"
#include "core/Delegate.h"
#include "game/manager/GameManager.h"
#include "game/states/GameLoadLevelState.h"
#include "game/states/GamePlayState.h"
#include "level/area/AreaController.h"
#include "level/elevator/ElevatorController.h"
#include "level/elevator/ElevatorStates.h"
#include "level/player/PlayerController.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "support/HeadlessGame.h"
#include "ui/hud/GameView.h"
#include "ui/hud/HudManager.h"
#include "ui/screens/gameplay/GamePlayHudView.h"
#include "ui/screens/hotels/HotelsHudMediator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include <glm/glm.hpp>

namespace {

using Game::UI::HotelsHudMediator;
using Game::UI::HotelSlotView;

class ElevatorEndToEnd : public testing::Test {
protected:
    ElevatorEndToEnd() : game({.contentDir = HOTEL_SOURCE_DIR "/content"}) {}

    // Starts with the elevator already bought through its saved flag, so a test that buys it has
    // to boot by itself. The model string is replaced here, so a test cannot set its own cash
    // beforehand.
    void BootIntoPlay(int hotel = 1) {
        game.Store().SetString("model", R"({"Cash":100,"Hotel":)" + std::to_string(hotel) +
                                            R"(,"InventoryTypes":[]})");
        game.Store().SetInt("IsPurchasedHotel1Elevator2", 1);
        game.Boot();
        WaitForPlay();
    }
    // Also used after travel, where it cannot stop on the hotel just left: the state is then
    // GameLoadLevelState, so Play() is null until the new hotel runs. The 120 extra steps let it
    // settle.
    void WaitForPlay() {
        ASSERT_TRUE(game.StepUntil([this] { return Play() != nullptr && Play()->Player() != nullptr; }, 900));
        game.Step(120);
    }

    Game::States::GamePlayState* Play() const { return game.StateAs<Game::States::GamePlayState>(); }
    Game::GameManager& Manager() const { return *Play()->Manager(); }
    Game::UI::Hud::HudManager& Huds() const { return game.Get<Game::UI::Hud::HudManager>(); }
    std::string PlayerState() const { return Play()->Player()->View().CurrentState(); }
    // Counts only shown choices, since the list can hold other screens as well and a hidden choice
    // is not open.
    int OpenHotelScreens() const {
        const auto& open = Huds().AdditionalHuds();
        return static_cast<int>(std::count_if(open.begin(), open.end(), [](const auto& m) {
            const auto* hotels = dynamic_cast<const HotelsHudMediator*>(m.get());
            return hotels != nullptr && hotels->IsShown();
        }));
    }
    Platform::GameObject& Screen() const {
        return Game::UI::Hud::HudManager::FindView(game.Get<Game::UI::GameView>(),
                                                   typeid(Game::UI::HotelsHudView))
            ->gameObject();
    }
    // Slots are named by scene index, so hotel 2 is Panel/Slots/Slot2. Gives null for a missing
    // slot and for a destroyed one alike, which lets a test check that closing the screen removed
    // it.
    HotelSlotView* Slot(int sceneIndex) const {
        Platform::GameObject* slot = Screen().Find("Panel/Slots/Slot" + std::to_string(sceneIndex));
        return slot != nullptr && !slot->IsDestroyed() ? slot->GetComponent<HotelSlotView>() : nullptr;
    }
    // Picks the hotel on its slot's button and plays on once the new hotel is up.
    void Travel(int sceneIndex) {
        HotelsHudMediator::Open(Huds());
        HotelSlotView* slot = Slot(sceneIndex);
        ASSERT_NE(slot, nullptr);
        ASSERT_TRUE(slot->Button()->Click());
        // The click must switch the state with no step in between, and the new hotel must be in
        // the saved model by then.
        EXPECT_TRUE(game.IsIn<Game::States::GameLoadLevelState>());
        EXPECT_EQ(nlohmann::json::parse(game.Store().GetString("model"))["Hotel"], sceneIndex)
            << "the pick is saved before the load";
        WaitForPlay();
        ASSERT_EQ(Manager().Model.Hotel, sceneIndex);
    }

    Support::HeadlessGame game;
};

TEST_F(ElevatorEndToEnd, BuyingItShowsTheHotelsButtonAndHoldsThePlayer) {
    // Boots by itself, since BootIntoPlay would save the elevator as bought. These saves put it on
    // sale, and 20000 in cash covers its price.
    game.Store().SetString("model", R"({"Cash":20000,"Hotel":1,"InventoryTypes":[]})");
    game.Store().SetInt("HotelLvl1", 5);
    game.Store().SetInt("HotelProgress1", 20); // far enough for the gameplay screen
    game.Store().SetInt("IsPurchasedHotel1Area4", 1);
    game.Boot();
    WaitForPlay();
    Game::Level::ElevatorController& elevator = *Manager().Elevator;
    ASSERT_NE(dynamic_cast<Game::Level::ElevatorReadyToPurchaseState*>(elevator.CurrentState()), nullptr);
    int purchases = 0;
    Manager().ELEVATOR_PURCHASED.Add(
        ::Core::Delegate<void()>::BindLambda(&purchases, [&purchases] { ++purchases; }));
    auto* gameplay = dynamic_cast<Game::UI::GamePlayHudView*>(
        Huds().FindView(game.Get<Game::UI::GameView>(), typeid(Game::UI::GamePlayHudView)));
    ASSERT_NE(gameplay, nullptr);
    const Platform::GameObject* button = &gameplay->HotelsButton()->gameObject();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->ActiveSelf());
    // The cap of 1000 steps ends the loop if the purchase never completes, and the count below
    // then fails. No frame is stepped before the checks, so the button and the hold must follow
    // from the purchase itself.
    for (int i = 0; i < 1000 && !elevator.Model().IsPurchased; ++i) {
        elevator.BuyUpdateItem().FirePlayerOnItem();
    }
    EXPECT_EQ(purchases, 1);
    EXPECT_TRUE(button->ActiveSelf()) << "the hotels button shows at once";
    EXPECT_EQ(PlayerState(), "PlayerPauseState");
    EXPECT_NE(dynamic_cast<Game::Level::ElevatorPurchasedState*>(elevator.CurrentState()), nullptr);
}

TEST_F(ElevatorEndToEnd, TheDoorsOpenWithinFiveUnitsOnTheOneSecondTick) {
    BootIntoPlay();
    Game::Level::ElevatorController* elevator = Manager().Elevator;
    ASSERT_NE(elevator, nullptr);
    ASSERT_NE(dynamic_cast<Game::Level::ElevatorPurchasedState*>(elevator->CurrentState()), nullptr);
    const glm::vec3 at = elevator->View().transform().Position();
    Platform::Transform& player = Play()->Player()->View().transform();
    // The limit is exclusive: 4.9 opens and 5.0 closes. The rows alternate, so from the second row
    // on the doors have to change and a stuck door fails.
    const struct {
        float distance;
        const char* doors;
    } cases[] = {{4.9f, "open"}, {5.0f, "closed"}, {2.0f, "open"}, {12.0f, "closed"}};
    for (const auto& c : cases) {
        player.SetPosition(at + glm::vec3(0.0f, 0.0f, -c.distance));
        game.Step(75); // more than one second of frames
        // Puts the player back at the exact distance, so that any movement during the first wait
        // does not count and the check follows a full tick from there.
        player.SetPosition(at + glm::vec3(0.0f, 0.0f, -c.distance));
        game.Step(75);
        EXPECT_EQ(elevator->DumpView()["doors"], c.doors) << c.distance;
    }
}

TEST_F(ElevatorEndToEnd, TheChoiceMarksTheCurrentHotelOpensOnceAndClosingHoldsThePlayer) {
    BootIntoPlay();
    HotelsHudMediator::Open(Huds());
    HotelsHudMediator::Open(Huds());
    EXPECT_EQ(OpenHotelScreens(), 1) << "the screen does not open twice";
    HotelSlotView* here = Slot(1);
    HotelSlotView* other = Slot(2);
    ASSERT_NE(here, nullptr);
    ASSERT_NE(other, nullptr);
    // The marker and the button take each other's place: the current hotel shows the marker and
    // offers no button, the other hotel the reverse.
    EXPECT_TRUE(here->YouAreHereHolder()->ActiveSelf());
    EXPECT_FALSE(here->Button()->gameObject().ActiveSelf());
    EXPECT_FALSE(other->YouAreHereHolder()->ActiveSelf());
    EXPECT_TRUE(other->Button()->gameObject().ActiveSelf());

    Platform::Button* close = Screen().Find("Panel/CloseButton")->GetComponent<Platform::Button>();
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->Click());
    game.Step(2);
    EXPECT_EQ(OpenHotelScreens(), 0);
    EXPECT_EQ(PlayerState(), "PlayerPauseState");
    EXPECT_EQ(Slot(2), nullptr) << "the slots go with the screen";
}

TEST_F(ElevatorEndToEnd, TravelOneTwoOneKeepsEachHotelsSaves) {
    BootIntoPlay();
    // Level 2 is saved under hotel 2's own key, so reading 2 after the trip shows that the level
    // comes from there.
    game.Store().SetInt("HotelLvl2", 2);
    Travel(2);
    EXPECT_EQ(Manager().Model.LoadLvl(), 2);
    EXPECT_EQ(Manager().Elevator, nullptr) << "hotel 2 has no elevator";
    for (const auto& [lvl, area] : Manager().AreasMap) {
        // rfind from position 0 can match only at the very start, so it returns 0 exactly when the
        // ID begins with Hotel2.
        EXPECT_EQ(area->Model().ID.rfind("Hotel2", 0), 0u) << area->Model().ID;
    }
    EXPECT_EQ(game.Store().GetInt("IsPurchasedHotel1Elevator2"), 1) << "hotel 1 is left as it was";
    // Noted before the way back, so that the return to hotel 1 can be checked to leave its level
    // alone.
    const int level1 = game.Store().GetInt("HotelLvl1");

    Travel(1);
    ASSERT_NE(Manager().Elevator, nullptr);
    EXPECT_NE(dynamic_cast<Game::Level::ElevatorPurchasedState*>(Manager().Elevator->CurrentState()),
              nullptr);
    EXPECT_EQ(game.Store().GetInt("HotelLvl1"), level1);
    EXPECT_EQ(game.Store().GetInt("HotelLvl2"), 2);
}

TEST_F(ElevatorEndToEnd, AHotelOutsideTheBuildGetsNoSlotAndAnError) {
    BootIntoPlay();
    // The game hands out its config as const, and the cast lets the test add entries. They must go
    // in before Open, which makes the slots from the list.
    auto& config = const_cast<Game::Config::GameConfig&>(game.Get<Game::Config::GameConfig>());
    config.Hotels.push_back({.SceneIndex = 9, .Icon = "", .Label = "Nowhere"});
    config.Hotels.push_back({.SceneIndex = 0, .Icon = "", .Label = "Start"});
    // Capturing starts after the boot, so the count below covers the opening alone: one error for
    // index 9 and one for index 0, while hotel 2 still gets its slot.
    Platform::LogCapture log;
    HotelsHudMediator::Open(Huds());
    EXPECT_NE(Slot(2), nullptr);
    EXPECT_EQ(Slot(9), nullptr);
    EXPECT_EQ(Slot(0), nullptr);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 2u);
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Error, "Error. Hotel Scene Index 9 not found in Build Settings"));
}

} // namespace
