// Runs the window program under a virtual X display on small fixture contents and reads back the
// screenshots it writes.

#include "sim/SimTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::error_code error;
        if (!dir.empty() && fs::is_regular_file(fs::path(dir) / program, error)) {
            return true;
        }
    }
    return false;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Rgb {
    int r, g, b;
};

// Whether a pixel shows a colour under some amount of light: a scaled copy of it, from shade
// (0.45) to full light.
bool Shows(const unsigned char* pixel, Rgb colour) {
    const float p[3] = {static_cast<float>(pixel[0]), static_cast<float>(pixel[1]),
                        static_cast<float>(pixel[2])};
    const float c[3] = {static_cast<float>(colour.r), static_cast<float>(colour.g),
                        static_cast<float>(colour.b)};
    const float scale = (p[0] * c[0] + p[1] * c[1] + p[2] * c[2]) / (c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    if (scale < 0.45f || scale > 1.05f) {
        return false;
    }
    float error = 0.0f;
    for (int i = 0; i < 3; ++i) {
        error += (p[i] - scale * c[i]) * (p[i] - scale * c[i]);
    }
    return error < 18.0f * 18.0f;
}

struct Image {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};

    // The share of pixels in a region (fractions of the image, top-left origin) that show a colour.
    float Share(Rgb colour, float x0, float y0, float x1, float y1) const {
        int hits = 0;
        int total = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                hits += Shows(pixels.get() + (static_cast<std::size_t>(y) * width + x) * 3, colour) ? 1 : 0;
                ++total;
            }
        }
        return total > 0 ? static_cast<float>(hits) / static_cast<float>(total) : 0.0f;
    }

    // The share of pixels in a region whose every channel is below `level`.
    float DarkShare(int level, float x0, float y0, float x1, float y1) const {
        int hits = 0;
        int total = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                const unsigned char* pixel = pixels.get() + (static_cast<std::size_t>(y) * width + x) * 3;
                hits += pixel[0] < level && pixel[1] < level && pixel[2] < level ? 1 : 0;
                ++total;
            }
        }
        return total > 0 ? static_cast<float>(hits) / static_cast<float>(total) : 0.0f;
    }
};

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

    int RunOn(const fs::path& content, int frames) {
        using SimTest::ShellQuote;
        // An authority file of the test's own: without one, xvfb-run makes a temporary folder and
        // on the way out now and then fails to remove it, which turns the exit status into 5.
        const fs::path authority = work / "Xauthority";
        std::ofstream{authority};
        const std::string command =
            "xvfb-run -a -f " + ShellQuote(authority.string()) + " -s '-screen 0 540x960x24' " +
            ShellQuote(HOTEL_PROGRAM) + " --content " + ShellQuote(content.string()) + " --data " +
            ShellQuote((work / "data").string()) + " --screenshot " +
            ShellQuote((work / "out.png").string()) + " --frames " + std::to_string(frames) + " --seed 7 > " +
            ShellQuote((work / "stdout.txt").string()) + " 2> " + ShellQuote((work / "stderr.txt").string());
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Errors() const { return ReadFile(work / "stderr.txt"); }

    Image Screenshot() const {
        Image image;
        int channels = 0;
        const std::string file = (work / "out.png").string();
        image.pixels.reset(stbi_load(file.c_str(), &image.width, &image.height, &channels, 3));
        return image;
    }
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
