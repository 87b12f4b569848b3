// hotel-sim --stop-when and --dump-at: a run that ends at the first frame the game shows a state,
// dumps at given moments of an autoplay run, and the bad arguments refused before the run.

#include "sim/SimTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

const std::string Content = std::string(HOTEL_SOURCE_DIR) + "/content";

TEST(StopOptionsProgram, AnAutoplayRunEndsInsideThePayInItWaitedForWithItsDumps) {
    SimTest::TempDir dir;
    // The dump names are relative; the files are read back from the test's own folder, given to
    // the run as its last two arguments.
    const SimTest::ProgramResult result =
        SimTest::RunProgram(HOTEL_SIM_PROGRAM,
                            {"--content", Content, "--quiet", "--autoplay", "--seconds", "60", "--stop-when",
                             "player=PlayerOnItemState@1~0.05", "--dump-at", "0.03=start.json", "--dump-at",
                             "1=one.json", "--dump", "stop.json"},
                            dir.Path(), dir.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    const Json start = Json::parse(SimTest::ReadText(dir / "start.json"));
    // A dump is taken at the first frame that reaches its time: 1/60 s is short of 0.03 s, 2/60 s
    // (0.033) is past it.
    EXPECT_EQ(start["frame"], 2);
    EXPECT_EQ(Json::parse(SimTest::ReadText(dir / "one.json"))["frame"], 60);
    const Json stop = Json::parse(SimTest::ReadText(dir / "stop.json"));
    EXPECT_EQ(stop["player"]["state"], "PlayerOnItemState");
    // 60 seconds at 60 frames a second is 3600 frames, so a lower number shows that the condition
    // ended the run and not the time limit.
    EXPECT_LT(stop["frame"].get<int>(), 3600);
    // The frame in the message must agree with the dump, and "(0:00:0" also asks for a stop within
    // the first ten seconds.
    EXPECT_NE(result.err.find("hotel-sim: stopped at frame " + std::to_string(stop["frame"].get<int>()) +
                              " (0:00:0"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("): player=PlayerOnItemState@1~0.05\n"), std::string::npos) << result.err;
    // The first room's zone (30 from the 30 the save starts with, 5 a frame), partly paid.
    EXPECT_EQ(stop["store"].value("PricePaidHotel1Room1", 0), 15);
    // Three payments of 5 have left the 30 the save starts with, so the cash and the store's part
    // payment add up to the price.
    EXPECT_EQ(stop["model"]["Cash"], 15);
}

TEST(StopOptionsProgram, BadConditionsAndDumpMomentsAreRefusedBeforeTheRun) {
    SimTest::TempDir dir;
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"--stop-when", "people=X"},
         "hotel-sim: --stop-when: expected game=STATE, player=STATE, screen=NAME, staff=STATE or icons, got "
         "'people=X'"},
        {{"--stop-when", "player=X~-1"},
         "hotel-sim: --stop-when: 'player=X~-1': expected 0 or more seconds after '@' or '~', got '-1'"},
        {{"--dump-at", "5"}, "hotel-sim: --dump-at: expected SECONDS=FILE with 0 or more seconds, got '5'"},
        {{"--dump-at", "soon=a.json"},
         "hotel-sim: --dump-at: expected SECONDS=FILE with 0 or more seconds, got 'soon=a.json'"},
        {{"--dump-at", "1=no/such/folder/a.json"}, "hotel-sim: --dump-at[0]: the folder "},
    };
    for (const Case& c : cases) {
        // One second keeps the run short should an argument be accepted by mistake.
        std::vector<std::string> args = {"--content", Content, "--quiet", "--seconds", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const SimTest::ProgramResult result =
            SimTest::RunProgram(HOTEL_SIM_PROGRAM, args, dir.Path(), dir.Path());
        // Status 2 marks refused arguments, against 0 for the finished run above.
        EXPECT_EQ(result.status, 2) << c.args.back();
        // A part of the output is looked for, since the last message goes on with a folder path
        // that differs from run to run.
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

} // namespace
