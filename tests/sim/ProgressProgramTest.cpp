// Hotel 1 through hotel-sim from a fresh save: the scripted stick walks onto room 1's zone at
// (-3.9, 0, 3.4), the room's points fly into the bar, and the batch that ends on progress 5 opens
// the gameplay screen and tutorial step 1. The lobby toilets, which bring a real game from 2 to 5,
// cannot be bought in this build, so the run plays on a copy of the default content whose room 1
// grants all 5 points.

#include "sim/SimTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

TEST(ProgressProgram, AFreshSaveReachesProgressFiveAndTheGameplayScreenOpens) {
    SimTest::TempDir dir;
    const std::filesystem::path content = dir / "content";
    std::filesystem::copy(std::filesystem::path(HOTEL_SOURCE_DIR) / "content", content,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path room1 = content / "assets/rooms/RoomConfig2.json";
    std::string text = SimTest::ReadText(room1);
    const std::string from = R"("PurchaseProgressReward": 2,)";
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << "room 1's reward moved";
    text.replace(at, from.size(), R"("PurchaseProgressReward": 5,)");
    SimTest::WriteText(room1, text);

    SimTest::WriteText(dir / "input.json", R"({ "steps": [
        { "at": 2.0, "stick": [-0.7538, 0.6571], "for": 1.15 },
        { "at": 4.5, "dump": ")" + (dir / "flying.json").string() +
                                               R"(" } ] })");
    const SimTest::ProgramResult result =
        SimTest::RunProgram(HOTEL_SIM_PROGRAM,
                            {"--content", content.string(), "--seconds", "8", "--quiet", "--input",
                             (dir / "input.json").string(), "--dump", (dir / "end.json").string()},
                            dir.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");

    const Json flying = Json::parse(SimTest::ReadText(dir / "flying.json"));
    EXPECT_THAT(Keys(flying["overlay"]),
                testing::ElementsAre("joystickEnabled", "iconsInFlight", "notifications", "levelUp"));
    EXPECT_EQ(flying["overlay"]["joystickEnabled"], false) << "the stick is off while the icons fly";
    EXPECT_EQ(flying["overlay"]["iconsInFlight"], 5);
    EXPECT_EQ(flying["hotel"]["progress"], 0);
    EXPECT_EQ(flying["model"]["Cash"], 0) << "room 1 took the 30 cash of a new game";
    EXPECT_EQ(flying["screens"], Json::array());

    const Json end = Json::parse(SimTest::ReadText(dir / "end.json"));
    EXPECT_EQ(end["hotel"]["progress"], 5);
    EXPECT_EQ(end["store"]["HotelProgress1"], 5);
    EXPECT_EQ(end["overlay"]["joystickEnabled"], true);
    EXPECT_EQ(end["overlay"]["iconsInFlight"], 0);
    EXPECT_EQ(end["overlay"]["levelUp"], nullptr);
    EXPECT_EQ(end["screens"], Json::parse(R"(["GamePlayHudMediator"])"));
    EXPECT_EQ(end["store"]["Tutorial1"], 1) << "tutorial step 1 shows with the gameplay screen";
    EXPECT_THAT(Keys(end["hotel"]["progressTable"]), testing::ElementsAre("1", "2", "3", "4"));
}

} // namespace
