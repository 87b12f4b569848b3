// Hotel 1 of the default content through hotel-sim, on a save where the supply room is there (its
// area bought and the progress past its target), the lobby toilets are bought and their first
// cabin is out of paper: the scripted player fetches two rolls at the supply room, one stop each,
// and refills the cabin with the bottom one.

#include "sim/SimTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using Json = nlohmann::json;

using SimTest::Entity;

TEST(PaperProgram, ThePlayerFetchesTwoRollsAndRefillsACabinWithOne) {
    SimTest::TempDir dir;
    const auto at = [&](const std::string& name) { return (dir / (name + ".json")).string(); };
    // To the pick-up spot, a stop there and a second one (a touch of the stick), then to the cabin.
    const std::string script = R"({ "steps": [
        { "at": 2.5, "stick": [0.278, -0.961], "for": 2.8 },
        { "at": 5.32, "dump": ")" +
                               at("flying") + R"(" },
        { "at": 6.0, "stick": [0.0, 0.0], "for": 0.1 },
        { "at": 6.8, "dump": ")" +
                               at("two") + R"(" },
        { "at": 7.0, "stick": [-0.038, 0.999], "for": 4.5 },
        { "at": 11.55, "dump": ")" +
                               at("thrown") + R"(" } ] })";
    SimTest::WriteText(dir / "input.json", script);
    const SimTest::ProgramResult result = SimTest::RunProgram(
        HOTEL_SIM_PROGRAM,
        {"--content", std::string(HOTEL_SOURCE_DIR) + "/content", "--seconds", "13", "--quiet", "--set",
         "IsPurchasedHotel1Area1=1", "--set", "HotelProgress1=5", "--set", "IsPurchasedHotel1WC1=1", "--set",
         "VisitsCountHotel1WC1DropInventory0=5", "--input", (dir / "input.json").string(), "--dump",
         at("end")},
        dir.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const auto dump = [&](const std::string& name) { return Json::parse(SimTest::ReadText(at(name))); };

    const Json flying = dump("flying");
    const Json& utility = Entity(flying, "Hotel1Utility0");
    EXPECT_EQ(utility["state"], "UtilityPurchasedState");
    EXPECT_EQ(utility["view"]["shown"], true);
    EXPECT_EQ(flying["player"]["stack"], Json::array()) << "the first roll is still in the air";
    EXPECT_EQ(flying["model"]["InventoryTypes"], Json::array());

    const Json two = dump("two");
    EXPECT_EQ(two["player"]["stack"], Json::parse(R"(["ToiletPaper", "ToiletPaper"])"));
    EXPECT_EQ(two["model"]["InventoryTypes"], Json::parse("[1, 1]"));
    const Json& before = Entity(two, "Hotel1WC1")["view"]["cabins"][0];
    EXPECT_EQ(before["free"], false);
    EXPECT_EQ(before["look"], "used");

    const Json thrown = dump("thrown");
    EXPECT_EQ(thrown["player"]["stack"], Json::parse(R"(["ToiletPaper"])"));
    EXPECT_EQ(thrown["model"]["InventoryTypes"], Json::parse("[1]")) << "saved at the throw";
    EXPECT_EQ(Entity(thrown, "Hotel1WC1")["view"]["cabins"][0]["free"], false) << "the roll is in the air";

    const Json end = dump("end");
    const Json& after = Entity(end, "Hotel1WC1")["view"]["cabins"][0];
    EXPECT_EQ(after["free"], true);
    EXPECT_EQ(after["visits"], 0);
    EXPECT_EQ(after["look"], "available");
    EXPECT_EQ(end["store"]["VisitsCountHotel1WC1DropInventory0"], 0);
    EXPECT_EQ(end["player"]["stack"], Json::parse(R"(["ToiletPaper"])"));
}

} // namespace
