// The room upgrade screen on hotel 1 of the default content: room 0's upgrade, paid on its zone,
// opens it with one slot per interior; choosing a slot saves the interior and flies the upgrade's
// progress from the room; quitting, or leaving the hotel, with the screen open credits that
// progress at once, exactly once, with the level and the area reward it completes.

#include "domain/GameModel.h"
#include "game/manager/GameManager.h"
#include "game/states/GameLoadLevelState.h"
#include "game/states/GamePlayState.h"
#include "level/LevelView.h"
#include "level/area/AreaController.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerView.h"
#include "level/room/RoomController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sim/HotelProbe.h"
#include "support/HeadlessGame.h"
#include "ui/camera/CameraController.h"
#include "ui/hud/GameView.h"
#include "ui/hud/HudManager.h"
#include "ui/joystick/Joystick.h"
#include "ui/screens/roomupgrade/RoomSlotView.h"
#include "ui/screens/roomupgrade/RoomUpgradeHudMediator.h"
#include "ui/screens/roomupgrade/RoomUpgradeHudView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Game::UI::RoomSlotView;
using Game::UI::RoomUpgradeHudMediator;
using Game::UI::RoomUpgradeHudView;
using testing::ElementsAre;

class RoomUpgradeScreen : public testing::Test {
protected:
    RoomUpgradeScreen() : game({.contentDir = HOTEL_SOURCE_DIR "/content"}) {}

    // Hotel 1 at `progress` with plenty of cash, played until the splash has gone.
    void Play(int progress) {
        game.Store().SetInt("HotelProgress1", progress);
        game.Store().SetString("model", R"({"Cash":1000,"Hotel":1,"InventoryTypes":[]})");
        game.Boot();
        ASSERT_TRUE(game.StepUntil(
            [this] { return PlayState() != nullptr && PlayState()->Player() != nullptr; }, 600));
        game.Step(180);
        Manager().ADD_GAME_PROGRESS.Add(
            ::Core::Delegate<void(glm::vec3, int)>::BindLambda(this, [this](glm::vec3 position, int points) {
                flights.push_back({position, points});
            }));
    }
    // Pays room 0's upgrade to level 1 on its zone.
    void Upgrade() {
        Game::Level::RoomController& room = Room();
        for (int i = 0; i < 100 && room.Model().Lvl == 0; ++i) {
            room.ItemBuyUpdate().FirePlayerOnItem();
        }
        ASSERT_EQ(room.Model().Lvl, 1);
    }

    Game::States::GamePlayState* PlayState() const { return game.StateAs<Game::States::GamePlayState>(); }
    Game::GameManager& Manager() const { return *PlayState()->Manager(); }
    Game::Level::RoomController& Room() const { return *Manager().Rooms.front(); }
    const Game::UI::GameView& GameView() const { return game.Get<Game::UI::GameView>(); }
    RoomUpgradeHudView& View() const {
        for (Game::UI::Hud::BaseHud* hud : GameView().Huds) {
            if (auto* view = dynamic_cast<RoomUpgradeHudView*>(hud)) {
                return *view;
            }
        }
        throw std::logic_error("no room upgrade view");
    }
    // The slots on screen: the active objects of the container with a RoomSlotView.
    std::vector<RoomSlotView*> Slots() const {
        std::vector<RoomSlotView*> slots;
        const Platform::Transform& container = *View().Container();
        for (std::size_t i = 0; i < container.ChildCount(); ++i) {
            Platform::GameObject& object = container.GetChild(i).gameObject();
            if (object.ActiveSelf() && object.GetComponent<RoomSlotView>() != nullptr) {
                slots.push_back(object.GetComponent<RoomSlotView>());
            }
        }
        return slots;
    }
    int OpenScreens() const {
        int open = 0;
        for (const auto& mediator : game.Get<Game::UI::Hud::HudManager>().AdditionalHuds()) {
            open += dynamic_cast<const RoomUpgradeHudMediator*>(mediator.get()) != nullptr ? 1 : 0;
        }
        return open;
    }
    int Int(const char* key, int missing = -1) const { return game.Store().GetInt(key, missing); }
    int Cash() const { return Game::Domain::GameModel::Load(game.Get<Game::Config::GameConfig>()).Cash; }

    struct Flight {
        glm::vec3 position;
        int progress;
    };
    Support::HeadlessGame game;
    std::vector<Flight> flights;
};

TEST_F(RoomUpgradeScreen, AnUpgradeOpensOneSlotPerInteriorWithTheCameraOnTheRoom) {
    Play(5);
    Upgrade();
    game.Step(90);
    EXPECT_EQ(OpenScreens(), 1);
    EXPECT_TRUE(View().IsActive());
    EXPECT_EQ(Sim::HotelProbe().Screens()->back(), "RoomUpgradeHudMediator");
    EXPECT_TRUE(flights.empty()) << "nothing flies before a choice";
    EXPECT_EQ(PlayState()->Player()->View().CurrentState(), "PlayerPauseState");

    const std::vector<RoomSlotView*> slots = Slots();
    ASSERT_EQ(slots.size(), 3u) << "one per interior of the room";
    const std::vector<std::string> icons = {"RoomInteriorBlue", "RoomInteriorGreen", "RoomInteriorRose"};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(slots[i]->gameObject().Name(), "Slot" + std::to_string(i));
        EXPECT_EQ(slots[i]->Index(), static_cast<int>(i));
        EXPECT_EQ(slots[i]->Icon()->Sprite(), icons[i]);
        EXPECT_EQ(slots[i]->ProgressRewardText()->GetText(), "1") << "the room's UpdateProgressReward";
        EXPECT_EQ(slots[i]->CashRewardText()->GetText(), "8") << "the entrance fee at the level reached";
    }
    EXPECT_EQ(View().LvlText()->GetText(), "Level 2");
    EXPECT_FALSE(GameView().Joystick->Enabled());
    const Game::UI::CameraController& camera = *GameView().CameraController;
    EXPECT_EQ(camera.Target(), &Room().View().transform());
    EXPECT_TRUE(camera.IsZoomedIn());
    EXPECT_FALSE(camera.IsAutoZoomOut()) << "the camera stays on the room until the choice";
}

TEST_F(RoomUpgradeScreen, TheChoiceSavesTheInteriorFliesTheRewardFromTheRoomAndReturnsTheCamera) {
    Play(5);
    Upgrade();
    game.Step(90);
    ASSERT_EQ(Slots().size(), 3u);
    ASSERT_TRUE(Slots()[2]->Button()->Click());

    EXPECT_EQ(Int("VisualIndexHotel1Room0"), 2);
    EXPECT_EQ(Room().Model().VisualIndex, 2);
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0].position, Room().View().transform().Position());
    EXPECT_EQ(flights[0].progress, Room().Model().UpdateProgressReward);
    EXPECT_EQ(Int("HotelProgress1"), 5) << "the points count as the icons land, not here";
    EXPECT_FALSE(GameView().Joystick->Enabled())
        << "given back by the choice, held again while the icon flies";
    EXPECT_EQ(GameView().CameraController->Target(), &PlayState()->Player()->View().transform());
    EXPECT_FALSE(View().IsActive());
    EXPECT_EQ(OpenScreens(), 0) << "a closed screen leaves the list of screens";

    game.Step(90);
    EXPECT_TRUE(Slots().empty());
    EXPECT_EQ(View().Container()->ChildCount(), 1u) << "the slots are gone; the template stays";
    EXPECT_FALSE(GameView().CameraController->IsZoomedIn());
    const Sim::Json entities = *Sim::HotelProbe().Entities();
    for (const Sim::Json& entity : entities) {
        if (entity["id"] == "Hotel1Room0") {
            EXPECT_EQ(entity["view"]["interior"], 2) << "the room shows the choice";
        }
    }

    // Nothing is credited a second time, when the app quits or the hotel's play ends: the icon
    // still in flight counts once, as the app quits, and the screen adds nothing.
    game.Engine().Quit();
    game.StartBehaviour().Reload();
    EXPECT_EQ(Int("HotelProgress1"), 6);
    EXPECT_EQ(flights.size(), 1u);
}

struct QuitCase {
    const char* name;
    int lvl;          // saved once the screen is open; 0: the last level
    int progressLeft; // below the level's MaxProgress once the screen is open
    bool levelsUp;
};

class RoomUpgradeQuit : public RoomUpgradeScreen, public testing::WithParamInterface<QuitCase> {};

TEST_P(RoomUpgradeQuit, QuittingWithTheScreenOpenCreditsTheProgressOnce) {
    const QuitCase& c = GetParam();
    Play(5);
    Upgrade();
    const Game::Level::LevelView& levelView = game.Get<Game::Level::LevelView>();
    const int lvl = c.lvl > 0 ? c.lvl : levelView.MaxLevels();
    const int progress = levelView.MaxProgress(lvl) - c.progressLeft;
    game.Store().SetInt("HotelLvl1", lvl);
    game.Store().SetInt("HotelProgress1", progress);
    const int cash = Cash();
    const int reward = c.levelsUp ? (*Manager().AreasMap.TryGetValue(lvl))->View().Config().Reward : 0;

    game.Engine().Quit();
    EXPECT_EQ(Int("HotelProgress1"), progress + 1) << "UpdateProgressReward, at once";
    EXPECT_EQ(Int("HotelLvl1"), c.levelsUp ? lvl + 1 : lvl);
    EXPECT_EQ(Cash(), cash + reward);
    EXPECT_EQ(Manager().Model.Cash, cash + reward);
    EXPECT_TRUE(flights.empty()) << "no icons fly";
    EXPECT_EQ(Sim::HotelProbe().Screens()->back(), "RoomUpgradeHudMediator") << "no level-up screen opens";

    // The play ends after the quit, as the app goes down: nothing more is credited.
    game.StartBehaviour().Reload();
    game.Step();
    EXPECT_EQ(Int("HotelProgress1"), progress + 1);
    EXPECT_EQ(Int("HotelLvl1"), c.levelsUp ? lvl + 1 : lvl);
    EXPECT_EQ(Cash(), cash + reward);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoomUpgradeQuit,
                         testing::Values(QuitCase{"WithinTheLevel", 1, 3, false},
                                         QuitCase{"CompletingLevelOne", 1, 1, true},
                                         QuitCase{"CompletingLevelTwo", 2, 1, true},
                                         QuitCase{"AtTheLastLevel", 0, 1, false}),
                         [](const testing::TestParamInfo<QuitCase>& param) { return param.param.name; });

// The hotel choice saves the next hotel in the model, then the play ends with the screen open:
// the points go to the room's hotel, once, and the screen and its slots are gone in the next.
TEST_F(RoomUpgradeScreen, LeavingTheHotelWithTheScreenOpenCreditsTheRoomsHotelOnce) {
    game.Store().SetInt("HotelProgress2", 3);
    Play(5);
    Upgrade();
    game.Step(10);
    Manager().Model.Hotel = 2;
    Manager().Model.Save();
    game.Get<Game::States::GameStateManager>().SwitchToState(
        std::make_unique<Game::States::GameLoadLevelState>());
    EXPECT_EQ(Int("HotelProgress1"), 6);
    EXPECT_EQ(Int("HotelProgress2"), 3);
    EXPECT_EQ(OpenScreens(), 0);
    EXPECT_FALSE(View().IsActive());

    ASSERT_TRUE(
        game.StepUntil([this] { return PlayState() != nullptr && PlayState()->Player() != nullptr; }, 600));
    game.Step(60);
    EXPECT_TRUE(Slots().empty());
    EXPECT_EQ(Manager().Model.Hotel, 2);
    game.Engine().Quit();
    EXPECT_EQ(Int("HotelProgress1"), 6);
    EXPECT_EQ(Int("HotelProgress2"), 3);
    EXPECT_TRUE(flights.empty());
}

} // namespace
