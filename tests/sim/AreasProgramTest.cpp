// Hotel 1 of the default content through hotel-sim: the east wing's pay-in zone, walked onto with
// a scripted stick, first while the wing waits for its level and then with a save prepared at
// level 2, read back from the dumps and the store.

#include "sim/SimTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// From the lobby's start point (0, 0, 0) the push walks onto the east wing's zone at (7, 0, -3).
constexpr const char* kToTheZone = R"({ "at": 2.5, "stick": [0.919, -0.394], "for": 1.7 })";

class AreasProgram : public testing::Test {
protected:
    // Runs hotel 1 for `seconds` with the steps and the extra options; answers the final dump and
    // the one written at 5.5 s.
    std::pair<Json, Json> Play(const std::vector<std::string>& steps, std::vector<std::string> options,
                               int seconds) {
        std::string script = R"({ "steps": [ )" + std::string(kToTheZone);
        script += R"(, { "at": 5.5, "dump": ")" + (dir / "mid.json").string() + R"(" })";
        for (const std::string& step : steps) {
            script += ", " + step;
        }
        script += " ] }";
        SimTest::WriteText(dir / "input.json", script);
        options.insert(options.end(), {"--content", std::string(HOTEL_SOURCE_DIR) + "/content", "--seconds",
                                       std::to_string(seconds), "--quiet", "--input",
                                       (dir / "input.json").string(), "--dump", (dir / "end.json").string()});
        const SimTest::ProgramResult result = SimTest::RunProgram(HOTEL_SIM_PROGRAM, options, dir.Path());
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "") << "no step may land on nothing";
        return {Json::parse(SimTest::ReadText(dir / "mid.json")),
                Json::parse(SimTest::ReadText(dir / "end.json"))};
    }

    static const Json& Entity(const Json& dump, const std::string& id) {
        for (const Json& entity : dump["entities"]) {
            if (entity["id"] == id) {
                return entity;
            }
        }
        throw std::runtime_error("no entity " + id + " in the dump");
    }

    SimTest::TempDir dir;
};

TEST_F(AreasProgram, OnAFreshSaveTheLockedWingShowsItsNoticeAndTakesNoCash) {
    const auto [mid, end] = Play({}, {}, 8);
    EXPECT_EQ(mid["player"]["state"], "PlayerPauseState");
    EXPECT_EQ(mid["overlay"]["notifications"], Json::parse(R"([{ "text": "Reach Level 2 To Unlock",
                                                                 "lvlText": "2" }])"));
    EXPECT_EQ(end["overlay"]["notifications"], Json::array()) << "the notice is gone after its rise";
    EXPECT_EQ(end["model"]["Cash"], mid["model"]["Cash"]);
    const Json& wing = Entity(end, "Hotel1Area2");
    EXPECT_EQ(wing["state"], "AreaWaitForLevelState");
    EXPECT_EQ(wing["view"]["label"]["info"], "Level 2");
    EXPECT_FALSE(end["store"].contains("IsPurchasedHotel1Area2"));
}

TEST_F(AreasProgram, AtLevelTwoTheWalkBuysTheWingAndAWalkEastEntersIt) {
    const auto [mid, end] = Play({R"({ "at": 7.5, "stick": [1.0, 0.0], "for": 1.2 })"},
                                 {"--set", "HotelLvl1=2", "--cash", "1000"}, 10);
    EXPECT_EQ(mid["model"]["Cash"], 600) << "the wing's price of 400 is paid in portions";
    EXPECT_EQ(Entity(mid, "Hotel1Area2")["state"], "AreaPurchasedState");
    EXPECT_EQ(end["store"]["IsPurchasedHotel1Area2"], 1);
    EXPECT_EQ(end["analytics"], Json::parse(R"(["Game_Started", "IsPurchasedHotel1Area2"])"));
    for (const Json& wall : Entity(end, "Hotel1Area2")["view"]["walls"]) {
        if (wall["toward"] == 1) {
            EXPECT_FALSE(wall["standing"]) << "the wing's wall toward the lobby is gone";
        }
    }
    for (const Json& wall : Entity(end, "Hotel1Area1")["view"]["walls"]) {
        if (wall["toward"] == 2) {
            EXPECT_FALSE(wall["standing"]) << "the lobby's wall toward the wing is gone";
        }
    }
    EXPECT_GT(end["player"]["position"][0].get<double>(), 9.5) << "the player walked into the wing";
}

} // namespace
