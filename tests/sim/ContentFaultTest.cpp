// Content that would stop the game halfway, run through hotel-sim and checked with --check: the
// check fixture with one reference taken out per case. A run stops with status 2 and the problem,
// and --check names the same problem without running the game.

#include "SimTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kFixture = HOTEL_SOURCE_DIR "/tests/fixtures/check/content";

struct Fault {
    const char* name;
    const char* file; // in the content folder
    const char* from; // the text of the file that the case replaces
    const char* to;
    const char* problem;
};

using Result = SimTest::ProgramResult;

class ContentFault : public testing::TestWithParam<Fault> {
protected:
    // The fixture with the case's text replaced; the case must find its text.
    std::filesystem::path Broken() {
        const std::filesystem::path content = dir / "content";
        std::filesystem::copy(kFixture, content, std::filesystem::copy_options::recursive);
        const std::filesystem::path file = content / GetParam().file;
        std::string text = SimTest::ReadText(file);
        const std::size_t at = text.find(GetParam().from);
        if (at == std::string::npos) {
            ADD_FAILURE() << GetParam().file << " no longer holds " << GetParam().from;
            return content;
        }
        text.replace(at, std::string(GetParam().from).size(), GetParam().to);
        SimTest::WriteText(file, text);
        return content;
    }

    Result Sim(const std::vector<std::string>& args) {
        return SimTest::RunProgram(HOTEL_SIM_PROGRAM, args, dir.Path());
    }

    SimTest::TempDir dir;
};

TEST_P(ContentFault, StopsTheRunWithTheProblemAndIsFoundByTheCheck) {
    const std::string content = Broken().string();
    const std::string problem = GetParam().problem;

    // A crash or a sanitizer report would give another status.
    const Result run = Sim({"--content", content, "--seconds", "2", "--quiet"});
    EXPECT_EQ(run.status, 2) << testing::PrintToString(run.ErrLines());
    EXPECT_THAT(run.ErrLines(), testing::Contains("hotel-sim: error: " + problem));

    const Result check = Sim({"--check", "--content", content});
    EXPECT_EQ(check.status, 2);
    EXPECT_THAT(check.ErrLines(), testing::ElementsAre("hotel-sim: " + problem));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentFault,
    testing::Values(
        Fault{"NoCameraController", "scenes/Start.json", R"("CameraController": "cameraRig",)", "",
              "scenes/Start.json: Game: GameView.CameraController: no camera rig; the camera cannot follow "
              "the player"},
        Fault{"NoJoystick", "scenes/Start.json", R"("Joystick": "joystick",)", "",
              "scenes/Start.json: Game: GameView.Joystick: no joystick; the player cannot walk"},
        Fault{"NoMusicSource", "scenes/Hotel1.json", R"("_musicSource": "music",)", "",
              "scenes/Hotel1.json: Hotel: LevelView._musicSource: no music source; the hotel's music has "
              "nothing to play on"},
        Fault{"SplashScreenNotInHuds", "scenes/Start.json", R"("Huds": [ "splash", "gameplay",)",
              R"("Huds": [ "gameplay",)",
              "scenes/Start.json: Game: GameView.Huds: no SplashScreenHudView is listed; "
              "SplashScreenHudMediator has no view to open"},
        Fault{"GamePlayScreenNotInHuds", "scenes/Start.json", R"("Huds": [ "splash", "gameplay",)",
              R"("Huds": [ "splash",)",
              "scenes/Start.json: Game: GameView.Huds: no GamePlayHudView is listed; GamePlayHudMediator "
              "has no view to open"},
        Fault{"LevelUpScreenNotInHuds", "scenes/Start.json", R"("gameplay", "levelUp", )", R"("gameplay", )",
              "scenes/Start.json: Game: GameView.Huds: no LevelUpHudView is listed; LevelUpHudMediator "
              "has no view to open"},
        Fault{"NoHotelScene", "build.json", R"(, "scenes/Hotel1.json", "scenes/Hotel2.json")", "",
              "build.json: no hotel scene: the build list names the start scene only (the hotels are "
              "build index 1 and up)"}),
    [](const testing::TestParamInfo<Fault>& p) { return std::string(p.param.name); });

} // namespace
