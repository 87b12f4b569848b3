/*
 * Checks that a logged event reaches the log, a list in memory and, when there is a usable folder,
 * a file with one JSON object per line. The tests build their own Analytics over a temporary
 * folder, or over none, and compare its list with the parsed file. The last one uses the static
 * Send, which goes to one instance shared by the whole process, so it has to be installed first
 * and taken out at the end.
 */
#include "platform/analytics/Analytics.h"

#include "platform/log/Log.h"
#include "platform/storage/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Platform::Analytics;
using Platform::LogCapture;
using Platform::LogLevel;
using StorageTest::ReadBytes;
using StorageTest::TempFolder;
using testing::ElementsAre;
using testing::IsEmpty;

// A line that is not complete JSON makes parse throw, so a half-written event fails the test that
// reads it.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::istringstream text(ReadBytes(file));
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(text, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

TEST(Analytics, EventsAreLoggedAppendedToTheFileAndKeptInOrder) {
    TempFolder folder;
    const Platform::DataFolder data(folder / "data");
    {
        // The inner scope ends this instance before the next one opens the same file, as between
        // two runs of the game.
        Analytics analytics(data);
        LogCapture log;
        analytics.LogEvent("Game_Started");
        analytics.LogEvent("IsPurchasedHotel1Room3");
        EXPECT_THAT(analytics.Events(), ElementsAre("Game_Started", "IsPurchasedHotel1Room3"));
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Game_Started"));
        EXPECT_TRUE(log.Contains(LogLevel::Info, "IsPurchasedHotel1Room3"));
        EXPECT_EQ(analytics.File(), folder / "data" / "analytics.jsonl");
    }
    // A later run appends to the same file.
    Analytics next(data);
    next.LogEvent("Hotel1Room3Lvl2");
    // The list starts empty in each run; the two earlier events are only in the file.
    EXPECT_THAT(next.Events(), ElementsAre("Hotel1Room3Lvl2"));

    const auto lines = Lines(next.File());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "Game_Started");
    EXPECT_EQ(lines[1]["event"], "IsPurchasedHotel1Room3");
    EXPECT_EQ(lines[2]["event"], "Hotel1Room3Lvl2");
    // The time differs from run to run, so only its type is checked.
    EXPECT_TRUE(lines[0]["time"].is_string());
}

TEST(Analytics, WithoutAWritableFolderEventsStayInMemory) {
    TempFolder folder;
    Analytics memoryOnly;
    memoryOnly.LogEvent("Game_Started");
    EXPECT_THAT(memoryOnly.Events(), ElementsAre("Game_Started"));
    EXPECT_TRUE(memoryOnly.File().empty());

    // The data folder's path is taken by a file.
    StorageTest::WriteBytes(folder / "taken", "x");
    Analytics blocked(Platform::DataFolder(folder / "taken"));
    // Capturing starts before the first event, so the count below covers both failed writes: two
    // events, one error.
    LogCapture log;
    EXPECT_NO_THROW(blocked.LogEvent("One"));
    EXPECT_NO_THROW(blocked.LogEvent("Two"));
    EXPECT_THAT(blocked.Events(), ElementsAre("One", "Two"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "the failure is reported once";
    EXPECT_EQ(ReadBytes(folder / "taken"), "x");
}

// A game left running sends events for as long as it plays: memory keeps the latest ones and
// stops growing, and the file has every one.
TEST(Analytics, MemoryKeepsTheLatestEventsTheFileKeepsThemAll) {
    TempFolder folder;
    Analytics analytics{Platform::DataFolder(folder / "data")};
    const std::size_t kept = Analytics::KeptEvents;
    for (std::size_t i = 0; i < kept + 10; ++i) {
        analytics.LogEvent("Event" + std::to_string(i));
    }
    ASSERT_EQ(analytics.Events().size(), kept);
    // With ten events more than memory keeps, Event0 to Event9 have been dropped.
    EXPECT_EQ(analytics.Events().front(), "Event10");
    EXPECT_EQ(analytics.Events().back(), "Event" + std::to_string(kept + 9));

    // Taken once the list has already overflowed, so any later growth would show as a changed
    // capacity.
    const std::size_t capacity = analytics.Events().capacity();
    for (std::size_t i = kept + 10; i < 4 * kept; ++i) {
        analytics.LogEvent("Event" + std::to_string(i));
    }
    EXPECT_EQ(analytics.Events().size(), kept);
    EXPECT_EQ(analytics.Events().capacity(), capacity);
    EXPECT_EQ(analytics.Events().back(), "Event" + std::to_string(4 * kept - 1));
    // Counts the dropped events as well, unlike the size of the list.
    EXPECT_EQ(analytics.SentCount(), 4 * kept);

    const auto lines = Lines(analytics.File());
    ASSERT_EQ(lines.size(), 4 * kept);
    EXPECT_EQ(lines.front()["event"], "Event0");
    EXPECT_EQ(lines.back()["event"], "Event" + std::to_string(4 * kept - 1));
}

TEST(Analytics, SendGoesToTheInstalledService) {
    // The installed instance is static, so this fails if an earlier test in the same process left
    // one behind.
    ASSERT_FALSE(Analytics::IsInstalled());
    EXPECT_THROW(Analytics::Current(), std::logic_error);
    {
        LogCapture log;
        // With nothing installed, Send must not throw as Current does: the event is logged, and it
        // is absent from the list of the instance installed afterwards.
        EXPECT_NO_THROW(Analytics::Send("Lost"));
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Lost"));
    }
    Analytics::Install(std::make_unique<Analytics>());
    Analytics::Send("Level_Unlocked_2");
    Analytics::Send("Reception_Unlocked");
    EXPECT_THAT(Analytics::Current().Events(), ElementsAre("Level_Unlocked_2", "Reception_Unlocked"));
    // The caller receives the instance, so its events can still be read once nothing is installed.
    const auto uninstalled = Analytics::Uninstall();
    EXPECT_FALSE(Analytics::IsInstalled());
    EXPECT_THAT(uninstalled->Events(), ElementsAre("Level_Unlocked_2", "Reception_Unlocked"));
}

} // namespace
