// Cash on the default content, end to end: leaving hotel 1 for hotel 2 while notes fly onto
// piles, to the player and to a zone ends every one of them, and in hotel-sim the player walks
// into the reception's seeded pile and the dump shows the cash with the player.

#include "game/manager/GameManager.h"
#include "game/states/GameLoadLevelState.h"
#include "game/states/GamePlayState.h"
#include "game/states/GameStateManager.h"
#include "level/cash/CashModule.h"
#include "level/cash/CashModuleView.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerView.h"
#include "level/room/RoomController.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "sim/HotelProbe.h"
#include "sim/SimTestSupport.h"
#include "support/HeadlessGame.h"
#include "ui/hud/GameView.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

class CashEndToEnd : public testing::Test {
protected:
    CashEndToEnd() : game({.contentDir = HOTEL_SOURCE_DIR "/content"}) {}

    Game::States::GamePlayState* Play() const { return game.StateAs<Game::States::GamePlayState>(); }
    bool Playing() const { return Play() != nullptr && Play()->Player() != nullptr; }
    Game::GameManager& Manager() const { return *Play()->Manager(); }
    const Game::Level::CashModule& Cash() const {
        for (const auto& module : Play()->LevelModules()) {
            if (const auto* found = dynamic_cast<const Game::Level::CashModule*>(module.get())) {
                return *found;
            }
        }
        throw std::logic_error("no cash module");
    }
    // The pool of notes on the start scene's game view.
    Game::Level::CashModuleView& Pool() const {
        return *game.Get<Game::UI::GameView>().GetComponent<Game::Level::CashModuleView>();
    }
    void PlacePlayer(const glm::vec3& position) const {
        Game::Level::PlayerView& view = Play()->Player()->View();
        view.transform().SetPosition(position);
        if (Platform::NavMeshAgent* agent = view.NavMeshAgent();
            agent != nullptr && agent->IsActiveAndEnabled()) {
            agent->Warp(position);
        }
    }

    Support::HeadlessGame game;
};

// Hotel 1 is left the way the elevator leaves it, with notes flying onto the reception's pile,
// from room 0's pile to the player and from the player to a zone: the pool has every view back
// before hotel 2 is there, nothing moves while it loads, and hotel 2's pile is all the pool
// shows then.
TEST_F(CashEndToEnd, LeavingTheHotelWithNotesInFlightEveryWayEndsThemAllBeforeTheNextHotelsPilesFill) {
    game.Store().SetString("model", R"({"Cash":30,"Hotel":1,"InventoryTypes":[]})");
    game.Store().SetInt("CashHotel1Reception0", 100);
    game.Store().SetInt("CashHotel1Room0", 60);
    game.Store().SetInt("CashHotel2Reception0", 40);
    game.Boot();
    ASSERT_TRUE(game.StepUntil([this] { return Playing(); }, 600));

    PlacePlayer(Manager().Rooms[0]->ItemCashPile()->Transform().Position());
    ASSERT_TRUE(game.StepUntil([this] { return Manager().Rooms[0]->Model().Cash == 0; }, 10));
    for (int frame = 0; frame < 8; ++frame) {
        Manager().FireFlyToRemoveCash({0.0f, 2.0f, 0.0f});
        game.Step();
    }
    const Sim::Json inFlight = *Sim::HotelProbe().Cash();
    ASSERT_EQ(inFlight, Sim::Json::parse(R"({"onPiles": 5, "toPlayer": 3, "toZones": 1})"))
        << inFlight.dump();
    EXPECT_EQ(Manager().Model.Cash, 90);
    ASSERT_EQ(Pool().CountInstances(), 9);

    std::vector<Platform::GameObject*> hotel1Notes(Pool().Instances().begin(), Pool().Instances().end());

    Manager().Model.Hotel = 2;
    Manager().Model.Save();
    game.Get<Game::States::GameStateManager>().SwitchToState(
        std::make_unique<Game::States::GameLoadLevelState>());
    EXPECT_EQ(Pool().CountInstances(), 0) << "every note ended with hotel 1";
    std::vector<glm::vec3> resting;
    for (const Platform::GameObject* note : hotel1Notes) {
        resting.push_back(note->transform().Position());
    }
    ASSERT_TRUE(game.StepUntil(
        [this] {
            EXPECT_TRUE(Playing() || Pool().CountInstances() == 0) << "no note is shown while hotel 2 loads";
            return Playing();
        },
        600));
    game.Step(30);
    for (std::size_t i = 0; i < hotel1Notes.size(); ++i) {
        if (!Pool().Instances().Contains(hotel1Notes[i])) {
            EXPECT_EQ(hotel1Notes[i]->transform().Position(), resting[i]) << "a note of hotel 1 moved";
        }
    }
    EXPECT_EQ(Manager().Model.Hotel, 2);
    EXPECT_EQ(Pool().CountInstances(), 2) << "hotel 2's reception pile of 40";
    EXPECT_EQ(*Sim::HotelProbe().Cash(), Sim::Json::parse(R"({"onPiles": 2, "toPlayer": 0, "toZones": 0})"));
    EXPECT_EQ(game.Store().GetInt("CashHotel1Room0", -1), 0);
    EXPECT_EQ(game.Store().GetInt("CashHotel1Reception0", -1), 100) << "not collected, still saved";
}

// hotel-sim from a save whose reception holds 100: one push of the stick from the start
// (0, 0, 0) takes the player past the counter's end into the pile's reach at (-3.4, 0, -9.4).
TEST(CashProgram, ThePlayerWalksIntoASeededReceptionPileAndTheDumpShowsTheCashMoved) {
    SimTest::TempDir dir;
    SimTest::WriteText(dir / "input.json", R"({ "steps": [
        { "at": 1.0, "dump": ")" + (dir / "before.json").string() +
                                               R"(" },
        { "at": 2.0, "stick": [-0.3401, -0.9404], "for": 2.1 } ] })");
    const SimTest::ProgramResult result =
        SimTest::RunProgram(HOTEL_SIM_PROGRAM,
                            {"--content", std::string(HOTEL_SOURCE_DIR) + "/content", "--seconds", "6",
                             "--quiet", "--set", "CashHotel1Reception0=100", "--input",
                             (dir / "input.json").string(), "--dump", (dir / "end.json").string()},
                            dir.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    const auto reception = [](const nlohmann::json& dump) -> const nlohmann::json& {
        for (const nlohmann::json& entity : dump["entities"]) {
            if (entity["id"] == "Hotel1Reception0") {
                return entity;
            }
        }
        throw std::runtime_error("no reception in the dump");
    };

    const nlohmann::json before = nlohmann::json::parse(SimTest::ReadText(dir / "before.json"));
    EXPECT_EQ(reception(before)["model"]["Cash"], 100);
    EXPECT_EQ(reception(before)["view"]["notes"], 5);
    EXPECT_EQ(before["cash"], nlohmann::json::parse(R"({"onPiles": 5, "toPlayer": 0, "toZones": 0})"));
    const int startCash = before["model"]["Cash"].get<int>();

    const nlohmann::json end = nlohmann::json::parse(SimTest::ReadText(dir / "end.json"));
    EXPECT_EQ(end["model"]["Cash"], startCash + 100);
    EXPECT_EQ(reception(end)["model"]["Cash"], 0);
    EXPECT_EQ(reception(end)["view"]["notes"], 0);
    EXPECT_EQ(end["cash"], nlohmann::json::parse(R"({"onPiles": 0, "toPlayer": 0, "toZones": 0})"))
        << "every note has reached the player";
    EXPECT_EQ(end["store"]["CashHotel1Reception0"], 0);
    EXPECT_EQ(nlohmann::json::parse(end["store"]["model"].get<std::string>())["Cash"], startCash + 100);
}

} // namespace
