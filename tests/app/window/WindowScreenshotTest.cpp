// Runs the window program under a virtual X display on small fixture contents and reads back the
// screenshots it writes.

#include "app/window/WindowTestSupport.h"
#include "sim/SimTestSupport.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using namespace WindowTest;

class WindowProgram : public ::testing::Test {
protected:
    fs::path work;

    void SetUp() override {
        if (!OnPath("xvfb-run")) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        work =
            fs::temp_directory_path() / ("hotel-window-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(work);
        fs::create_directories(work / "data");
    }

    void TearDown() override {
        if (!work.empty() && !HasFailure()) {
            fs::remove_all(work);
        }
    }

    // Runs the program on a fixture content folder; returns its exit status.
    int Run(const std::string& fixture, int frames) {
        return RunOn(fs::path(HOTEL_SOURCE_DIR) / "tests/fixtures/window" / fixture, frames);
    }

    int RunOn(const fs::path& content, int frames, std::string screen = "540x960", std::string extra = "") {
        const int status = RunWindow({.content = content,
                                      .data = work / "data",
                                      .screenshot = work / "out.png",
                                      .frames = frames,
                                      .screen = std::move(screen),
                                      .extra = std::move(extra)});
        std::error_code error;
        fs::copy_file(work / "out.png.stderr", work / "stderr.txt", fs::copy_options::overwrite_existing,
                      error);
        return status;
    }

    std::string Errors() const { return ReadFile(work / "stderr.txt"); }

    Image Screenshot() const { return LoadPng(work / "out.png"); }
};

constexpr Rgb Floor{64, 166, 77};     // the floor box (0.25, 0.65, 0.30)
constexpr Rgb Guest{217, 38, 166};    // the capsule (0.85, 0.15, 0.65)
constexpr Rgb Button{255, 140, 13};   // the button's image (1.0, 0.55, 0.05)
constexpr Rgb CashIcon{140, 204, 46}; // the cash sprite in the title
constexpr Rgb Report{17, 19, 22};     // the problem report's window

TEST_F(WindowProgram, ScreenshotShowsTheSceneFromItsCameraWithItsScreen) {
    ASSERT_EQ(Run("basic", 120), 0) << Errors();
    const Image image = Screenshot();
    ASSERT_NE(image.pixels, nullptr) << "no readable PNG was written";
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);

    // The floor fills most of the view; the capsule stands in the middle third.
    EXPECT_GT(image.Share(Floor, 0, 0, 1, 1), 0.6f);
    EXPECT_GT(image.Share(Guest, 1.0f / 3, 1.0f / 3, 2.0f / 3, 2.0f / 3), 0.02f);
    EXPECT_LT(image.Share(Guest, 0, 0, 1, 1.0f / 3), 0.001f);
    // The button is anchored to the bottom of the screen, the title with its cash icon to the top.
    EXPECT_GT(image.Share(Button, 0.3f, 0.85f, 0.7f, 0.97f), 0.5f);
    EXPECT_LT(image.Share(Button, 0, 0, 1, 0.5f), 0.001f);
    EXPECT_GT(image.Share(CashIcon, 0.3f, 0.0f, 0.7f, 0.12f), 0.005f);
    // The player's save was opened in the data folder given.
    EXPECT_TRUE(fs::exists(work / "data" / "settings.db"));
}

// The game as a player first meets it: the default content on a fresh save.
TEST_F(WindowProgram, DefaultContentShowsTheLobbyFloorWithThePlayerInTheMiddle) {
    constexpr Rgb LobbyFloor{239, 230, 214}; // area 1's floor, #efe6d6
    constexpr Rgb PlayerTorso{224, 65, 58};  // the player's body, #e0413a
    ASSERT_EQ(RunOn(fs::path(HOTEL_SOURCE_DIR) / "content", 120), 0) << Errors();
    const Image image = Screenshot();
    ASSERT_NE(image.pixels, nullptr) << "no readable PNG was written";
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    EXPECT_GT(image.Share(LobbyFloor, 0, 0, 1, 1), 0.25f);
    EXPECT_GT(image.Share(PlayerTorso, 1.0f / 3, 1.0f / 3, 2.0f / 3, 2.0f / 3), 0.005f);
    EXPECT_LT(image.Share(PlayerTorso, 0, 0, 1, 1.0f / 3), 0.001f);
    EXPECT_LT(image.Share(PlayerTorso, 0, 2.0f / 3, 1, 1), 0.001f);
}

// Another program holds the save's write lock for the whole run: the game goes on, and a notice
// on top of it (and a line on stderr) says that the progress is not being saved.
TEST_F(WindowProgram, FailingSavesAreToldOnTopOfTheGame) {
    const fs::path content = fs::path(HOTEL_SOURCE_DIR) / "content";
    ASSERT_EQ(RunOn(content, 30), 0) << Errors();
    EXPECT_LT(Screenshot().DarkShare(70, 0, 0.03f, 1, 0.1f), 0.1f) << "a notice while saving works";

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((work / "data/settings.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const int status = RunOn(content, 30);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(status, 0) << Errors();
    EXPECT_NE(Errors().find("Your progress is not being saved"), std::string::npos) << Errors();
    const Image image = Screenshot();
    ASSERT_NE(image.pixels, nullptr) << "no readable PNG was written";
    EXPECT_GT(image.DarkShare(70, 0, 0.03f, 1, 0.1f), 0.5f) << "no notice across the top";
    EXPECT_LT(image.DarkShare(70, 0, 0.2f, 1, 1), 0.1f) << "the game is not shown under the notice";
}

// A landscape window: the portrait game keeps its shape, centred between two dark bars, and its
// screen is laid out on the letterbox (the button at the letterbox's bottom, the capsule in its
// middle), not on the window.
TEST_F(WindowProgram, ALandscapeWindowShowsThePortraitGameBetweenBars) {
    ASSERT_EQ(RunOn(fs::path(HOTEL_SOURCE_DIR) / "tests/fixtures/window/basic", 60, "960x540",
                    "--width 960 --height 540"),
              0)
        << Errors();
    const Image image = Screenshot();
    ASSERT_NE(image.pixels, nullptr) << "no readable PNG was written";
    ASSERT_EQ(image.width, 960);
    ASSERT_EQ(image.height, 540);
    // 540 x 960 scaled to 540 high is 304 wide, from pixel 328 on.
    constexpr float left = 328.0f / 960.0f;
    constexpr float width = 304.0f / 960.0f;
    const auto x = [&](float fraction) { return left + fraction * width; };
    EXPECT_GT(image.DarkShare(30, 0, 0, left - 0.005f, 1), 0.99f) << "the left bar";
    EXPECT_GT(image.DarkShare(30, x(1.0f) + 0.005f, 0, 1, 1), 0.99f) << "the right bar";
    EXPECT_GT(image.Share(Floor, x(0), 0, x(1), 1), 0.6f);
    EXPECT_GT(image.Share(Guest, x(1.0f / 3), 1.0f / 3, x(2.0f / 3), 2.0f / 3), 0.02f);
    EXPECT_GT(image.Share(Button, x(0.3f), 0.85f, x(0.7f), 0.97f), 0.5f);
    EXPECT_GT(image.Share(CashIcon, x(0.3f), 0.0f, x(0.7f), 0.12f), 0.005f);
}

// Without a sound device (as under the virtual display here) the game says so once; the sound
// library's own lines about the cards it looked for stay off the console. With a device there is
// nothing to say at all.
TEST_F(WindowProgram, AMissingSoundDeviceIsOneWarningNotTheSoundLibrarysLines) {
    ASSERT_EQ(Run("basic", 5), 0) << Errors();
    const std::string console = ReadFile(work / "out.png.stdout") + Errors();
    EXPECT_EQ(console.find("ALSA lib"), std::string::npos) << console;
    int audioLines = 0;
    for (const std::string& line : SimTest::Lines(console)) {
        audioLines += line.find("audio") != std::string::npos ? 1 : 0;
    }
    EXPECT_LE(audioLines, 1) << console;
}

TEST_F(WindowProgram, ScreenshotsAreTheSameEveryRun) {
    ASSERT_EQ(Run("basic", 30), 0) << Errors();
    const std::string first = ReadFile(work / "out.png");
    ASSERT_EQ(Run("basic", 30), 0) << Errors();
    EXPECT_EQ(ReadFile(work / "out.png"), first);
}

TEST_F(WindowProgram, UnusableContentIsShownAndEndsAScreenshotRunWithStatusTwo) {
    EXPECT_EQ(Run("broken", 120), 2);
    EXPECT_NE(Errors().find("NoSuchComponent"), std::string::npos) << Errors();
    const Image image = Screenshot();
    ASSERT_NE(image.pixels, nullptr) << "the message screen was not captured";
    EXPECT_EQ(image.width, 540);
    // The report covers the screen in place of the game.
    EXPECT_GT(image.Share(Report, 0, 0.2f, 1, 1), 0.9f);
}

// A start scene that reads well but lacks a reference the game needs stops at start-up with the
// message, as hotel-sim does on it.
TEST_F(WindowProgram, AContentFaultFoundAtStartIsShownInPlaceOfTheGame) {
    const fs::path content = work / "content";
    fs::copy(fs::path(HOTEL_SOURCE_DIR) / "tests/fixtures/check/content", content,
             fs::copy_options::recursive);
    const fs::path start = content / "scenes/Start.json";
    std::string text = ReadFile(start);
    const std::string camera = R"("CameraController": "cameraRig",)";
    ASSERT_NE(text.find(camera), std::string::npos);
    text.erase(text.find(camera), camera.size());
    std::ofstream(start, std::ios::trunc) << text;

    EXPECT_EQ(RunOn(content, 120), 2);
    EXPECT_NE(Errors().find("scenes/Start.json: Game: GameView.CameraController: no camera rig"),
              std::string::npos)
        << Errors();
    const Image image = Screenshot();
    ASSERT_NE(image.pixels, nullptr) << "the message screen was not captured";
    EXPECT_GT(image.Share(Report, 0, 0.2f, 1, 1), 0.9f);
}

// A sprite the content names without its icon, and an icon file that is no picture, stop the game
// before it starts, with the file, object, field and sprite named.
TEST_F(WindowProgram, ASpriteWithoutItsIconIsShownInPlaceOfTheGame) {
    const fs::path content = work / "content";
    fs::copy(fs::path(HOTEL_SOURCE_DIR) / "tests/fixtures/check/content", content,
             fs::copy_options::recursive);
    fs::remove(content / "icons/SplashIcon.svg");
    std::ofstream(content / "icons/Hotel1Icon.svg", std::ios::trunc) << "<svg";

    EXPECT_EQ(RunOn(content, 120), 2);
    EXPECT_NE(Errors().find("icons/Hotel1Icon.svg: cannot be read as an icon"), std::string::npos)
        << Errors();
    EXPECT_NE(
        Errors().find("scenes/Start.json: HUD/Splash/Icon: Image.Sprite: no icon for sprite 'SplashIcon'"),
        std::string::npos)
        << Errors();
    const Image image = Screenshot();
    ASSERT_NE(image.pixels, nullptr) << "the message screen was not captured";
    EXPECT_GT(image.Share(Report, 0, 0.2f, 1, 1), 0.9f);
}

TEST_F(WindowProgram, MissingContentFolderIsReportedNotACrash) {
    EXPECT_EQ(Run("no-such-folder", 5), 2);
    EXPECT_NE(Errors().find("build.json"), std::string::npos) << Errors();
}

} // namespace
