// The window at moments of an autoplay playthrough of the default hotels, as a player would see
// them. Each moment's save is played headless first (hotel-sim --autoplay, once for the whole
// suite); the window then opens on a copy of it for a few frames, the bot playing on where the
// moment needs motion, and the screenshot is checked by regions and contrast, not by the exact
// look of icons and panels.
//
// The moments, all with seed 7: serving the line (300 s of play, then the bot serves at the
// reception); hotel 1 on a fresh save; a level-up (a rich save, 40 s in, and the bot finishes
// the purchase that completes level 1); hotel 1 near its last level (380 s of that rich play);
// hotel 2 (60 s later, after the elevator). A rich save is one whose cash was set to 100000
// before it started (--cash), so the bot buys as fast as it walks.

#include "app/window/WindowTestSupport.h"

#include <array>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace WindowTest;

const fs::path Content = fs::path(HOTEL_SOURCE_DIR) / "content";

// The window frame at which the level-up screen of the rich save is up: the bot closes it about
// 20 frames after it opens. Found with hotel-sim on the same save (the window plays the same
// frames): `hotel-sim --autoplay --seed 7 --data COPY --frames N --dump d.json` shows it in the
// dump's overlay.levelUp.
constexpr int LevelUpFrame = 333;

// The folder of the suite's saves, made once.
struct Saves {
    fs::path root;
    std::string problem; // what went wrong making them
};

Saves& Moments() {
    static Saves saves;
    return saves;
}

int RunSim(const fs::path& data, const std::vector<std::string>& args, const fs::path& log) {
    using SimTest::ShellQuote;
    std::string command = ShellQuote(HOTEL_SIM_PROGRAM) + " --content " + ShellQuote(Content.string()) +
                          " --autoplay --quiet --seed 7 --data " + ShellQuote(data.string());
    for (const std::string& arg : args) {
        command += " " + ShellQuote(arg);
    }
    command += " > /dev/null 2> " + ShellQuote(log.string());
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Plays `seconds` on from the save `from` (empty: a fresh one) into the save `to`.
bool PlayOn(const fs::path& from, const fs::path& to, double seconds,
            const std::vector<std::string>& more = {}) {
    Saves& saves = Moments();
    if (!from.empty()) {
        fs::copy(saves.root / from, saves.root / to, fs::copy_options::recursive);
    } else {
        fs::create_directories(saves.root / to);
    }
    std::vector<std::string> args = {"--seconds", std::to_string(seconds)};
    args.insert(args.end(), more.begin(), more.end());
    const fs::path log = saves.root / (to.string() + ".log");
    if (RunSim(saves.root / to, args, log) != 0) {
        saves.problem = "hotel-sim playing " + to.string() + " failed:\n" + ReadFile(log);
        return false;
    }
    return true;
}

class Playthrough : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!OnPath("xvfb-run")) {
            return;
        }
        Saves& saves = Moments();
        saves.root = fs::temp_directory_path() / ("hotel-playthrough-" + std::to_string(::getpid()));
        fs::remove_all(saves.root);
        fs::create_directories(saves.root);
        PlayOn({}, "serve", 300) && PlayOn({}, "rich", 40, {"--cash", "100000"}) &&
            PlayOn("rich", "last", 340) && PlayOn("last", "hotel2", 60);
    }

    static void TearDownTestSuite() {
        if (!Moments().root.empty()) {
            fs::remove_all(Moments().root);
        }
    }

    void SetUp() override {
        if (!OnPath("xvfb-run")) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
        ASSERT_TRUE(Moments().problem.empty()) << Moments().problem;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        work = Moments().root / info->name();
        fs::create_directories(work);
    }

    // Opens the window on a copy of the moment's save (empty: a fresh save); the screenshot is
    // `name`.png.
    Image Open(const std::string& name, const std::string& moment, int frames, bool autoplay) {
        const fs::path data = work / "data";
        if (!moment.empty()) {
            fs::copy(Moments().root / moment, data, fs::copy_options::recursive);
        }
        shot = work / (name + ".png");
        const int status = RunWindow({.content = Content,
                                      .data = data,
                                      .screenshot = shot,
                                      .frames = frames,
                                      .extra = autoplay ? "--autoplay" : ""});
        EXPECT_EQ(status, 0) << Errors();
        Image image = LoadPng(shot);
        EXPECT_NE(image.pixels, nullptr) << "no readable PNG was written";
        if (image.pixels != nullptr) {
            EXPECT_EQ(image.width, 540);
            EXPECT_EQ(image.height, 960);
        }
        // Where a test wants the pictures (the README's screenshots are taken this way).
        if (const char* keep = std::getenv("HOTEL_SCREENSHOTS"); keep != nullptr && *keep != '\0') {
            std::error_code error;
            fs::copy_file(shot, fs::path(keep) / ("window-" + shot.filename().string()),
                          fs::copy_options::overwrite_existing, error);
        }
        return image;
    }

    std::string Errors() const { return ReadFile(shot.string() + ".stderr"); }

    fs::path work;
    fs::path shot;
};

// The colour of a shape in a content file: the first "Colour" after `after`.
Rgb ContentColour(const std::string& file, const std::string& after = "") {
    const std::string text = ReadFile(Content / file);
    const std::size_t from = after.empty() ? 0 : text.find(after);
    std::smatch match;
    const std::string rest = text.substr(from == std::string::npos ? 0 : from);
    if (!std::regex_search(rest, match, std::regex("\"Colour\": \"#([0-9a-fA-F]{6})\""))) {
        ADD_FAILURE() << "no colour in " << file;
        return {0, 0, 0};
    }
    const int value = std::stoi(match[1].str(), nullptr, 16);
    return {(value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff};
}

// The customers' torsos, one colour per look.
std::array<Rgb, 3> CustomerColours() {
    return {ContentColour("prefabs/CustomerBlue.json"), ContentColour("prefabs/CustomerOrange.json"),
            ContentColour("prefabs/CustomerPurple.json")};
}

// Shapes are lit from above and shaded on their sides; the lit faces show their own colour.
constexpr float Lit = 0.75f;

float CustomersShare(const Image& image) {
    float share = 0.0f;
    for (const Rgb& colour : CustomerColours()) {
        share += image.Share(colour, 0, 0.1f, 1, 0.9f, Lit);
    }
    return share;
}

// The cash counter at the top-left of the HUD: a number drawn there has strokes.
float CashTextEdges(const Image& image) {
    return image.EdgeShare(0.02f, 0.01f, 0.45f, 0.08f);
}

// The look of hotel 2's outer walls that the lobby shows (scenes/Hotel2.json), slate where hotel
// 1's are brown.
constexpr Rgb Hotel2Wall{0x46, 0x51, 0x5a};

TEST_F(Playthrough, AFreshStartShowsTheWelcomePanelOverTheLobby) {
    const Image image = Open("fresh", "", 150, false);
    ASSERT_NE(image.pixels, nullptr);
    // The first tutorial step's panel with its text and button across the lower part.
    EXPECT_GT(image.EdgeShare(0.05f, 0.72f, 0.95f, 0.93f), 0.02f);
    EXPECT_GT(image.Share(ContentColour("prefabs/AreaFloor.json"), 0, 0.3f, 1, 0.7f), 0.25f)
        << "the lobby floor around the player";
    EXPECT_FALSE(image.CentredPanel());
    EXPECT_LT(CashTextEdges(image), 0.01f) << "the gameplay HUD comes with the fifth point";
}

TEST_F(Playthrough, ServingTheLineShowsTheCustomersAndTheCash) {
    // The bot walks from the door to the reception and serves the line there.
    const Image image = Open("serving", "serve", 300, true);
    ASSERT_NE(image.pixels, nullptr);
    EXPECT_GT(CustomersShare(image), 0.01f) << "the line of customers is not drawn";
    EXPECT_GT(CashTextEdges(image), 0.01f) << "the cash counter shows nothing";
    EXPECT_FALSE(image.CentredPanel()) << "nothing covers the middle while serving";
}

TEST_F(Playthrough, ALevelUpShowsItsPanelAcrossTheMiddle) {
    const Image image = Open("level-up", "rich", LevelUpFrame, true);
    ASSERT_NE(image.pixels, nullptr);
    EXPECT_TRUE(image.CentredPanel()) << "no panel across the middle at frame " << LevelUpFrame
                                      << "; if the playthrough changed, find the level-up's frame anew";
    // Its title, level and reward are drawn on it.
    EXPECT_GT(image.EdgeShare(0.2f, 0.3f, 0.8f, 0.6f), 0.01f);
}

TEST_F(Playthrough, Hotel1NearItsLastLevelIsBuiltUpAndBusy) {
    const Image image = Open("hotel1-level4", "last", 150, true);
    ASSERT_NE(image.pixels, nullptr);
    EXPECT_GT(CashTextEdges(image), 0.01f);
    EXPECT_GT(CustomersShare(image), 0.003f);
    // The HUD's dark panels come near that slate in a few pixels; hotel 2's walls fill far more.
    EXPECT_LT(image.Share(Hotel2Wall, 0, 0, 1, 1, Lit), 0.005f) << "hotel 2's walls in hotel 1";
}

TEST_F(Playthrough, Hotel2IsAnotherHotel) {
    const Image image = Open("hotel2", "hotel2", 150, true);
    ASSERT_NE(image.pixels, nullptr);
    EXPECT_GT(CashTextEdges(image), 0.01f);
    EXPECT_GT(image.Share(Hotel2Wall, 0, 0, 1, 1, Lit), 0.01f) << "hotel 2's slate walls";
}

} // namespace
