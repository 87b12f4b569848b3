// The progress bar on a run of the fixture content: redrawn in place on a terminal, on a clock the
// test turns, and the simulation's progress lines elsewhere.

#include "sim/SimTestSupport.h"

#include "sim/ProgressBar.h"
#include "sim/Simulation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

namespace {

Sim::SimOptions Fixture(int frames, double frameTime) {
    Sim::SimOptions options;
    options.contentDir = SimTest::FixtureContent();
    options.frames = frames;
    options.frameTime = frameTime;
    return options;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(ProgressBar, ElsewhereThanATerminalItWritesTheProgressLineEverySimulatedMinute) {
    Sim::Simulation sim(Fixture(260, 0.5));
    std::ostringstream out;
    // 10 ms of wall time pass between two readings of the clock: one at the start, one a line.
    auto now = std::chrono::steady_clock::time_point{};
    Sim::ProgressBar bar(out, false, [&now] { return now += std::chrono::milliseconds(10); });
    sim.AddObserver(bar);
    sim.Start();
    ASSERT_TRUE(sim.Run(nullptr));
    const std::string text = out.str();
    ASSERT_EQ(Count(text, "\n"), 2u) << text;
    EXPECT_EQ(text.find("hotel-sim: frame 120  time 60.0 s  state GamePlayState  cash 100  "), 0u) << text;
    EXPECT_NE(text.find("\nhotel-sim: frame 240  time 120.0 s  state GamePlayState  cash 100  "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("progress "), std::string::npos) << text;
    EXPECT_NE(text.find("cash 100  hotel 1  level 1/1  progress 0/0  12000 fps\n"), std::string::npos)
        << text;
}

TEST(ProgressBar, OnATerminalItRedrawsOneLineAtMostTenTimesASecondAndEndsIt) {
    Sim::Simulation sim(Fixture(200, 0.5));
    std::ostringstream out;
    // Each frame takes 30 ms of wall time: a redraw every fourth frame.
    auto now = std::chrono::steady_clock::time_point{};
    Sim::ProgressBar bar(out, true, [&now] { return now += std::chrono::milliseconds(30); });
    sim.AddObserver(bar);
    sim.Start();
    ASSERT_TRUE(sim.Run(nullptr));
    const std::string text = out.str();
    const std::size_t redraws = Count(text, "\r\x1b[2K");
    EXPECT_GE(redraws, 45u);
    EXPECT_LE(redraws, 52u);
    EXPECT_EQ(Count(text, "\n"), 1u);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const std::string last = text.substr(text.rfind("\r\x1b[2K") + 5);
    EXPECT_EQ(last.rfind("hotel-sim: hotel 1  ", 0), 0u) << last;
    EXPECT_NE(last.find("  cash 100  time 1:40.0  "), std::string::npos) << last;
    // The last line gives the whole run's rate: a frame every 30 ms.
    EXPECT_NE(last.find("  33 fps\n"), std::string::npos) << last;
}

} // namespace
