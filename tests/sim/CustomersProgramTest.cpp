// Hotel 1 of the default content through hotel-sim from a fresh save: the scripted stick serves
// three guests at desk 0 (-1, 0, -7) and cleans room 0's bed (-7.9, 0, -1.1) after each of the
// first two stays, entering through the room's open front at (-3.9, 0, -1). Read back from the
// mid-run dumps, the final dump and the store.

#include "sim/SimTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using Json = nlohmann::json;

// Each walk is one push from where the previous one ended (about 4.4 units a second).
constexpr const char* kToTheDesk = R"({ "at": 2.0, "stick": [-0.1414, -0.99], "for": 1.607 })";
constexpr const char* kWalks = R"(
  { "at": 18.5, "stick": [-0.4113, 0.9115], "for": 1.558 },
  { "at": 20.5, "stick": [-0.9997, -0.025], "for": 0.909 },
  { "at": 24.0, "stick": [0.9987, -0.051], "for": 1.024 },
  { "at": 25.5, "stick": [0.4352, -0.9004], "for": 1.515 },
  { "at": 42.0, "stick": [-0.4113, 0.9115], "for": 1.558 },
  { "at": 44.0, "stick": [-0.9997, -0.025], "for": 0.909 },
  { "at": 48.0, "stick": [0.9943, -0.1061], "for": 0.824 },
  { "at": 49.5, "stick": [0.4352, -0.9004], "for": 1.515 })";

using SimTest::Entity;

TEST(CustomersProgram, AFreshSaveServesThreeGuestsAndCleansRoomZeroBetweenThem) {
    SimTest::TempDir dir;
    std::string script = R"({ "steps": [ )" + std::string(kToTheDesk) + ", " + kWalks;
    for (const char* at : {"17.5", "23.9", "30.0", "47.9"}) {
        script += R"(, { "at": )" + std::string(at) + R"(, "dump": ")" +
                  (dir / (std::string(at) + ".json")).string() + R"(" })";
    }
    script += " ] }";
    SimTest::WriteText(dir / "input.json", script);
    const SimTest::ProgramResult result = SimTest::RunProgram(
        HOTEL_SIM_PROGRAM,
        {"--content", std::string(HOTEL_SOURCE_DIR) + "/content", "--seconds", "75", "--quiet", "--input",
         (dir / "input.json").string(), "--dump", (dir / "end.json").string()},
        dir.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const auto dump = [&](const std::string& name) {
        return Json::parse(SimTest::ReadText(dir / (name + ".json")));
    };

    struct Point {
        const char* dump;
        int receptionCash;
        int roomCash;
        int isUsed;
        const char* roomState;
        int playerCash;
    };
    // After the first stay, after the first cleaning, after the second hand-over, after the second
    // cleaning, and at the end with the third guest's stay over. Walking back from room 0 after a
    // cleaning the player passes the room's pile and collects it: the first stay's 10 by 30 s, the
    // second's by the end.
    for (const Point& p :
         {Point{"17.5", 5, 10, 1, "RoomUsedState", 30}, Point{"23.9", 5, 10, 0, "RoomAvailableState", 30},
          Point{"30.0", 10, 0, 0, "RoomAvailableState", 40},
          Point{"47.9", 10, 10, 0, "RoomAvailableState", 40}, Point{"end", 15, 10, 1, "RoomUsedState", 50}}) {
        SCOPED_TRACE(p.dump);
        const Json d = dump(p.dump);
        EXPECT_EQ(d["model"]["Cash"], p.playerCash);
        EXPECT_EQ(d["store"]["CashHotel1Reception0"], p.receptionCash);
        EXPECT_EQ(d["store"]["CashHotel1Room0"], p.roomCash);
        EXPECT_EQ(d["store"]["IsUsedHotel1Room0"], p.isUsed);
        const Json& room = Entity(d, "Hotel1Room0");
        EXPECT_EQ(room["state"], p.roomState);
        EXPECT_EQ(room["model"]["Cash"], p.roomCash);
        EXPECT_EQ(room["view"]["used"], p.isUsed == 1);
        EXPECT_EQ(Entity(d, "Hotel1Reception0")["model"]["Cash"], p.receptionCash);
    }

    const Json end = dump("end");
    const Json& reception = Entity(end, "Hotel1Reception0");
    EXPECT_EQ(reception["view"]["line"], Json::parse("[true, true, true, true]")) << "the line is full again";
    EXPECT_EQ(reception["view"]["desks"][0]["room"], nullptr) << "room 0 is dirty and room 1 not bought";
    EXPECT_EQ(end["customers"].size(), 4u) << "the guests are gone, four wait in line";
    EXPECT_EQ(end["player"]["state"], "PlayerPauseState")
        << "a room used while the hotel is young holds the player";
}

} // namespace
