// hotel-sim --report: the page written at the end of a run, byte for byte the same for the same
// run, also for a run whose content fails on the way; and the folder it goes to must exist.

#include "sim/SimTestSupport.h"
#include "sim/report/ReportCharts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kContent = std::string(HOTEL_SOURCE_DIR) + "/content";

// The fountain's zone bought from the lobby at progress 14, the level-up closed; the hired
// receptionist serves room 0's guest meanwhile.
constexpr const char* kFountain = R"({ "steps": [
  { "at": 2.5, "stick": [-0.514, 0.857], "for": 0.5 },
  { "at": 7.2, "click": "HUD/LevelUp/Panel/Close" },
  { "at": 7.5, "stick": [0.0, -0.3], "for": 0.2 } ] })";

// Every case starts the program through here, with its input and report paths under the case's own
// temporary folder, so that cases leave nothing behind for one another.
SimTest::ProgramResult HotelSim(const SimTest::TempDir& dir, const std::vector<std::string>& args) {
    return SimTest::RunProgram(HOTEL_SIM_PROGRAM, args, dir.Path());
}

// The run lasts 40 s with seed 7, and the program is started twice with arguments that differ only
// in the name of the report file. A page that printed its own path or the wall clock would
// therefore fail here.
TEST(ReportProgram, TheSameRunGivesTheSameBytes) {
    const SimTest::TempDir dir;
    SimTest::WriteText(dir / "input.json", kFountain);
    const auto report = [&](const std::string& name) {
        const SimTest::ProgramResult result =
            HotelSim(dir, {"--content", kContent, "--seconds", "40", "--seed", "7", "--quiet", "--set",
                           "HotelProgress1=14", "--set", "LvlHotel1Reception0=1", "--cash", "1000", "--input",
                           (dir / "input.json").string(), "--report", (dir / name).string()});
        // These are EXPECT checks because a lambda that returns a value cannot use the ASSERT
        // macros, which leave with a bare return.
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        return SimTest::ReadText(dir / name);
    };
    const std::string first = report("first.html");
    const std::string second = report("second.html");
    // Two empty pages would also compare equal, so this has to stop the test before the
    // comparison.
    ASSERT_FALSE(first.empty());
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both whole pages on a difference.
    EXPECT_TRUE(first == second) << "two runs with one seed differ";
    for (const char* id : ReportTest::ChartIds) {
        EXPECT_TRUE(ReportTest::HasMarks(ReportTest::Chart(first, id))) << id << " has no data";
    }
    EXPECT_NE(first.find("<td>Hotel1Creation1</td><td>Creation</td><td>bought</td><td>250</td>"),
              std::string::npos);
    // 40 s at 60 frames a second make the 2400 planned frames.
    EXPECT_NE(first.find("The run went to its end: frame 2400 of 2400"), std::string::npos);
}

TEST(ReportProgram, AReportIntoAMissingFolderIsABadArgument) {
    const SimTest::TempDir dir;
    const std::string file = (dir / "nowhere/report.html").string();
    const SimTest::ProgramResult result =
        HotelSim(dir, {"--content", kContent, "--frames", "1", "--report", file});
    EXPECT_EQ(result.status, 2);
    // ElementsAre accepts exactly one line, so a second message after this one fails the case too.
    EXPECT_THAT(result.ErrLines(), testing::ElementsAre("hotel-sim: --report: the folder " +
                                                        (dir / "nowhere").string() + " does not exist"));
}

TEST(ReportProgram, ARunWhoseContentFailsOnTheWayStillWritesWhatItSaw) {
    const SimTest::TempDir dir;
    const std::filesystem::path content = SimTest::CopyContentFailingAtTheHotel(dir);

    const SimTest::ProgramResult result =
        HotelSim(dir, {"--content", content.string(), "--seconds", "5", "--quiet", "--report",
                       (dir / "report.html").string()});
    // The status is 2 although the page gets written: the report does not turn a failed run into a
    // successful one.
    EXPECT_EQ(result.status, 2) << result.err;
    const std::string html = SimTest::ReadText(dir / "report.html");
    // On a failure only the first 2000 characters of the page are printed, to keep the log
    // readable.
    EXPECT_NE(html.find("The run ended early"), std::string::npos) << html.substr(0, 2000);
    EXPECT_NE(html.find("LevelView._musicSource: no music source"), std::string::npos);
}

} // namespace
