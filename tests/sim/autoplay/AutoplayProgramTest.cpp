// hotel-sim --autoplay on the default content: the bot plays from a fresh save through hotel 1 (its
// last level, the elevator bought), rides to hotel 2 and finishes it; a run with one seed plays the
// same way twice (the same dump and the same report); and a zone that a fence walls off stops the playthrough
// with the zone's name.

#include "sim/SimTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// Both default hotels are played through well within this much game time (about 80 minutes today).
constexpr double PlaythroughLimit = 2.0 * 3600.0;

const std::filesystem::path DefaultContent = std::filesystem::path(HOTEL_SOURCE_DIR) / "content";

SimTest::ProgramResult Autoplay(const SimTest::TempDir& dir, const std::filesystem::path& content,
                                const std::string& name, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--content",  content.string(),
                                     "--data",     (dir / (name + "-data")).string(),
                                     "--autoplay", "--quiet",
                                     "--seed",     "7",
                                     "--dump",     (dir / (name + ".json")).string(),
                                     "--report",   (dir / (name + ".html")).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::filesystem::create_directories(dir / name);
    return SimTest::RunProgram(HOTEL_SIM_PROGRAM, args, dir / name, dir.Path());
}

TEST(AutoplayProgram, PlaysBothDefaultHotelsThrough) {
    SimTest::TempDir dir;
    const auto start = std::chrono::steady_clock::now();
    const SimTest::ProgramResult first = Autoplay(dir, DefaultContent, "first");
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("hotel-sim: autoplay: finished every hotel at "), std::string::npos)
        << first.err;

    const Json dump = Json::parse(SimTest::ReadText(dir / "first.json"));
    std::printf("both default hotels played through in %.0f s of game time, %.2f s of wall time\n",
                dump["time"].get<double>(), wall);
    EXPECT_LE(dump["time"].get<double>(), PlaythroughLimit);
    EXPECT_EQ(dump["model"]["Hotel"], 2);
    EXPECT_EQ(dump["hotel"]["level"], dump["hotel"]["maxLevels"]);
    const Json& store = dump["store"];
    EXPECT_EQ(store.value("HotelLvl1", 0), 5);
    EXPECT_EQ(store.value("IsPurchasedHotel1Elevator2", 0), 1);
    // Every place of hotel 2 that has a zone was bought on the way.
    for (const Json& place : dump["entities"]) {
        if (place["type"] != "Utility") {
            EXPECT_TRUE(place["model"]["IsPurchased"].get<bool>()) << place["id"];
        }
    }

    EXPECT_NE(SimTest::ReadText(dir / "first.html").find("autoplay: finished every hotel at "),
              std::string::npos);
}

// Half an hour of play holds a level-up, room upgrade screens, paper rounds and some thirty purchases.
TEST(AutoplayProgram, OneSeedPlaysTheSameWayTwice) {
    SimTest::TempDir dir;
    const SimTest::ProgramResult first = Autoplay(dir, DefaultContent, "first", {"--seconds", "1800"});
    ASSERT_EQ(first.status, 0) << first.err;
    const SimTest::ProgramResult second = Autoplay(dir, DefaultContent, "second", {"--seconds", "1800"});
    ASSERT_EQ(second.status, 0) << second.err;
    const std::string dump = SimTest::ReadText(dir / "first.json");
    EXPECT_EQ(dump, SimTest::ReadText(dir / "second.json"));
    EXPECT_GE(Json::parse(dump)["hotel"]["level"].get<int>(), 2);
    EXPECT_EQ(SimTest::ReadText(dir / "first.html"), SimTest::ReadText(dir / "second.html"));
}

// A fence of four obstacle boxes around the point, added to the hotel scene as a root object.
void FenceIn(const std::filesystem::path& scene, float x, float z) {
    std::string text = SimTest::ReadText(scene);
    constexpr float Reach = 1.3f;
    const auto box = [](const char* name, float px, float pz, float sx, float sz) {
        char json[256];
        std::snprintf(json, sizeof json,
                      R"({"name":"%s","transform":{"position":[%g,0.5,%g]},)"
                      R"("components":[{"type":"Shape","fields":{"Size":[%g,1,%g],"Obstacle":true}}]})",
                      name, static_cast<double>(px), static_cast<double>(pz), static_cast<double>(sx),
                      static_cast<double>(sz));
        return std::string(json);
    };
    const float side = 2.0f * Reach + 0.3f;
    const std::string fence = R"({"name":"Fence","children":[)" + box("North", x, z + Reach, side, 0.3f) +
                              "," + box("South", x, z - Reach, side, 0.3f) + "," +
                              box("East", x + Reach, z, 0.3f, side) + "," +
                              box("West", x - Reach, z, 0.3f, side) + "]}";
    // The scene's last root object closes the "objects" list: the fence goes after it.
    const std::size_t end = text.rfind(']');
    ASSERT_NE(end, std::string::npos);
    text.insert(end, ",\n" + fence + "\n");
    SimTest::WriteText(scene, text);
}

TEST(AutoplayProgram, AZoneWalledOffStopsThePlaythroughNamingIt) {
    SimTest::TempDir dir;
    const std::filesystem::path content = dir / "content";
    std::filesystem::copy(DefaultContent, content, std::filesystem::copy_options::recursive);
    // The zone of hotel 1's first room to buy, in the lobby.
    FenceIn(content / "scenes/Hotel1.json", -3.9f, 3.4f);

    const SimTest::ProgramResult result = Autoplay(dir, content, "walled");
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find("hotel-sim: autoplay: stuck at "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("cannot reach the zone of Hotel1Room1 at (-3.9, 0.0, 3.4)"), std::string::npos)
        << result.err;
}

TEST(AutoplayProgram, StopsAtTheGivenTimeAndAtItsLimit) {
    SimTest::TempDir dir;
    // --seconds: the bot plays that long and the run ends as any run does.
    const SimTest::ProgramResult timed = Autoplay(dir, DefaultContent, "timed", {"--seconds", "120"});
    ASSERT_EQ(timed.status, 0) << timed.err;
    const Json dump = Json::parse(SimTest::ReadText(dir / "timed.json"));
    EXPECT_EQ(dump["frame"], 7200);
    EXPECT_GE(dump["hotel"]["progress"].get<int>(), 2) << "the first room is bought within two minutes";

    // Unfinished at the limit: exit 1 and where it got to.
    const SimTest::ProgramResult limited = Autoplay(dir, DefaultContent, "limited", {"--limit", "60"});
    EXPECT_EQ(limited.status, 1) << limited.err;
    EXPECT_NE(
        limited.err.find("hotel-sim: autoplay: not finished at 0:01:00 of game time: hotel 1, level 1 of 5"),
        std::string::npos)
        << limited.err;
}

} // namespace
