// Content beyond what the game can hold (nested too deep, numbers beyond range, pools too large, a
// prefab file that cannot be read), made from the simulator's fixture: hotel-sim refuses it with
// status 2, with --check and when it plays, naming the file, the object and the field.

#include "SimTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Result = SimTest::ProgramResult;

// A depth of 3 gives "[[[]]]". The depth must not be negative, as the cast would turn it into a
// huge length.
std::string NestedArrays(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// Shared by the scene and the record case, so both kinds of file must report the same limit in the
// same words.
const char* const kDepthProblem = "the value is nested more than 128 levels deep; a content file nests "
                                  "objects and arrays at most 128 levels";

struct LimitCase {
    const char* name;
    // Breaks the copy of the fixture content.
    std::function<void(const fs::path& content)> breakContent;
    // What --check reports, each line after "hotel-sim: "; play logs each of them too.
    std::vector<std::string> problems;
};

void Write(const fs::path& file, const std::string& text) {
    SimTest::WriteText(file, text);
}

// Follows the prefab's own problems in each case that breaks Desk.json, because the Hotel1 scene
// places that prefab and cannot load it either.
const std::string kDeskInHotel1 =
    "scenes/Hotel1.json: Hotel/Desk1: children[3].prefab: prefab 'Desk' cannot be "
    "loaded (its problems are listed)";

// GoogleTest makes a new fixture object for each case, so each one breaks a copy in its own
// folder, which is also where the program runs.
class ContentLimits : public testing::TestWithParam<LimitCase> {
protected:
    Result Run(const std::vector<std::string>& args) {
        return SimTest::RunProgram(HOTEL_SIM_PROGRAM, args, dir.Path());
    }

    SimTest::TempDir dir;
};

// Gives the same broken content to two runs of the program, one that checks and one that plays,
// and expects both to refuse it.
TEST_P(ContentLimits, CheckAndPlayExitWithStatusTwoNamingFileObjectAndField) {
    const fs::path content = SimTest::CopyFixture(dir);
    GetParam().breakContent(content);
    std::vector<std::string> expected;
    for (const std::string& problem : GetParam().problems) {
        expected.push_back("hotel-sim: " + problem);
    }

    const Result check = Run({"--check", "--content", content.string()});
    EXPECT_EQ(check.status, 2);
    EXPECT_EQ(check.out, "");
    // The check must print exactly these lines in this order. The play run below may log more
    // around them, so there each problem is searched for in the whole error text.
    EXPECT_EQ(check.ErrLines(), expected);

    const std::string dump = (dir / "never.json").string();
    const Result play = Run({"--content", content.string(), "--frames", "120", "--quiet", "--dump", dump});
    EXPECT_EQ(play.status, 2);
    for (const std::string& problem : GetParam().problems) {
        EXPECT_THAT(play.err, testing::HasSubstr(problem));
    }
    // The dump file would be the sign of a run that got through its frames, so its absence shows
    // that the play was refused before that.
    EXPECT_FALSE(fs::exists(dump));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentLimits,
    testing::Values(
        LimitCase{
            "SceneNestedTooDeep",
            [](const fs::path& content) {
                // An object costs two levels, itself and its children array. With the file's
                // object and its "objects" array as levels 1 and 2, L0 is level 3, L62 is level
                // 127 and its children array level 128, so children[0] is the first value too
                // deep. The reported path leaves out the middle names.
                Write(content / "scenes/Hotel1.json", SimTest::NestedObjects(6000));
            },
            {"scenes/Hotel1.json: L0/L1/L2/.../L60/L61/L62: children[0]: " + std::string(kDepthProblem)}},
        LimitCase{"RecordNestedTooDeep",
                  [](const fs::path& content) {
                      // The brackets are balanced, so the text is valid JSON and the depth alone
                      // is at fault.
                      Write(content / "assets/GameConfig.json",
                            R"({ "Hotels": )" + NestedArrays(6000) + " }");
                  },
                  {"assets/GameConfig.json: Hotels[0][0]...[0][0][0]: " + std::string(kDepthProblem)}},
        LimitCase{"NumberBeyondDoubleInAScene",
                  [](const fs::path& content) {
                      // A double ends near 1.8e308, so 1e999 is well-formed JSON that no double
                      // can hold. The message repeats it as the file spells it and counts from 0,
                      // so Size[1] is the second number.
                      Write(content / "prefabs/Desk.json", R"({ "name": "Desk", "components": [
                          { "type": "Shape", "fields": { "Kind": "Box", "Size": [2, 1e999, 1] } } ] })");
                  },
                  {"prefabs/Desk.json: Desk: Shape.Size[1]: number 1e999 is out of range", kDeskInHotel1}},
        LimitCase{"PositionBeyondFloat",
                  [](const fs::path& content) {
                      // This one fits a double but not a float, whose largest value is about
                      // 3.4e38, so it passes the reading of the number and fails at the field. The
                      // message therefore shows the value as 1e+39, not in the file's spelling.
                      Write(content / "prefabs/Desk.json",
                            R"({ "name": "Desk", "transform": { "position": [0, 1e39, 0] } })");
                  },
                  {"prefabs/Desk.json: Desk: transform.position[1]: number 1e+39 is out of range for a float",
                   kDeskInHotel1}},
        LimitCase{"NumberBeyondDoubleInGameConfig",
                  [](const fs::path& content) {
                      // The other two fields are well-formed, so a single problem is expected.
                      Write(content / "assets/GameConfig.json",
                            R"({ "DefaultCash": 1e999, "DefaultHotel": 1, "Hotels": [] })");
                  },
                  {"assets/GameConfig.json: DefaultCash: number 1e999 is out of range"}},
        LimitCase{
            "PoolCountsOutOfRange",
            [](const fs::path& content) {
                // One count lies below the range and one above it. Both components sit on the same
                // object and have the same type, so the value is what tells the two lines apart.
                Write(content / "prefabs/Desk.json", R"({ "name": "Desk", "components": [
                          { "type": "ComponentPoolFactory", "fields": { "_count": -1 } },
                          { "type": "ComponentPoolFactory", "fields": { "_count": 100000 } } ] })");
            },
            {"prefabs/Desk.json: Desk: ComponentPoolFactory._count: -1 is out of range: it must be from "
             "0 to 1000",
             "prefabs/Desk.json: Desk: ComponentPoolFactory._count: 100000 is out of range: it must be "
             "from 0 to 1000",
             kDeskInHotel1}},
        LimitCase{"PrefabFileIsAFolder",
                  [](const fs::path& content) {
                      // The file has to go first, since a folder cannot be created where a file of
                      // that name exists. The path then exists but cannot be read, which is a
                      // different case from a missing prefab.
                      fs::remove(content / "prefabs/Desk.json");
                      fs::create_directories(content / "prefabs/Desk.json");
                  },
                  {"prefabs/Desk.json: cannot read the prefab file: it is a folder", kDeskInHotel1}}),
    [](const testing::TestParamInfo<LimitCase>& p) { return std::string(p.param.name); });

} // namespace
