// Hotel 1 of the default content through hotel-sim, with no input, on a save where the lobby's
// cleaner is hired, room 0 was left used and the progress opens the cleaner's first upgrade: the
// cleaner walks to the room's spot, cleans it, and walks home; the room is available again.

#include "sim/SimTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using Json = nlohmann::json;

// Gives a reference into the list, so the dump it came from must be kept in a variable while the
// entry is used. With duplicate ids the first entry wins; with none, the exception carries the
// whole list to show what was there.
const Json& WithId(const Json& list, const std::string& id) {
    for (const Json& entry : list) {
        if (entry["id"] == id) {
            return entry;
        }
    }
    throw std::runtime_error("no " + id + " in " + list.dump());
}

// The spots on offer of one kind.
Json ItemsOf(const Json& dump, const std::string& type) {
    // Starts as an empty array because a default Json is null, which would not equal the
    // Json::array() that the cleaning check compares with.
    Json items = Json::array();
    for (const Json& item : dump["items"]) {
        if (item["type"] == type) {
            items.push_back(item);
        }
    }
    return items;
}

TEST(CleanersProgram, AHiredCleanerMakesAUsedRoomAvailableWithNoInput) {
    SimTest::TempDir dir;
    // Three moments of one run are compared: the dump at 2.0 falls in the walk, the one at 6.0 in
    // the cleaning, and --dump writes the last when the 15 seconds are over.
    const std::string script = R"({ "steps": [
        { "at": 2.0, "dump": ")" +
                               (dir / "walking.json").string() +
                               R"(" },
        { "at": 6.0, "dump": ")" +
                               (dir / "cleaning.json").string() + R"(" } ] })";
    SimTest::WriteText(dir / "input.json", script);
    const SimTest::ProgramResult result = SimTest::RunProgram(
        HOTEL_SIM_PROGRAM,
        {"--content", std::string(HOTEL_SOURCE_DIR) + "/content", "--seconds", "15", "--quiet", "--set",
         "IsPurchasedHotel1Cleaner1=1", "--set", "IsUsedHotel1Room0=1", "--set", "HotelProgress1=15",
         "--input", (dir / "input.json").string(), "--dump", (dir / "end.json").string()},
        dir.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    // Even a warning on the error stream fails the test, although the status is 0.
    EXPECT_EQ(result.err, "");
    const auto dump = [&](const std::string& name) {
        return Json::parse(SimTest::ReadText(dir / (name + ".json")));
    };

    const Json walking = dump("walking");
    const Json& walker = WithId(walking["staff"], "Hotel1Cleaner1");
    EXPECT_EQ(walker["type"], "Cleaner");
    EXPECT_EQ(walker["state"], "CleanerWalkToItemState");
    EXPECT_EQ(walker["carried"], 0);
    EXPECT_EQ(walker["model"]["IsPurchased"], true);
    EXPECT_EQ(walker["model"]["Speed"], 2.5);
    // The save hires the first cleaner alone, so the second must stay hidden.
    EXPECT_EQ(WithId(walking["staff"], "Hotel1Cleaner2")["state"], "CleanerHiddenState");
    // Comparing the whole array also proves that there is exactly one such spot and that its
    // duration is still the full 2.0.
    EXPECT_EQ(ItemsOf(walking, "Clean"),
              Json::parse(R"([ { "type": "Clean", "area": 1, "position": [-7.9, 0.0, -1.1], "duration": 2.0,
                                 "owner": "Hotel1Room0" } ])"))
        << "the spot stays on offer until the cleaner gets there";
    const Json& entry = WithId(walking["entities"], "Hotel1Cleaner1");
    EXPECT_EQ(entry["view"]["label"]["info"], "Speed");
    EXPECT_EQ(entry["view"]["label"]["active"], true) << "progress 15 opens its first upgrade";
    // Other zones may be for sale at the same time, so it is enough that one of them belongs to
    // the cleaner.
    bool zoneListed = false;
    for (const Json& zone : ItemsOf(walking, "BuyUpdate")) {
        zoneListed = zoneListed || zone["owner"] == "Hotel1Cleaner1";
    }
    EXPECT_TRUE(zoneListed) << "the cleaner's upgrade zone is on offer";

    const Json cleaning = dump("cleaning");
    EXPECT_EQ(WithId(cleaning["staff"], "Hotel1Cleaner1")["state"], "CleanerCleaningState");
    EXPECT_EQ(WithId(cleaning["entities"], "Hotel1Cleaner1")["view"]["cleaning"], true);
    EXPECT_EQ(ItemsOf(cleaning, "Clean"), Json::array()) << "taken off the offer on arrival";
    const Json& spot = WithId(cleaning["entities"], "Hotel1Room0")["view"]["spots"][0];
    EXPECT_EQ(spot["dirty"], true);
    // Below 2.0 the countdown has begun, while the spot stays dirty until the cleaning is done.
    EXPECT_LT(spot["duration"].get<double>(), 2.0);

    const Json end = dump("end");
    const Json& room = WithId(end["entities"], "Hotel1Room0");
    EXPECT_EQ(room["state"], "RoomAvailableState");
    EXPECT_EQ(end["store"]["IsUsedHotel1Room0"], 0);
    const Json& home = WithId(end["staff"], "Hotel1Cleaner1");
    EXPECT_EQ(home["state"], "CleanerIdleState");
    // Home is compared on x and z, with 0.05 allowed for where the walk stops; the height is left
    // out.
    EXPECT_NEAR(home["position"][0].get<double>(), -3.5, 0.05);
    EXPECT_NEAR(home["position"][2].get<double>(), -12.0, 0.05);
    EXPECT_EQ(WithId(end["entities"], "Hotel1Cleaner1")["view"]["cleaning"], false);
    // The first dump is the baseline, so this covers the time from 2.0 to the end, the cleaning
    // included.
    EXPECT_EQ(end["model"]["Cash"], walking["model"]["Cash"]) << "no cash moves without the player";
}

} // namespace
