// hotel-sim on hotel 1 at its last level with every area bought: the player walks onto the
// elevator's zone and buys it, steps into it, picks hotel 2 on its slot, and the run ends there.

#include "sim/SimTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using Json = nlohmann::json;

const Json* Find(const Json& dump, const std::string& id) {
    for (const Json& entity : dump["entities"]) {
        if (entity["id"] == id) {
            return &entity;
        }
    }
    return nullptr;
}

TEST(ElevatorProgram, BuyingTheElevatorAndPickingHotelTwoEndsInHotelTwo) {
    SimTest::TempDir dir;
    // North to z 13, west onto the zone at (-12.5, 0, 13.9), stand while it is paid, then north
    // into the cabin onto the hotel-choice spot, and the second hotel's slot.
    SimTest::WriteText(dir / "input.json", R"({ "steps": [
        { "at": 2.0, "stick": [0.0, 1.0], "for": 2.78 },
        { "at": 5.0, "stick": [-1.0, 0.0], "for": 2.5 },
        { "at": 15.5, "stick": [0.0, 1.0], "for": 0.75 },
        { "at": 17.5, "dump": ")" + (dir / "inside.json").string() +
                                               R"(" },
        { "at": 18.0, "click": "HUD/Hotels/Panel/Slots/Slot2/Button" } ] })");
    const SimTest::ProgramResult result =
        SimTest::RunProgram(HOTEL_SIM_PROGRAM, {"--content", HOTEL_SOURCE_DIR "/content",
                                                "--data",    (dir / "data").string(),
                                                "--seconds", "24",
                                                "--set",     "HotelLvl1=5",
                                                "--set",     "IsPurchasedHotel1Area2=1",
                                                "--set",     "IsPurchasedHotel1Area3=1",
                                                "--set",     "IsPurchasedHotel1Area4=1",
                                                "--cash",    "20000",
                                                "--input",   (dir / "input.json").string(),
                                                "--dump",    (dir / "end.json").string(),
                                                "--quiet"},
                            dir.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "") << "every step lands";

    const Json inside = Json::parse(SimTest::ReadText(dir / "inside.json"));
    const Json* elevator = Find(inside, "Hotel1Elevator2");
    ASSERT_NE(elevator, nullptr);
    EXPECT_EQ((*elevator)["state"], "ElevatorPurchasedState");
    EXPECT_EQ((*elevator)["view"]["doors"], "open") << "the player is inside";
    EXPECT_EQ(inside["player"]["state"], "PlayerElevatorState");
    EXPECT_EQ(inside["screens"], Json::array({"HotelsHudMediator"}));
    EXPECT_EQ(inside["model"]["Cash"], 10000) << "the elevator's price of 10 000 is paid";

    const Json end = Json::parse(SimTest::ReadText(dir / "end.json"));
    EXPECT_EQ(end["gameState"], "GamePlayState");
    EXPECT_EQ(end["model"]["Hotel"], 2);
    EXPECT_EQ(end["screens"], Json::array());
    EXPECT_EQ(Find(end, "Hotel1Elevator2"), nullptr) << "nothing of hotel 1 is left";
    EXPECT_NE(Find(end, "Hotel2Area1"), nullptr);
    EXPECT_EQ(end["store"]["IsPurchasedHotel1Elevator2"], 1) << "hotel 1 keeps its saves";
}

} // namespace
