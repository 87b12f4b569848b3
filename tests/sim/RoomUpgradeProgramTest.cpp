// hotel-sim on hotel 1: the player walks onto room 0's upgrade zone and pays it, the room upgrade
// screen opens, and the run ends with it open. The end of the run is the app quitting: the saved
// store holds the upgrade's progress, credited once, and the level and area reward it completes.

#include "SimTestSupport.h"
#include "platform/storage/KeyValueStore.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(RoomUpgradeProgram, ARunEndingWithTheScreenOpenSavesItsProgressOnce) {
    struct Case {
        const char* name;
        int progress; // saved before the run; hotel 1 completes level 1 at 18
        int progressAfter;
        int lvlAfter;
        int cashAfter; // 1000 less the upgrade's 60, and area 1's 300 when level 1 completes
    };
    const Case cases[] = {
        {"within level 1", 5, 6, 1, 940},
        {"completing level 1", 17, 18, 2, 1240},
    };
    for (const Case& c : cases) {
        SimTest::TempDir dir;
        // From the start point, toward room 0's zone at (-3.9, 0, -1), once the splash is gone.
        SimTest::WriteText(dir / "walk.json",
                           R"({ "steps": [ { "at": 2.0, "stick": [-0.969, -0.248], "for": 0.9 } ] })");
        const SimTest::ProgramResult result = SimTest::RunProgram(
            HOTEL_SIM_PROGRAM,
            {"--content", HOTEL_SOURCE_DIR "/content", "--data", (dir / "data").string(), "--seconds", "12",
             "--set", "HotelProgress1=" + std::to_string(c.progress), "--cash", "1000", "--input",
             (dir / "walk.json").string(), "--dump", (dir / "end.json").string(), "--quiet"},
            dir.Path());
        ASSERT_EQ(result.status, 0) << c.name << "\n" << result.err;

        const nlohmann::json end = nlohmann::json::parse(SimTest::ReadText(dir / "end.json"));
        EXPECT_EQ(end["store"]["LvlHotel1Room0"], 1) << c.name << ": the upgrade is paid";
        EXPECT_EQ(end["screens"].back(), "RoomUpgradeHudMediator") << c.name;
        EXPECT_EQ(end["store"]["HotelProgress1"], c.progress) << c.name << ": the dump is the last frame's";

        const Platform::KeyValueStore store(dir / "data/settings.db");
        EXPECT_EQ(store.GetInt("HotelProgress1", -1), c.progressAfter) << c.name;
        EXPECT_EQ(store.GetInt("HotelLvl1", 1), c.lvlAfter) << c.name;
        const nlohmann::json model = nlohmann::json::parse(store.GetString("model", "{}"));
        EXPECT_EQ(model["Cash"], c.cashAfter) << c.name;
        EXPECT_EQ(store.GetInt("VisualIndexHotel1Room0", 0), 0) << c.name << ": no interior was chosen";
    }
}

} // namespace
