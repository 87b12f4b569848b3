// The game holds a hotel to its rules when the scene has loaded, before the play starts: on the
// check fixture, whole or with one broken case laid over a copy.

#include "game/manager/GameManager.h"
#include "game/states/GameLoadLevelState.h"
#include "game/states/GamePlayState.h"
#include "platform/log/Log.h"
#include "platform/resources/ContentProblems.h"
#include "platform/storage/TempFolder.h"
#include "support/HeadlessGame.h"
#include "ui/hud/GameView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using Game::States::GameLoadLevelState;
using Game::States::GamePlayState;
using testing::Contains;
using testing::HasSubstr;

const std::filesystem::path kFixture = HOTEL_SOURCE_DIR "/tests/fixtures/check";

// A copy of the fixture content with the files of one broken case over it.
std::filesystem::path BrokenCopy(const StorageTest::TempFolder& folder, const std::string& brokenCase) {
    const std::filesystem::path content = folder / "content";
    std::filesystem::copy(kFixture / "content", content, std::filesystem::copy_options::recursive);
    std::filesystem::copy(kFixture / "broken" / brokenCase / "content", content,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    return content;
}

bool ErrorLogged(const Platform::LogCapture& log, const std::string& part) {
    for (const auto& line : log.Lines()) {
        if (line.level == Platform::LogLevel::Error && line.text.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Boots the game and steps until the hotel is played or the load has stopped; true when played.
bool EnterHotel(Support::HeadlessGame& game) {
    game.Boot();
    return game.StepUntil([&] { return game.IsIn<GamePlayState>(); }, 10);
}

void ExpectRefused(Support::HeadlessGame& game, const Platform::LogCapture& log, const std::string& problem) {
    EXPECT_TRUE(game.IsIn<GameLoadLevelState>());
    EXPECT_THROW(game.Get<Game::GameManager>(), std::exception) << "no play began";
    EXPECT_TRUE(ErrorLogged(log, problem)) << problem;
    EXPECT_TRUE(ErrorLogged(log, "The hotel scene Hotel1 (build index 1) breaks the rules above; the hotel "
                                 "cannot be played"));
    // The programs stop on it with the message, as on any content error inside the game.
    EXPECT_THAT(Platform::ContentProblems::All(), Contains(HasSubstr(problem)));
}

TEST(HotelEntry, AHotelThatKeepsTheRulesIsPlayed) {
    Platform::LogCapture log;
    Support::HeadlessGame game({.contentDir = kFixture / "content"});
    EXPECT_TRUE(EnterHotel(game));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
}

TEST(HotelEntry, AHotelThatBreaksARuleIsNotEntered) {
    StorageTest::TempFolder folder;
    Platform::LogCapture log;
    Support::HeadlessGame game({.contentDir = BrokenCopy(folder, "DuplicateTargetLvl")});
    EXPECT_FALSE(EnterHotel(game));
    ExpectRefused(game, log,
                  "scenes/Hotel1.json: Hotel/Areas/Wing: AreaView._config.TargetLvl: target level 1 of "
                  "AreaConfig2 is also the target level of Hotel/Areas/Lobby (AreaConfig1)");
}

TEST(HotelEntry, AHotelWhoseToiletsBreakTheRulesIsNotEntered) {
    StorageTest::TempFolder folder;
    Platform::LogCapture log;
    Support::HeadlessGame game({.contentDir = BrokenCopy(folder, "ToiletRules")});
    EXPECT_FALSE(EnterHotel(game));
    ExpectRefused(game, log,
                  "scenes/Hotel1.json: Hotel/Toilets: GameConfig.ToiletVisitsCountMax: is 0 in "
                  "assets/GameConfig.json");
    EXPECT_TRUE(
        ErrorLogged(log, "scenes/Hotel1.json: Hotel/Toilets/Cabin: ItemToiletCabineView._customerPosition"));
}

struct SavedCase {
    const char* name;
    const char* key;
    int value;
    const char* problem;
};

class SavedLevelEntry : public testing::TestWithParam<SavedCase> {};

// The running game's store holds what was reached: tables shorter than that are refused.
TEST_P(SavedLevelEntry, ALevelTheDataCannotHoldKeepsTheHotelClosed) {
    Platform::LogCapture log;
    Support::HeadlessGame game({.contentDir = kFixture / "content"});
    game.Store().SetInt(GetParam().key, GetParam().value);
    EXPECT_FALSE(EnterHotel(game));
    ExpectRefused(game, log, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavedLevelEntry,
    testing::Values(
        SavedCase{"RoomBeyondItsTable", "LvlHotel1Room2", 2,
                  "scenes/Hotel1.json: Hotel/Rooms/Room2: RoomView._config.Lvls: RoomConfig2 has 2 "
                  "levels (0 to 1), but Hotel1Room2 is saved at level 2 (store key LvlHotel1Room2)"},
        SavedCase{"HotelBeyondItsAreas", "HotelLvl1", 4,
                  "scenes/Hotel1.json: Hotel: LevelView._progressMaxMap: hotel 1 is saved at level 4 (store "
                  "key HotelLvl1), "
                  "but its 2 areas give levels 1 to 3 only"}),
    [](const testing::TestParamInfo<SavedCase>& p) { return std::string(p.param.name); });

TEST(HotelEntry, AHotelWithoutAPlayerTemplateIsNotEntered) {
    Platform::LogCapture log;
    Support::HeadlessGame game({.contentDir = kFixture / "content"});
    game.Boot();
    // Start-up has run and asked for the hotel, which arrives on a later frame.
    game.Step();
    ASSERT_TRUE(game.IsIn<GameLoadLevelState>());
    game.Get<Game::UI::GameView>().Player[0] = nullptr;
    EXPECT_FALSE(game.StepUntil([&] { return game.IsIn<GamePlayState>(); }, 10));
    ExpectRefused(game, log, "scenes/Start.json: Game: GameView.Player[0]: no template for hotel 1");
}

} // namespace
