// Cases of the catalogue of broken content (tests/fixtures/broken) opened in the window under a
// virtual display: the window reports the problems that hotel-sim --check finds, line for line,
// shows them in place of the game and ends the screenshot run with status 2.

#include "app/window/WindowTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace WindowTest;

const fs::path kSource = HOTEL_SOURCE_DIR;

class BrokenContentWindow : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!OnPath("xvfb-run")) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
    }

    fs::path Content() {
        const fs::path content = dir / "content";
        fs::copy(kSource / "tests/fixtures/check/content", content, fs::copy_options::recursive);
        fs::copy(kSource / "tests/fixtures/broken" / GetParam() / "content", content,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return content;
    }

    SimTest::TempDir dir;
};

TEST_P(BrokenContentWindow, ReportsTheLinesOfTheCheckAndEndsWithStatusTwo) {
    const fs::path content = Content();
    const SimTest::ProgramResult check =
        SimTest::RunProgram(HOTEL_SIM_PROGRAM, {"--check", "--content", content.string()}, dir.Path());
    ASSERT_EQ(check.status, 2) << check.err;

    fs::create_directories(dir / "data");
    WindowRun run{content, dir / "data", dir / "out.png", 180};
    EXPECT_EQ(RunWindow(run), 2);
    const std::vector<std::string> lines = SimTest::Lines(ReadFile(dir / "out.png.stderr"));
    const auto header = std::find(lines.begin(), lines.end(), "hotel: the game cannot go on:");
    ASSERT_NE(header, lines.end()) << ReadFile(dir / "out.png.stderr");
    std::vector<std::string> shown;
    for (auto it = header + 1; it != lines.end() && it->starts_with("  "); ++it) {
        shown.push_back("hotel-sim: " + it->substr(2));
    }
    EXPECT_EQ(shown, check.ErrLines());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("Sanitizer"), std::string::npos) << line;
    }
    const Image image = LoadPng(dir / "out.png");
    EXPECT_NE(image.pixels, nullptr) << "the message screen was not captured";
}

// Faults found as the start scene loads, as the hotel is entered, and in a record it loads.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenContentWindow,
                         testing::Values("UnknownField", "NegativePrice", "NoPlayerForAHotel", "NanPrice"),
                         [](const testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

} // namespace
