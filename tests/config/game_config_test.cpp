/*
 * Checks how the game's configuration is read from assets/GameConfig.json in a content folder and
 * how bad input is refused. A test writes the JSON, constructs an engine on that folder and then
 * calls Load, which takes no path itself, so the engine has to exist first. Good input is checked
 * field by field; bad input has to end in a ContentError, whose problem list is compared with the
 * expected text.
 */
#include "config/GameConfig.h"

#include "platform/engine/Engine.h"
#include "platform/resources/ContentError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class GameConfigTest : public testing::Test {
protected:
    void SetUp() override {
        _content =
            fs::temp_directory_path() /
            ("hotel-config-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left, since the folder's name is the same on the
        // next run.
        fs::remove_all(_content);
        fs::create_directories(_content / "assets");
    }
    void TearDown() override { fs::remove_all(_content); }

    void WriteAsset(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before a load reads it.
        std::ofstream(_content / "assets" / "GameConfig.json") << text;
    }

    fs::path _content;
};

TEST_F(GameConfigTest, FieldsTheAssetLeavesOutKeepTheCodeDefaults) {
    WriteAsset(
        R"({"DefaultCash": 100, "Hotels": [{"SceneIndex": 1, "Icon": "Hotel1Icon", "Label": "Seaside"}]})");
    Platform::Engine engine({.contentDir = _content});
    const auto config = Game::Config::GameConfig::Load();
    EXPECT_EQ(config->DefaultCash, 100);
    EXPECT_EQ(config->DefaultHotel, 0);
    EXPECT_EQ(config->ToiletVisitsCountMax, 0);
    EXPECT_FLOAT_EQ(config->CashPileRadius, 1.0f);
    EXPECT_FLOAT_EQ(config->ReceptionItemRadius, 0.75f);
    EXPECT_FLOAT_EQ(config->ToiletItemRadius, 0.5f);
    EXPECT_FLOAT_EQ(config->ToiletPaperFlyTime, 0.3f);
    EXPECT_EQ(config->PlayerInventoriesMax, 3);
    EXPECT_FLOAT_EQ(config->EntityRadius, 3.0f);
    EXPECT_FLOAT_EQ(config->PlayerWalkSpeed, 4.0f);
    EXPECT_FLOAT_EQ(config->PlayerRotationSpeed, 10.0f);
    EXPECT_FLOAT_EQ(config->CustomerWalkSpeed, 3.0f);
    EXPECT_FLOAT_EQ(config->SplashScreenDuration, 1.0f);
    ASSERT_EQ(config->Hotels.size(), 1u);
    EXPECT_EQ(config->Hotels[0].Label, "Seaside");
    // Compares what the two calls return, not the fields behind it.
    EXPECT_EQ(Game::Config::GameConfig::Load(), config) << "loaded once, then cached";
}

TEST_F(GameConfigTest, AMissingOrUnreadableAssetIsAContentErrorSayingWhich) {
    // Builds a new engine per call, so the second call meets the changed folder. A load that
    // succeeds gives an empty list, which fails the one-element matches below.
    const auto problemsOfLoad = [&] {
        Platform::Engine engine({.contentDir = _content});
        try {
            Game::Config::GameConfig::Load();
        } catch (const Platform::ContentError& e) {
            return e.Problems();
        }
        return std::vector<std::string>{};
    };
    EXPECT_THAT(problemsOfLoad(),
                testing::ElementsAre("missing asset 'GameConfig' (no file assets/GameConfig.json)"));
    // A folder under the asset's name makes the path exist but stay unreadable, a different
    // problem from a missing file.
    fs::create_directories(_content / "assets" / "GameConfig.json");
    EXPECT_THAT(problemsOfLoad(),
                testing::ElementsAre("assets/GameConfig.json: cannot read the asset file: it is a folder"));
}

// Each is refused as a content error naming the file and the field, never as another exception.
TEST_F(GameConfigTest, AMistypedOrOutOfRangeValueIsAContentErrorNamingTheField) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // The numbers fail at different limits: 1e999 is beyond a double, 1e39 fits a double but not a
    // float (about 3.4e38), 99999999999 is an integer above 2147483647, and 1e10 is refused for
    // its form, being written with an exponent.
    const Case cases[] = {
        {R"({"PlayerWalkSpeed": "fast"})", "assets/GameConfig.json: PlayerWalkSpeed: expected a number"},
        {R"({"DefaultCash": 1e999})", "assets/GameConfig.json: DefaultCash: number 1e999 is out of range"},
        {R"({"PlayerWalkSpeed": -1e999})",
         "assets/GameConfig.json: PlayerWalkSpeed: number -1e999 is out of range"},
        {R"({"PlayerWalkSpeed": 1e39})",
         "assets/GameConfig.json: PlayerWalkSpeed: number 1e+39 is out of range for a float"},
        {R"({"DefaultCash": 1e10})", "assets/GameConfig.json: DefaultCash: expected an integer, got number"},
        {R"({"DefaultHotel": 99999999999})",
         "assets/GameConfig.json: DefaultHotel: integer 99999999999 does not fit in 32 bits"},
        {R"({"Hotels": [{"SceneIndex": 1}, {"SceneIndex": 1e999}]})",
         "assets/GameConfig.json: Hotels[1].SceneIndex: number 1e999 is out of range"},
    };
    for (const Case& c : cases) {
        WriteAsset(c.text);
        Platform::Engine engine({.contentDir = _content});
        try {
            Game::Config::GameConfig::Load();
            // Without this, a case that loads would pass unnoticed.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const Platform::ContentError& e) {
            // One matcher in ElementsAre demands exactly one problem, so a second report for the
            // same value fails too.
            EXPECT_THAT(e.Problems(), testing::ElementsAre(testing::HasSubstr(c.problem))) << c.text;
        }
    }
}

} // namespace
