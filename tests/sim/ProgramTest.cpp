// The built hotel-sim program, run as a user runs it.

#include "SimTestSupport.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

using Result = SimTest::ProgramResult;

// Runs the program with the arguments, in a scratch folder of its own.
class Program : public testing::Test {
protected:
    // Leaves the exit status to the caller, since some tests expect a failure. No content folder
    // is added either; a test that calls this directly passes its own --content.
    Result Run(const std::vector<std::string>& args) {
        return SimTest::RunProgram(HOTEL_SIM_PROGRAM, args, dir.Path(), dir.Path());
    }

    // A run of the fixture content with a dump; answers the dump's text.
    std::string DumpOf(std::vector<std::string> args, const std::string& name = "dump.json") {
        const std::string dump = (dir / name).string();
        args.insert(args.end(), {"--content", content, "--quiet", "--dump", dump});
        const Result result = Run(args);
        // ASSERT_EQ cannot be used in a function that returns a value, because it expands to a
        // plain return; a failed run therefore carries on to the read below.
        EXPECT_EQ(result.status, 0) << result.err;
        return SimTest::ReadText(dump);
    }

    // Writes the script into the test's folder and returns its path for --input. A second call
    // with the same name replaces the first file, so a loop has to run the program before it
    // writes the next script.
    std::string Script(const std::string& text, const std::string& name = "input.json") {
        SimTest::WriteText(dir / name, text);
        return (dir / name).string();
    }

    SimTest::TempDir dir;
    const std::string content = SimTest::FixtureContent().string();
};

// Gives the keys in the order of the text. That depends on the ordered_json alias above: plain
// nlohmann::json sorts its keys and would hide the order the program wrote.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

TEST_F(Program, RunsHeadlessForTheFramesAskedAndDumpsItsSectionsInOrder) {
    const Json dump = Json::parse(DumpOf({"--frames", "30", "--seed", "7"}));
    // ElementsAre checks order and completeness at once, so a section added, dropped or moved in
    // the dump has to be changed here too.
    EXPECT_THAT(Keys(dump),
                testing::ElementsAre("frame", "time", "seed", "gameState", "model", "hotel", "player",
                                     "camera", "entities", "items", "customers", "staff", "cash", "screens",
                                     "overlay", "store", "analytics", "ads", "consent"));
    EXPECT_EQ(dump["frame"], 30);
    EXPECT_EQ(dump["time"], 0.5);
    EXPECT_EQ(dump["seed"], 7);
    EXPECT_EQ(dump["gameState"], "GamePlayState");
    EXPECT_EQ(dump["analytics"], Json::parse(R"(["Game_Started"])"));
}

TEST_F(Program, SecondsBecomeFramesOfTheFrameTime) {
    struct Case {
        std::vector<std::string> args;
        int frames;
        double time;
    };
    // The count is the time divided by the frame time, rounded up: 0.05 / 0.02 is 2.5, which gives
    // 3 frames and a time of 0.06, later than asked. Times are compared exactly, so the dump may
    // not carry the drift of repeated addition; ten additions of 0.1 in double give
    // 0.9999999999999999, not 1.0.
    const Case cases[] = {
        {{"--seconds", "2"}, 120, 2.0},
        {{"--seconds", "1", "--dt", "0.1"}, 10, 1.0},
        {{"--seconds", "0.05", "--dt", "0.02"}, 3, 0.06}, // a part of a frame is a whole frame
        {{"--frames", "0"}, 0, 0.0},
        {{}, 3600, 60.0}, // 60 s by default
    };
    for (const Case& c : cases) {
        const Json dump = Json::parse(DumpOf(c.args));
        EXPECT_EQ(dump["frame"], c.frames) << testing::PrintToString(c.args);
        EXPECT_EQ(dump["time"], c.time) << testing::PrintToString(c.args);
    }
}

// The comparison is on the raw text, so number formatting and key order must repeat as well as the
// values. The runs share one argument list and differ only in the seed and the dump's name.
TEST_F(Program, TheSameSeedAndInputGiveTheSameBytes) {
    const std::string input = Script(R"({ "steps": [
        { "at": 0.2, "stick": [0.3, 0.7], "for": 0.5 },
        { "at": 0.4, "click": "HUD/PlayButton" },
        { "at": 0.9, "pointer": { "id": 1, "phase": "down", "position": [10, 10] } } ] })");
    const std::vector<std::string> args{"--frames", "90", "--input", input, "--hotel", "1"};
    std::vector<std::string> seeded = args;
    seeded.insert(seeded.end(), {"--seed", "11"});
    const std::string first = DumpOf(seeded, "first.json");
    const std::string second = DumpOf(seeded, "second.json");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);

    std::vector<std::string> reseeded = args;
    reseeded.insert(reseeded.end(), {"--seed", "12"});
    EXPECT_NE(DumpOf(reseeded, "third.json"), first);
}

TEST_F(Program, AGivenDataFolderKeepsTheStoreWithTheHotel) {
    const std::string data = (dir / "data").string();
    const Json dump = Json::parse(DumpOf({"--frames", "2", "--data", data, "--hotel", "2"}));
    // The saved model is a string that holds JSON, not a nested object, so its spacing and key
    // order are part of the comparison.
    EXPECT_EQ(dump["store"]["model"], R"({"Cash":100,"Hotel":2,"InventoryTypes":[]})");
    EXPECT_EQ(dump["model"]["Hotel"], 2);
    EXPECT_EQ(dump["gameState"], "GamePlayState");
    EXPECT_TRUE(std::filesystem::exists(dir / "data/settings.db"));
}

TEST_F(Program, KeptTemporaryDataIsNamedOnStderr) {
    const Result result = Run({"--content", content, "--frames", "1", "--keep-data"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string marker = "hotel-sim: data folder ";
    const auto at = result.err.find(marker);
    ASSERT_NE(at, std::string::npos) << result.err;
    // The path runs from the end of the marker to the end of that line. With the marker at 0 and
    // its 23 characters, a newline at 29 leaves 29 - 0 - 23 = 6 characters, enough for /tmp/x.
    const std::string folder =
        result.err.substr(at + marker.size(), result.err.find('\n', at) - at - marker.size());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "settings.db")) << folder;
    std::filesystem::remove_all(folder);
}

// 150 s at 0.5 s a frame is 300 frames, with reports at 60 s (frame 120) and 120 s (frame 240).
// The last 30 s do not fill a minute and add no line.
TEST_F(Program, ReportsProgressEverySimulatedMinuteUnlessQuiet) {
    const Result loud = Run({"--content", content, "--seconds", "150", "--dt", "0.5"});
    ASSERT_EQ(loud.status, 0) << loud.err;
    // Each line: the simulation's standing, then the hotel's and the frames per second of wall time.
    const std::vector<std::string> lines = SimTest::Lines(loud.err);
    ASSERT_EQ(lines.size(), 2u) << loud.err;
    // rfind with a start of 0 can only match at the beginning, which makes it a prefix test. The
    // frame rate further along depends on the machine, so the whole line is not compared.
    EXPECT_EQ(lines[0].rfind("hotel-sim: frame 120  time 60.0 s  state GamePlayState  cash 100  hotel ", 0),
              0u)
        << lines[0];
    EXPECT_EQ(lines[1].rfind("hotel-sim: frame 240  time 120.0 s  state GamePlayState  cash 100  hotel ", 0),
              0u)
        << lines[1];
    EXPECT_EQ(lines[1].substr(lines[1].size() - 4), " fps") << lines[1];
    EXPECT_EQ(loud.out, "");

    const Result quiet = Run({"--content", content, "--seconds", "150", "--dt", "0.5", "--quiet"});
    ASSERT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
}

TEST_F(Program, HelpListsTheOptions) {
    const Result result = Run({"--help"});
    EXPECT_EQ(result.status, 0);
    for (const char* option : {"--content", "--data", "--keep-data", "--hotel", "--set", "--cash", "--seed",
                               "--dt", "--frames", "--seconds", "--input", "--dump", "--check", "--quiet"}) {
        EXPECT_THAT(result.out, testing::HasSubstr(option));
    }
}

TEST_F(Program, BadArgumentsExitWithStatusTwoAndAMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Some rows turn on their numbers: 4294967296 is 2 to the power of 32, too big even for an
    // unsigned 32-bit integer, and 1e9 s at 0.000001 s a frame would be 1e15 frames. The program's
    // own file serves as a path that exists but is no folder. --set takes one pair, so B=2 is left
    // over as a stray argument.
    const Case cases[] = {
        {{"--frames", "3", "--seconds", "1"}, "excludes"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "many"}, "--frames"},
        {{"--seconds", "-2"}, "--seconds"},
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "2"}, "--dt"},
        {{"--seed", "-1"}, "--seed"},
        {{"--hotel", "first"}, "--hotel"},
        {{"--content", "/nonexistent/content"}, "/nonexistent/content"},
        {{"--input", "/nonexistent/input.json"}, "/nonexistent/input.json"},
        {{"--dump", "/nonexistent/folder/dump.json"}, "/nonexistent/folder"},
        {{"--seconds", "1e9", "--dt", "0.000001"}, "--seconds"},
        {{"--speed", "2"}, "--speed"},
        {{"--data", HOTEL_SIM_PROGRAM}, "is not a folder"},
        {{"--set", "Tutorial0"}, "--set: expected KEY=VALUE, got 'Tutorial0'"},
        {{"--set", "Name=Ann"}, "--set: the value of Name must be an integer or a string in double quotes"},
        {{"--set", "Lvl=4294967296"}, "--set: the value of Lvl lies outside the 32-bit integers"},
        {{"--set", "A=1", "B=2"}, "B=2"},
        {{"--cash", "-5"}, "--cash: expected a whole number of 0 or more, got '-5'"},
        {{"--cash", "lots"}, "--cash: expected a whole number of 0 or more, got 'lots'"},
        {{"--cash", "3000000000"}, "--cash: 3000000000 is more than 2147483647"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Valid content is added so that the argument under test is the only thing wrong. The
        // condition looks at the first argument alone, so a row about --content has to begin with
        // it.
        if (c.args.front() != "--content") {
            args.insert(args.end(), {"--content", content});
        }
        const Result result = Run(args);
        EXPECT_EQ(result.status, 2) << testing::PrintToString(c.args);
        EXPECT_THAT(result.err, testing::HasSubstr(c.message)) << testing::PrintToString(c.args);
    }
}

TEST_F(Program, BadScriptsExitWithStatusTwoBeforeTheRun) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"steps: none", "invalid JSON"},
        {R"({ "steps": [ { "at": 1, "tap": "HUD/PlayButton" } ] })", "steps[0]: unknown step kind 'tap'"},
        {R"({ "steps": [ { "at": 1, "stick": [0, 1] } ] })", "steps[0]: a stick step needs 'for'"},
        {R"({ "steps": [ { "at": 1, "stick": [0, -3], "for": 1 } ] })",
         "steps[0].stick: h and v must each lie"},
        {R"({ "steps": [ { "at": 1, "dump": "/nonexistent/folder/d.json" } ] })",
         "steps[0].dump: the folder /nonexistent/folder does not exist"},
    };
    for (const Case& c : cases) {
        const std::string dump = (dir / "never.json").string();
        const Result result = Run({"--content", content, "--input", Script(c.script), "--dump", dump});
        EXPECT_EQ(result.status, 2) << c.script;
        EXPECT_THAT(result.err, testing::HasSubstr(c.message)) << c.script;
        EXPECT_THAT(result.err, testing::HasSubstr("input.json")) << c.script;
        // Progress lines and the report of a failure during the run both contain this word, so its
        // absence shows that no frame was reported. A script message must therefore not use it
        // either.
        EXPECT_THAT(result.err, testing::Not(testing::HasSubstr("frame"))) << "the run started: " << c.script;
        EXPECT_FALSE(std::filesystem::exists(dump));
    }
}

// An unknown path is reported when the step is played, not as a script error, and does not stop
// the run. The step at 0.1 s falls inside the 10 frames, which last about 0.167 s.
TEST_F(Program, AClickOnAnUnknownPathIsAWarningAndTheRunSucceeds) {
    const std::string input = Script(R"({ "steps": [ { "at": 0.1, "click": "HUD/Gone" } ] })");
    const Result result = Run({"--content", content, "--frames", "10", "--input", input});
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.err,
                testing::HasSubstr("warning: input steps[0] at 0.100 s: no object at 'HUD/Gone'"));
}

TEST_F(Program, DumpStepsWriteATimelineOfOneRun) {
    const std::string early = (dir / "early.json").string();
    const std::string late = (dir / "late.json").string();
    const std::string input = Script(R"({ "steps": [ { "at": 0.5, "dump": ")" + late + R"(" },
                                                      { "at": 0.25, "dump": ")" +
                                     early + R"(" } ] })");
    const std::string last = DumpOf({"--frames", "60", "--seed", "3", "--input", input});
    // Equal bytes mean that a dump step leaves no trace in the dumped state, and that it captures
    // the same moment as a run that ends at that frame.
    EXPECT_EQ(SimTest::ReadText(early), DumpOf({"--frames", "15", "--seed", "3"}, "fifteen.json"));
    EXPECT_EQ(SimTest::ReadText(late), DumpOf({"--frames", "30", "--seed", "3"}, "thirty.json"));
    EXPECT_EQ(Json::parse(last)["frame"], 60);
}

TEST_F(Program, SetAndCashSeedTheSaveTheDumpShows) {
    // The inner quotes are part of the argument and mark Ann as a string; a bare 5 is read as an
    // integer. --set writes a key of its own, while --cash goes into the saved model's text.
    const Json dump = Json::parse(
        DumpOf({"--frames", "2", "--set", "HotelProgress1=5", "--set", R"(Name="Ann")", "--cash", "1234"}));
    EXPECT_EQ(dump["store"]["HotelProgress1"], 5);
    EXPECT_EQ(dump["store"]["Name"], "Ann");
    EXPECT_EQ(dump["store"]["model"], R"({"Cash":1234,"Hotel":1,"InventoryTypes":[]})");
    EXPECT_EQ(dump["model"]["Cash"], 1234);
}

TEST_F(Program, CheckPassesTheFixture) {
    const Result result = Run({"--check", "--content", content});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "content OK\n");
    EXPECT_EQ(result.err, "");
}

// The copy has two separate faults, a word where Shape.Size is set and a deleted asset. Two lines
// in all means that the check goes on after the first fault and repeats neither.
TEST_F(Program, CheckNamesEachProblemOfABrokenCopyOnce) {
    const auto broken = SimTest::CopyFixture(dir);
    SimTest::WriteText(broken / "scenes/Hotel1.json", R"({ "objects": [ { "name": "Hotel", "children": [
        { "name": "Floor", "components": [ { "type": "Shape", "fields": { "Size": "big" } } ] } ] } ] })");
    std::filesystem::remove(broken / "assets/GameConfig.json");
    const Result result = Run({"--check", "--content", broken.string()});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    const std::vector<std::string> lines = result.ErrLines();
    ASSERT_EQ(lines.size(), 2u) << result.err;
    EXPECT_THAT(lines[0], testing::HasSubstr("scenes/Hotel1.json: Hotel/Floor: Shape.Size"));
    EXPECT_THAT(lines[1], testing::HasSubstr("GameConfig"));
}

TEST_F(Program, AStartSceneWithProblemsExitsWithStatusTwo) {
    const auto broken = SimTest::CopyFixture(dir);
    SimTest::WriteText(broken / "scenes/Start.json", R"({ "objects": [ { "name": "Boot", "components": [
        { "type": "Lantern" } ] } ] })");
    const std::string dump = (dir / "never.json").string();
    const Result result = Run({"--content", broken.string(), "--dump", dump});
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, testing::HasSubstr("scenes/Start.json: Boot"));
    EXPECT_THAT(result.err, testing::HasSubstr("Lantern"));
    EXPECT_FALSE(std::filesystem::exists(dump));
}

// The same deleted asset that --check finds without playing comes to light here only in the first
// frame. The exit status is still 2 and the file asked for with --dump is not written.
TEST_F(Program, AContentErrorInsideTheGameExitsWithStatusTwo) {
    const auto broken = SimTest::CopyFixture(dir);
    std::filesystem::remove(broken / "assets/GameConfig.json");
    const std::string dump = (dir / "never.json").string();
    const Result result = Run({"--content", broken.string(), "--dump", dump});
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, testing::HasSubstr("GameConfig"));
    EXPECT_THAT(result.err, testing::HasSubstr("the content failed at frame 1"));
    EXPECT_FALSE(std::filesystem::exists(dump));
}

} // namespace

namespace {

// The default hotels, played headless as a newcomer would.
class DefaultContent : public Program {
protected:
    // A second name is needed because the inherited content still points at the fixture. DumpOf
    // would add that one, so these tests call Run with their own --content.
    const std::string defaultContent = std::string(HOTEL_SOURCE_DIR) + "/content";
};

TEST_F(DefaultContent, AMinuteOfPlayReachesHotelOneAndAStickPushMovesThePlayerWithTheCameraRig) {
    const Result still = Run(
        {"--content", defaultContent, "--seconds", "60", "--quiet", "--dump", (dir / "still.json").string()});
    ASSERT_EQ(still.status, 0) << still.err;
    const Json idle = Json::parse(SimTest::ReadText(dir / "still.json"));
    EXPECT_EQ(idle["gameState"], "GamePlayState");
    EXPECT_EQ(idle["model"]["Hotel"], 1);
    EXPECT_EQ(idle["player"]["position"], Json::parse("[0.0, 0.0, 0.0]"));

    // The push starts at 3 s, after the splash, which still blocks the stick at 1 s. It ends at 5
    // s, and the remaining 3 s give the camera rig time to close up on the player before the dump.
    const std::string walk = Script(R"({ "steps": [ { "at": 3.0, "stick": [0.0, 1.0], "for": 2.0 } ] })");
    std::vector<std::string> texts;
    for (const char* name : {"walk1.json", "walk2.json"}) {
        const Result run = Run({"--content", defaultContent, "--seconds", "8", "--seed", "7", "--quiet",
                                "--input", walk, "--dump", (dir / name).string()});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "") << "the stick lands on its panel after the splash";
        texts.push_back(SimTest::ReadText(dir / name));
    }
    EXPECT_EQ(texts[0], texts[1]) << "two runs with one seed and input give the same dump";
    const Json moved = Json::parse(texts[0]);
    const Json& player = moved["player"]["position"];
    EXPECT_GT(player[2].get<double>(), 2.0) << "the stick pushed up walks the player forward";
    const Json& rig = moved["camera"]["position"];
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(rig[axis].get<double>(), player[axis].get<double>(), 0.05)
            << "the rig follows the player";
    }
}

TEST_F(DefaultContent, ASeededSaveOpensTheGameplayScreenAtEntry) {
    // At 1/60 s a frame, 0.05 s is frame 3, so this dump shows the state soon after the start. The
    // run goes on to 1 s, and without --dump the step's file is the only one.
    const std::string entry = (dir / "entry.json").string();
    const Result run =
        Run({"--content", defaultContent, "--seconds", "1", "--quiet", "--set", "HotelProgress1=5", "--cash",
             "1234", "--input", Script(R"({ "steps": [ { "at": 0.05, "dump": ")" + entry + R"(" } ] })")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const Json dump = Json::parse(SimTest::ReadText(entry));
    EXPECT_EQ(dump["frame"], 3);
    EXPECT_EQ(dump["gameState"], "GamePlayState");
    EXPECT_EQ(dump["hotel"]["progress"], 5);
    EXPECT_THAT(dump["screens"].get<std::vector<std::string>>(), testing::Contains("GamePlayHudMediator"));
    EXPECT_EQ(dump["model"]["Cash"], 1234);
    EXPECT_EQ(dump["store"]["HotelProgress1"], 5);
    EXPECT_EQ(dump["store"]["model"], R"({"Cash":1234,"Hotel":1,"InventoryTypes":[]})");
}

TEST_F(DefaultContent, AStickPushWhileTheSplashIsUpIsAWarningWithItsStep) {
    // The first push meets the splash and the second, at 2 s, does not; the run of 3 s is long
    // enough to play both.
    const Result run = Run({"--content", defaultContent, "--seconds", "3", "--quiet", "--input",
                            Script(R"({ "steps": [ { "at": 1.0, "stick": [0, 1], "for": 0.5 },
                                    { "at": 2.0, "stick": [0, 1], "for": 0.5 } ] })")});
    ASSERT_EQ(run.status, 0) << run.err;
    // The quote after HUD/Splash is left open, so an object below the splash in the tree matches
    // too.
    EXPECT_THAT(run.err,
                testing::HasSubstr("hotel-sim: warning: input steps[0] at 1.000 s: a press at (270, 480) "
                                   "lands on 'HUD/Splash"));
    EXPECT_THAT(run.err, testing::HasSubstr("not on the stick's panel 'HUD/JoystickPanel'"));
    EXPECT_THAT(run.err, testing::Not(testing::HasSubstr("steps[1]"))) << "the splash is gone at 2 s";
}

// The README's example script, played as the README says, lands every step and writes its dump.
TEST_F(DefaultContent, TheReadmeExampleScriptPlaysWithoutWarnings) {
    const std::string readme = SimTest::ReadText(std::string(HOTEL_SOURCE_DIR) + "/README.md");
    const std::size_t section = readme.find("### Input scripts");
    ASSERT_NE(section, std::string::npos);
    // The example is the first json block after that heading. The opening fence is 8 characters
    // long with its newline, so the script begins at start + 8 and its length loses the same 8.
    const std::size_t start = readme.find("```json\n", section);
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = readme.find("```", start + 8);
    const std::string script = readme.substr(start + 8, end - start - 8);
    const Result run =
        Run({"--content", defaultContent, "--seconds", "7", "--quiet", "--input", Script(script)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The example itself names this file, relative to the test's folder, and has to dump at 6 s,
    // within the 7 s played. A change to the README's script must keep that step and the walk
    // forward.
    const Json dump = Json::parse(SimTest::ReadText(dir / "at6.json"));
    EXPECT_EQ(dump["time"], 6.0);
    EXPECT_GT(dump["player"]["position"][2].get<double>(), 2.0) << "the stick walked the player forward";
}

TEST_F(DefaultContent, TheDefaultContentPassesTheCheck) {
    const Result check = Run({"--content", defaultContent, "--check"});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_NE(check.out.find("content OK"), std::string::npos) << check.out;
}

} // namespace
