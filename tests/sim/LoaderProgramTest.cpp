// Hotel 1 of the default content through hotel-sim, on a save where the lobby toilets, the supply
// room and the lobby's loader are bought and the first cabin is out of paper: with no input, the
// loader fetches a roll at the supply room, brings it to the cabin and walks home, and the cabin's
// saved visits go back to 0.

#include "sim/SimTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using Json = nlohmann::json;

using SimTest::WithId;

TEST(LoaderProgram, ABoughtLoaderRefillsAnEmptyCabinWithNoInput) {
    const SimTest::TempDir dir;
    const auto at = [&](const std::string& name) { return (dir / (name + ".json")).string(); };
    const std::string script = R"({ "steps": [ { "at": 1.0, "dump": ")" + at("fetching") +
                               R"(" }, { "at": 6.0, "dump": ")" + at("carrying") + R"(" } ] })";
    SimTest::WriteText(dir / "input.json", script);
    const SimTest::ProgramResult result = SimTest::RunProgram(
        HOTEL_SIM_PROGRAM,
        {"--content", std::string(HOTEL_SOURCE_DIR) + "/content", "--seconds", "16", "--quiet", "--set",
         "IsPurchasedHotel1WC1=1", "--set", "VisitsCountHotel1WC1DropInventory0=5", "--set",
         "IsPurchasedHotel1Utility0=1", "--set", "IsPurchasedHotel1Loader1=1", "--set", "HotelProgress1=12",
         "--input", (dir / "input.json").string(), "--dump", at("end")},
        dir.Path());
    ASSERT_EQ(result.status, 0) << result.err;

    const Json fetching = Json::parse(SimTest::ReadText(at("fetching")));
    EXPECT_EQ(WithId(fetching["staff"], "Hotel1Loader1")["state"], "LoaderWalkToUtilityState");
    EXPECT_EQ(SimTest::Entity(fetching, "Hotel1WC1")["view"]["cabins"][0]["free"], false);

    const Json carrying = Json::parse(SimTest::ReadText(at("carrying")));
    const Json& loader = WithId(carrying["staff"], "Hotel1Loader1");
    EXPECT_EQ(loader["state"], "LoaderWalkToItemState");
    EXPECT_EQ(loader["carried"], 1);
    EXPECT_EQ(carrying["store"]["VisitsCountHotel1WC1DropInventory0"], 5);

    const Json end = Json::parse(SimTest::ReadText(at("end")));
    EXPECT_EQ(WithId(end["staff"], "Hotel1Loader1")["state"], "LoaderIdleState") << "back home";
    EXPECT_EQ(WithId(end["staff"], "Hotel1Loader1")["carried"], 0);
    const Json& cabin = SimTest::Entity(end, "Hotel1WC1")["view"]["cabins"][0];
    EXPECT_EQ(cabin["free"], true);
    EXPECT_EQ(cabin["visits"], 0);
    EXPECT_EQ(end["store"]["VisitsCountHotel1WC1DropInventory0"], 0);
    EXPECT_EQ(end["model"]["InventoryTypes"], Json::array()) << "the player carried nothing";
}

} // namespace
