// Hotel 1 of the default content through hotel-sim, on a save where the lobby toilets are bought
// and the reception's receptionist serves desk 0: the first guest sleeps in room 0, walks to the
// lobby toilets' first cabin, uses it and walks home. Read back from mid-run dumps, the final dump
// and the store.

#include "sim/SimTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using Json = nlohmann::json;

using SimTest::Entity;

TEST(ToiletsProgram, AGuestsVisitAfterItsStayPaysTheToiletAndCountsForItsCabin) {
    SimTest::TempDir dir;
    // On the way to the cabin, inside it, and on the way home.
    const std::string script = R"({ "steps": [
        { "at": 16.0, "dump": ")" +
                               (dir / "walking.json").string() +
                               R"(" },
        { "at": 20.0, "dump": ")" +
                               (dir / "inside.json").string() +
                               R"(" },
        { "at": 23.0, "dump": ")" +
                               (dir / "out.json").string() + R"(" } ] })";
    SimTest::WriteText(dir / "input.json", script);
    const SimTest::ProgramResult result =
        SimTest::RunProgram(HOTEL_SIM_PROGRAM,
                            {"--content", std::string(HOTEL_SOURCE_DIR) + "/content", "--seconds", "30",
                             "--quiet", "--set", "IsPurchasedHotel1WC1=1", "--set", "LvlHotel1Reception0=1",
                             "--input", (dir / "input.json").string(), "--dump", (dir / "end.json").string()},
                            dir.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const auto dump = [&](const std::string& name) {
        return Json::parse(SimTest::ReadText(dir / (name + ".json")));
    };

    const Json walking = dump("walking");
    EXPECT_EQ(walking["customers"][0]["state"], "UnitWalkToCabineState");
    const Json& before = Entity(walking, "Hotel1WC1");
    EXPECT_EQ(before["state"], "ToiletPurchasedState");
    EXPECT_EQ(before["view"]["cabins"][0]["free"], false) << "taken as the guest set off";
    EXPECT_EQ(before["view"]["cabins"][1]["free"], true);
    EXPECT_EQ(before["model"]["Cash"], 0);

    const Json inside = dump("inside");
    EXPECT_EQ(inside["customers"][0]["state"], "UnitInToiletCabineState");
    EXPECT_EQ(Entity(inside, "Hotel1WC1")["view"]["cabins"][0]["door"], "closed");

    for (const char* name : {"out", "end"}) {
        SCOPED_TRACE(name);
        const Json d = dump(name);
        const Json& toilet = Entity(d, "Hotel1WC1");
        EXPECT_EQ(toilet["model"]["Cash"], 5) << "the toilet's fee of one visit";
        EXPECT_EQ(toilet["view"]["cabins"][0]["visits"], 1);
        EXPECT_EQ(toilet["view"]["cabins"][0]["free"], true);
        EXPECT_EQ(toilet["view"]["cabins"][1]["visits"], 0);
        EXPECT_EQ(d["store"]["CashHotel1WC1"], 5);
        EXPECT_EQ(d["store"]["VisitsCountHotel1WC1DropInventory0"], 1);
        EXPECT_FALSE(d["store"].contains("VisitsCountHotel1WC1DropInventory1"));
    }
    EXPECT_EQ(Entity(dump("out"), "Hotel1WC1")["view"]["cabins"][0]["door"], "open")
        << "the door closes two seconds after the guest has left";
    EXPECT_EQ(Entity(dump("end"), "Hotel1WC1")["view"]["cabins"][0]["door"], "closed");
    EXPECT_EQ(dump("out")["customers"][0]["state"], "UnitWalkToRemoveState");
}

} // namespace
