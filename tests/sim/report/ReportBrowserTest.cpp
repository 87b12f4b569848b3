// The report as a person sees it: hotel-sim writes the page of a short played run, headless
// Chromium renders it, and the rendered page shows every chart with its data marks, logs nothing
// to its console, and gives a screenshot. Built only into the browser test program (label
// `browser`): Chromium comes from scripts/setup.
#ifdef HOTEL_REPORT_BROWSER_TEST

#include "sim/SimTestSupport.h"
#include "sim/report/ReportCharts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kChromium = "/usr/bin/chromium";

// The fountain's zone bought from the lobby at progress 14, the level-up closed; the hired
// receptionist serves room 0's guest meanwhile.
constexpr const char* kFountain = R"({ "steps": [
  { "at": 2.5, "stick": [-0.514, 0.857], "for": 0.5 },
  { "at": 7.2, "click": "HUD/LevelUp/Panel/Close" },
  { "at": 7.5, "stick": [0.0, -0.3], "for": 0.2 } ] })";

// Chromium headless with a profile of its own, at most two minutes.
SimTest::ProgramResult Chromium(const SimTest::TempDir& dir, const std::string& name,
                                std::vector<std::string> args) {
    const std::filesystem::path scratch = dir / name;
    std::filesystem::create_directories(scratch);
    std::vector<std::string> all = {"120",
                                    kChromium.string(),
                                    "--headless",
                                    "--no-sandbox",
                                    "--disable-gpu",
                                    "--no-first-run",
                                    "--user-data-dir=" + (scratch / "profile").string(),
                                    "--enable-logging=stderr",
                                    "--v=0"};
    all.insert(all.end(), args.begin(), args.end());
    return SimTest::RunProgram("/usr/bin/timeout", all, scratch);
}

// The console messages the page logged, as Chromium writes them to its log.
std::vector<std::string> ConsoleLines(const SimTest::ProgramResult& result) {
    std::vector<std::string> lines;
    for (const std::string& line : result.ErrLines()) {
        if (line.find(":CONSOLE") != std::string::npos || line.find("Uncaught") != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(ReportInBrowser, EveryChartIsDrawnWithDataThePageLogsNoErrorAndShows) {
    ASSERT_TRUE(std::filesystem::exists(kChromium))
        << kChromium << " is missing: run scripts/setup, which installs Debian's chromium";
    const SimTest::TempDir dir;
    SimTest::WriteText(dir / "input.json", kFountain);
    const std::filesystem::path report = dir / "report.html";
    const SimTest::ProgramResult run = SimTest::RunProgram(
        HOTEL_SIM_PROGRAM,
        {"--content", std::string(HOTEL_SOURCE_DIR) + "/content", "--seconds", "40", "--quiet", "--set",
         "HotelProgress1=14", "--set", "LvlHotel1Reception0=1", "--cash", "1000", "--input",
         (dir / "input.json").string(), "--report", report.string()},
        dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string url = "file://" + report.string();

    const SimTest::ProgramResult dom = Chromium(dir, "dom", {"--dump-dom", url});
    ASSERT_EQ(dom.status, 0) << dom.err;
    ASSERT_NE(dom.out.find("<h1>Hotel run report</h1>"), std::string::npos) << dom.out.substr(0, 500);
    for (const char* id : ReportTest::ChartIds) {
        SCOPED_TRACE(id);
        const std::string chart = ReportTest::Chart(dom.out, id);
        ASSERT_FALSE(chart.empty()) << "the rendered page has no chart " << id;
        EXPECT_TRUE(ReportTest::HasMarks(chart)) << "no data marks drawn";
        EXPECT_EQ(chart.find("no data"), std::string::npos);
    }
    EXPECT_TRUE(ConsoleLines(dom).empty()) << testing::PrintToString(ConsoleLines(dom));

    const std::filesystem::path png = dir / "report.png";
    const SimTest::ProgramResult shot =
        Chromium(dir, "shot", {"--screenshot=" + png.string(), "--window-size=900,3200", url});
    ASSERT_EQ(shot.status, 0) << shot.err;
    EXPECT_TRUE(ConsoleLines(shot).empty()) << testing::PrintToString(ConsoleLines(shot));
    ASSERT_TRUE(std::filesystem::exists(png)) << shot.err;
    EXPECT_GT(std::filesystem::file_size(png), 10000u) << "a page of charts is more than a blank";
    EXPECT_EQ(SimTest::ReadText(png).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

} // namespace

#endif
