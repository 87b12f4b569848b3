// Hotel 1 from a fresh save, played with the stick: the player serves three customers at desk 0,
// buys room 1 for the second, cleans room 0 after the first guest, and the store and the dump
// show the fees and the rooms' use.

#include "game/manager/GameManager.h"
#include "game/states/GamePlayState.h"
#include "level/player/PlayerController.h"
#include "level/reception/ReceptionController.h"
#include "level/reception/ReceptionModule.h"
#include "level/room/RoomController.h"
#include "level/room/RoomStates.h"
#include "level/unit/UnitController.h"
#include "level/unit/UnitStates.h"
#include "level/unit/UnitView.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/ui/EventSystem.h"
#include "sim/HotelProbe.h"
#include "support/HeadlessGame.h"
#include "support/StickWalk.h"
#include "ui/camera/CameraController.h"
#include "ui/hud/ComponentPoolFactory.h"
#include "ui/hud/GameView.h"
#include "ui/joystick/Joystick.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cmath>
#include <memory>
#include <string>

namespace {

class CustomersEndToEnd : public testing::Test {
protected:
    CustomersEndToEnd() : game({.contentDir = HOTEL_SOURCE_DIR "/content"}) {}

    Game::States::GamePlayState* Play() const { return game.StateAs<Game::States::GamePlayState>(); }
    Game::GameManager& Manager() const { return *Play()->Manager(); }
    Game::Level::RoomController& Room(int i) const { return *Manager().Rooms[static_cast<std::size_t>(i)]; }
    glm::vec3 Position() const { return Play()->Player()->View().transform().Position(); }
    int Int(const char* key) const { return game.Store().GetInt(key, -1); }
    int ReceptionCash() const { return Manager().Reception->Model().Cash; }
    template <class S>
    bool RoomIn(int i) const {
        return dynamic_cast<const S*>(Room(i).CurrentState()) != nullptr;
    }

    // Holds the stick toward the target until the player is within reach of it, then lets go.
    bool WalkTo(glm::vec3 target, float reach = 0.2f, int maxFrames = 1200) {
        return Support::WalkWithStick(game, Play()->Player()->View().transform(), target, reach, maxFrames);
    }
    glm::vec3 Desk() const { return Manager().Reception->Items()[0]->Transform().Position(); }
    // Walks onto desk 0 and stands there until the front customer is handed over.
    bool IsPaused() const { return Play()->Player()->View().CurrentState() == "PlayerPauseState"; }
    // Walks onto desk 0 and stands there until the front customer is handed over. A room taken
    // or left dirty while the hotel is young holds the player still; a touch of the stick goes on.
    void ServeOne() {
        const int cash = ReceptionCash();
        for (int attempt = 0; attempt < 4 && ReceptionCash() == cash; ++attempt) {
            ASSERT_TRUE(WalkTo(Desk())) << "to the desk";
            game.StepUntil([&] { return ReceptionCash() > cash || IsPaused(); }, 600);
        }
        ASSERT_GT(ReceptionCash(), cash) << "the player is in " << Play()->Player()->View().CurrentState();
    }

    Support::HeadlessGame game;
};

TEST_F(CustomersEndToEnd, ThreeGuestsAreServedAndRoomZeroIsCleanedBetweenThem) {
    game.Store().SetString("model", R"({"Cash":100,"Hotel":1,"InventoryTypes":[]})");
    game.Boot();
    ASSERT_TRUE(game.StepUntil([this] { return Play() != nullptr && Play()->Player() != nullptr; }, 600));
    game.Step(300);
    ASSERT_NE(Manager().Reception, nullptr);

    ASSERT_NO_FATAL_FAILURE(ServeOne()) << "first guest";
    EXPECT_EQ(ReceptionCash(), Room(0).Model().EntranceFee);

    ASSERT_TRUE(WalkTo(Room(1).ItemBuyUpdate().Transform().Position()));
    ASSERT_TRUE(game.StepUntil([this] { return RoomIn<Game::Level::RoomAvailableState>(1); }, 900));
    EXPECT_FALSE(IsPaused()) << "buying a room does not hold the player";
    ASSERT_TRUE(
        game.StepUntil([this] { return game.Get<Game::UI::GameView>().Joystick->IsActiveAndEnabled(); }, 300))
        << "the stick is back once the room's progress icons have landed";

    ASSERT_NO_FATAL_FAILURE(ServeOne()) << "second guest, to room 1";
    ASSERT_TRUE(game.StepUntil([this] { return RoomIn<Game::Level::RoomUsedState>(0); }, 2400));
    EXPECT_EQ(Int("IsUsedHotel1Room0"), 1);
    EXPECT_EQ(Int("CashHotel1Room0"), 10);

    // In at the room's open front, then to the bed.
    const int playerCash = Manager().Model.Cash;
    ASSERT_TRUE(WalkTo(Room(0).ItemBuyUpdate().Transform().Position(), 0.4f));
    // Room 1 left dirty meanwhile may hold the player at the bed; a touch of the stick goes on.
    for (int attempt = 0; attempt < 3 && !RoomIn<Game::Level::RoomAvailableState>(0); ++attempt) {
        ASSERT_TRUE(WalkTo(Room(0).Items()[0]->Transform().Position(), 0.4f));
        game.StepUntil([this] { return RoomIn<Game::Level::RoomAvailableState>(0) || IsPaused(); }, 900);
    }
    ASSERT_TRUE(RoomIn<Game::Level::RoomAvailableState>(0));
    EXPECT_EQ(Int("IsUsedHotel1Room0"), 0);

    ASSERT_TRUE(WalkTo(Room(0).ItemBuyUpdate().Transform().Position(), 0.4f)) << "out of the room";
    ASSERT_NO_FATAL_FAILURE(ServeOne()) << "third guest, to room 0 again";
    ASSERT_TRUE(game.StepUntil([this] { return RoomIn<Game::Level::RoomUsedState>(0); }, 2400));

    EXPECT_EQ(Int("CashHotel1Reception0"), 15);
    // Cleaning the room the player passed its pile and collected the first stay's fee.
    EXPECT_EQ(Manager().Model.Cash, playerCash + 10);
    EXPECT_EQ(Int("CashHotel1Room0"), 10);
    EXPECT_EQ(Int("IsUsedHotel1Room0"), 1);

    const Sim::HotelProbe probe;
    const Sim::Json customers = *probe.Customers();
    // The four in line, and the guests still on their way out.
    EXPECT_GE(customers.size(), 4u) << customers.dump(2);
    for (const Sim::Json& customer : customers) {
        EXPECT_GE(customer["look"].get<int>(), 0);
        EXPECT_LT(customer["look"].get<int>(), 3);
    }
    const Sim::Json entities = *probe.Entities();
    ASSERT_FALSE(entities.empty());
    EXPECT_EQ(entities[0]["id"], "Hotel1Reception0");
    EXPECT_EQ(entities[0]["model"]["Cash"], 15);
    EXPECT_EQ(entities[0]["view"]["line"], Sim::Json::parse("[true, true, true, true]"));
}

// The hotel is left while a receptionist serves, guests queue, walk to their rooms and sleep:
// every customer and receptionist goes back to its pool, nothing of the old hotel reacts
// afterwards, and the next start fills the line afresh.
TEST_F(CustomersEndToEnd, LeavingTheHotelWithGuestsOnTheirWayAndAsleepEndsThemAll) {
    game.Store().SetInt("LvlHotel1Reception0", 1); // a receptionist serves desk 0
    game.Boot();
    ASSERT_TRUE(game.StepUntil([this] { return Play() != nullptr && Play()->Player() != nullptr; }, 600));
    const auto reception = [this]() -> const Game::Level::ReceptionModule& {
        for (const auto& module : Play()->LevelModules()) {
            if (const auto* found = dynamic_cast<const Game::Level::ReceptionModule*>(module.get())) {
                return *found;
            }
        }
        throw std::logic_error("no reception module");
    };
    const auto asleep = [&] {
        for (const auto& customer : reception().Customers()) {
            if (dynamic_cast<const Game::Level::UnitInRoomState*>(customer->CurrentState()) != nullptr) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(game.StepUntil(asleep, 1800)) << "a guest is asleep in room 0";
    ASSERT_FALSE(reception().Receptionists().empty());
    const int receptionCash = Int("CashHotel1Reception0");

    game.StartBehaviour().Reload();
    ASSERT_TRUE(game.StepUntil([this] { return Play() != nullptr && Play()->Player() != nullptr; }, 600));
    EXPECT_EQ(Int("CashHotel1Reception0"), receptionCash) << "no fee of the old hotel arrives later";
    EXPECT_TRUE(RoomIn<Game::Level::RoomAvailableState>(0)) << "a room occupied when the hotel is left";
    game.Step(600);

    std::size_t shown = 0;
    for (int i = 0; i < Platform::SceneManager::SceneCount(); ++i) {
        for (const Platform::GameObject* root : Platform::SceneManager::GetSceneAt(i).RootObjects()) {
            for (const Game::UI::ComponentPoolFactory* pool :
                 root->GetComponentsInChildren<Game::UI::ComponentPoolFactory>()) {
                shown += pool->gameObject().GetComponentsInChildren<Game::Level::UnitView>().size();
            }
        }
    }
    EXPECT_EQ(shown, reception().Customers().size() + reception().Receptionists().size())
        << "every pooled customer and receptionist on show belongs to the hotel being played";
}

struct GateCase {
    int progress;
    bool pauses;
    bool trail;
};

class ProgressGates : public CustomersEndToEnd, public testing::WithParamInterface<GateCase> {};

// While the hotel is young a guest taking a room holds the player still and the camera shows the
// room, and a zone for sale draws the guide trail.
TEST_P(ProgressGates, AYoungHotelHoldsThePlayerAtAnOccupancyAndDrawsTheTrail) {
    game.Store().SetInt("HotelProgress1", GetParam().progress);
    game.Boot();
    ASSERT_TRUE(game.StepUntil([this] { return Play() != nullptr && Play()->Player() != nullptr; }, 600));
    game.Step(300);
    const Platform::ParticleSystem* trail = Play()->Player()->View().PathwayParticle();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->gameObject().ActiveSelf(), GetParam().trail);

    ASSERT_TRUE(WalkTo(Position())) << "a touch of the stick ends the pause of the level's start";
    game.Step(5);
    ASSERT_FALSE(IsPaused());
    const Game::UI::CameraController& rig = *game.Get<Game::UI::GameView>().CameraController;
    ASSERT_NE(rig.Target(), &Room(0).Transform());
    Room(0).SwitchToState(std::make_unique<Game::Level::RoomOccupiedState>());
    EXPECT_EQ(IsPaused(), GetParam().pauses);
    EXPECT_EQ(rig.Target() == &Room(0).Transform(), GetParam().pauses) << "the camera shows the room";
}

INSTANTIATE_TEST_SUITE_P(Progress, ProgressGates,
                         testing::Values(GateCase{18, true, true}, GateCase{19, true, false},
                                         GateCase{20, true, false}, GateCase{21, false, false}),
                         [](const testing::TestParamInfo<GateCase>& param) {
                             return "At" + std::to_string(param.param.progress);
                         });

} // namespace
