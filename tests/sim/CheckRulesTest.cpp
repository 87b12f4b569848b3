// hotel-sim --check on the check fixture: a small hotel whose places keep the game's rules, and
// copies of it broken in one way per case (tests/fixtures/check/broken/<case>: files laid over
// the content, and saved.json, the saved keys of the data folder the check is given).

#include "SimTestSupport.h"

#include "platform/storage/KeyValueStore.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs hotel-sim --check on good and broken content and compares its exit status and output with
// what each case expects. A broken case is a copy of the good content in the test's temporary
// folder with the case's files laid over it, and its saved keys, if it has some, go through a
// KeyValueStore into a data folder passed with --data. The case name ties the table to the fixture
// folders, so the two must agree. The last test recombines these halves to show that a level table
// is judged against the given saves.
const std::filesystem::path kFixture = HOTEL_SOURCE_DIR "/tests/fixtures/check";

using Result = SimTest::ProgramResult;

class CheckRules : public testing::Test {
protected:
    // An empty data path leaves --data off the command line, which is how a case without saved
    // keys runs.
    Result Check(const std::filesystem::path& content, const std::filesystem::path& data = {}) {
        std::vector<std::string> args{"--check", "--content", content.string()};
        if (!data.empty()) {
            args.insert(args.end(), {"--data", data.string()});
        }
        return SimTest::RunProgram(HOTEL_SIM_PROGRAM, args, dir.Path());
    }

    // The fixture content with a case's files over it.
    std::filesystem::path Broken(const std::string& brokenCase) {
        const std::filesystem::path content = dir / "content";
        // A test may call this more than once. Without the removal, files of the earlier copy
        // would remain and the plain copy below would throw on those that already exist.
        std::filesystem::remove_all(content);
        std::filesystem::copy(kFixture / "content", content, std::filesystem::copy_options::recursive);
        // The overlay can replace or add files but not delete them, so a case that lacks something
        // supplies a whole file without it. A case with no content folder makes this copy throw.
        std::filesystem::copy(kFixture / "broken" / brokenCase / "content", content,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        return content;
    }

    // A data folder whose store holds the case's saved keys; none when the case saves nothing.
    std::filesystem::path SavedData(const std::string& brokenCase) {
        const std::filesystem::path saved = kFixture / "broken" / brokenCase / "saved.json";
        if (!std::filesystem::exists(saved)) {
            return {};
        }
        const std::filesystem::path data = dir / "data";
        std::filesystem::create_directories(data);
        Platform::KeyValueStore store(data / std::string(Platform::KeyValueStore::FileName));
        const nlohmann::json keys = nlohmann::json::parse(SimTest::ReadText(saved));
        for (const auto& [key, value] : keys.items()) {
            // Saved values must be numbers; a string here throws and fails the test.
            store.SetInt(key, value.get<int>());
        }
        // The program reads the store from disk, so the keys must be written out before it starts.
        store.Flush();
        return data;
    }

    SimTest::TempDir dir;
};

// This is the baseline for the broken cases: the same content passes untouched, so their messages
// come from the overlay or the saved keys.
TEST_F(CheckRules, TheGoodFixturePasses) {
    const Result result = Check(kFixture / "content");
    EXPECT_EQ(result.status, 0) << testing::PrintToString(result.ErrLines());
    EXPECT_EQ(result.out, "content OK\n");
    EXPECT_THAT(result.ErrLines(), testing::IsEmpty());
}

struct BrokenCase {
    const char* name;
    std::vector<std::string> problems; // the lines, each after "hotel-sim: "
};

// Adds the case parameter to the shared fixture, so the plain tests can use CheckRules without
// one.
class BrokenFixture : public CheckRules, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFixture, NamesEachProblemOnceAndExitsWithStatusTwo) {
    // The two arguments may be evaluated in either order, which is harmless because one writes
    // only under content and the other only under data.
    const Result result = Check(Broken(GetParam().name), SavedData(GetParam().name));
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    std::vector<std::string> expected;
    for (const std::string& problem : GetParam().problems) {
        expected.push_back("hotel-sim: " + problem);
    }
    // Comparing whole vectors fixes the order and number of lines too, so an extra, missing or
    // repeated message fails. In DanglingReference, one bad prefab gives four lines: its own and
    // one for each of the three rooms using it.
    EXPECT_EQ(result.ErrLines(), expected);
}

// Each name serves as both fixture folder and test name suffix, so it must be unique and hold only
// characters that GoogleTest allows.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFixture,
    testing::Values(
        BrokenCase{
            "DuplicateTargetLvl",
            {"scenes/Hotel1.json: Hotel/Areas/Wing: AreaView._config.TargetLvl: target level 1 of "
             "AreaConfig2 is also the target level of Hotel/Areas/Lobby (AreaConfig1); each area needs a "
             "level of its own"}},
        BrokenCase{
            "RoomInMissingArea",
            {"scenes/Hotel1.json: Hotel/Rooms/Room2: RoomView._config.Area: area 7 of RoomConfig2 does "
             "not exist in this hotel (its areas are 1, 2)"}},
        BrokenCase{
            "DanglingReference",
            {"prefabs/Room.json: Room: RoomView._customerPosition: dangling reference 'pillow': no object "
             "or component has this id",
             "scenes/Hotel1.json: Hotel/Rooms/Room0: children[0].prefab: prefab 'Room' cannot be loaded "
             "(its problems are listed)",
             "scenes/Hotel1.json: Hotel/Rooms/Room1: children[1].prefab: prefab 'Room' cannot be loaded "
             "(its problems are listed)",
             "scenes/Hotel1.json: Hotel/Rooms/Room2: children[2].prefab: prefab 'Room' cannot be loaded "
             "(its problems are listed)"}},
        BrokenCase{
            "ShortLevelTable",
            {"scenes/Hotel1.json: Hotel/Rooms/Room1: RoomView._config.Lvls: RoomConfig1 has 2 levels (0 "
             "to 1), but Hotel1Room1 is saved at level 2 (store key LvlHotel1Room1)"}},
        BrokenCase{
            "NoModuleViews",
            {"scenes/Hotel2.json: Hotel: EntityModuleView: missing; without it the entity module is not made",
             "scenes/Start.json: Game: UINotificationModuleView: missing; without it the notification "
             "module is not made"}},
        BrokenCase{
            "ToiletRules",
            {"scenes/Hotel1.json: Hotel/Toilets/Cabin: ItemToiletCabineView._customerPosition: no customer "
             "point; a customer has nowhere to stand in the cabin",
             "scenes/Hotel1.json: Hotel/Toilets: GameConfig.ToiletVisitsCountMax: is 0 in "
             "assets/GameConfig.json; it must be at least 1, or every cabin needs paper before its first "
             "customer"}},
        BrokenCase{
            "NoLevelView",
            {"scenes/Hotel2.json: no root object has a LevelView; the hotel of build index 2 cannot be "
             "played"}}),
    [](const testing::TestParamInfo<BrokenCase>& p) { return std::string(p.param.name); });

// ShortLevelTable fails only when its two halves meet: a table with levels 0 to 1 and a room saved
// at level 2. Each run here leaves out one half, so each exits with 0.
TEST_F(CheckRules, TheSavedLevelsComeFromTheDataFolderOnly) {
    // Without the saved game, the shortened table still holds a new room's level.
    EXPECT_EQ(Check(Broken("ShortLevelTable")).status, 0);
    // The whole table holds the saved level.
    EXPECT_EQ(Check(kFixture / "content", SavedData("ShortLevelTable")).status, 0);
    // A data folder without a store has nothing saved, and the check makes none there.
    const std::filesystem::path empty = dir / "empty";
    std::filesystem::create_directories(empty);
    EXPECT_EQ(Check(Broken("ShortLevelTable"), empty).status, 0);
    EXPECT_TRUE(std::filesystem::is_empty(empty));
}

} // namespace
