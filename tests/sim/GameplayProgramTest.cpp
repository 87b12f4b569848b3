// Hotel 1 of the default content through hotel-sim with a save prepared at progress 14: the
// scripted stick walks onto the lobby fountain's zone and buys it, its progress levels the hotel
// up, the level-up screen's close button pays the reward, and the gameplay screen's buttons are
// clicked by their paths; read back from the dumps and the store.

#include "sim/SimTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace {

using Json = nlohmann::json;

using SimTest::Entity;

// The program runs once to its end, and the checks then read the dumps it left along the way. The
// step times matter: the level-up screen has to be up by the dump at 7.0 for the click at 7.2 to
// close it, and the player has to be free at 8.4 before the zoom click at 8.6.
TEST(GameplayProgram, AWalkOntoTheFountainsZoneBuysItAndTheScreensButtonsAnswerClicks) {
    const SimTest::TempDir dir;
    // Builds one dump step. The time is printed with six decimals, so 2.0 becomes 2.000000, which
    // is still a valid JSON number.
    const auto dump = [&dir](double at, const char* name) {
        return R"({ "at": )" + std::to_string(at) + R"(, "dump": ")" + (dir / name).string() + R"(" })";
    };
    // From the lobby's start point (0, 0, 0) the push reaches the fountain's zone at (-1.2, 0, 2).
    const std::string script =
        R"({ "steps": [ )" + dump(2.0, "before.json") +
        R"(, { "at": 2.5, "stick": [-0.514, 0.857], "for": 0.5 }, )" + dump(7.0, "bought.json") +
        R"(, { "at": 7.2, "click": "HUD/LevelUp/Panel/Close" }, )" + dump(7.3, "closed.json") +
        R"(, { "at": 7.5, "stick": [0.0, -0.3], "for": 0.2 }, )" + dump(8.4, "free.json") +
        R"(, { "at": 8.5, "click": "HUD/GamePlay/SettingsButton" },
             { "at": 8.51, "click": "HUD/Settings/Panel/Close" },
             { "at": 8.52, "click": "HUD/GamePlay/StoreButton" },
             { "at": 8.53, "click": "HUD/Store/Packs/Panel/Close" },
             { "at": 8.54, "click": "HUD/GamePlay/CashPlusButton" },
             { "at": 8.55, "click": "HUD/Store/Packs/Panel/Close" },
             { "at": 8.56, "click": "HUD/GamePlay/PauseButton" },
             { "at": 8.6, "click": "HUD/GamePlay/ZoomButton" }, )" +
        dump(9.2, "zoomed.json") + " ] }";
    // The settings and store screens are closed again before the next button of the gameplay
    // screen is clicked. The store is opened twice, by its own button and by the cash plus button,
    // and the same close path serves both.
    SimTest::WriteText(dir / "input.json", script);
    const SimTest::ProgramResult result = SimTest::RunProgram(
        HOTEL_SIM_PROGRAM,
        {"--content", std::string(HOTEL_SOURCE_DIR) + "/content", "--seconds", "10", "--quiet", "--set",
         "HotelProgress1=14", "--cash", "1000", "--input", (dir / "input.json").string()},
        dir.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "") << "every step lands where it says";

    const Json before = Json::parse(SimTest::ReadText(dir / "before.json"));
    const Json& forSale = Entity(before, "Hotel1Creation1");
    EXPECT_EQ(forSale["state"], "CreationReadyToPurchaseState");
    EXPECT_EQ(forSale["model"]["PricePurchase"], 250);
    EXPECT_EQ(forSale["view"]["label"]["active"], true);
    EXPECT_EQ(forSale["view"]["holder"]["shown"], false);
    EXPECT_EQ(before["player"]["trail"]["active"], true) << "the hotel is young at 14";
    // Taken from the dump instead of being written here, so a change of the level's threshold in
    // the content does not break the text and fill checks.
    const int maxProgress = before["hotel"]["maxProgress"];
    EXPECT_EQ(before["gameplayHud"]["cash"], "1000");
    EXPECT_EQ(before["gameplayHud"]["level"], "1");
    EXPECT_EQ(before["gameplayHud"]["progress"], "14/" + std::to_string(maxProgress));
    // The dump keeps four decimals, so the fill can be off by up to 0.00005. With a maximum of 15,
    // for example, 14/15 is 0.93333 and would be dumped as 0.9333.
    EXPECT_NEAR(before["gameplayHud"]["fill"].get<double>(), 14.0 / maxProgress, 1e-4);
    EXPECT_EQ(before["gameplayHud"]["hotelsButton"], false);

    const Json bought = Json::parse(SimTest::ReadText(dir / "bought.json"));
    // Registration order: the rooms, then the creations, then the toilet blocks.
    int lastRoom = -1;
    int firstCreation = -1;
    int lastCreation = -1;
    int firstToilet = -1;
    // Remembers positions in one pass. The types Room, Room, Creation, Creation, WC would give
    // lastRoom 1, firstCreation 2, lastCreation 3 and firstToilet 4; a type that does not occur
    // leaves its index at -1.
    for (int i = 0; i < static_cast<int>(bought["entities"].size()); ++i) {
        const std::string type = bought["entities"][static_cast<std::size_t>(i)]["type"];
        if (type == "Room") {
            lastRoom = i;
        } else if (type == "Creation") {
            firstCreation = firstCreation < 0 ? i : firstCreation;
            lastCreation = i;
        } else if (type == "WC" && firstToilet < 0) {
            firstToilet = i;
        }
    }
    // Also fails when no creation is listed, since firstCreation is then -1 and lastRoom is never
    // below that.
    EXPECT_LT(lastRoom, firstCreation);
    // A hotel without toilet blocks is accepted. Otherwise comparing the last creation with the
    // first block is enough to keep the two groups apart.
    EXPECT_TRUE(firstToilet < 0 || lastCreation < firstToilet);
    const Json& fountain = Entity(bought, "Hotel1Creation1");
    EXPECT_EQ(fountain["state"], "CreationPurchasedState");
    EXPECT_EQ(fountain["model"]["IsPurchased"], true);
    EXPECT_EQ(fountain["view"]["label"]["active"], false);
    EXPECT_EQ(fountain["view"]["holder"], Json::parse(R"({"shown": true, "looks": [1, 1, 1]})"))
        << "the fountain in the look of level 2";
    EXPECT_EQ(bought["model"]["Cash"], 750) << "the fountain's 250 paid in portions";
    EXPECT_EQ(bought["gameplayHud"]["cash"], "750");
    EXPECT_EQ(bought["store"]["IsPurchasedHotel1Creation1"], 1);
    EXPECT_EQ(bought["player"]["state"], "PlayerPauseState") << "held for a look at the fountain";
    // Its icons have landed: the last point completed level 1.
    EXPECT_EQ(bought["hotel"]["progress"], maxProgress);
    // The level already reads 2 while the progress checked above still stands at the maximum read
    // before the purchase.
    EXPECT_EQ(bought["hotel"]["level"], 2);
    EXPECT_EQ(bought["overlay"]["iconsInFlight"], 0);
    EXPECT_EQ(bought["screens"], Json::parse(R"(["GamePlayHudMediator", "LevelUpHudMediator"])"));
    // Stops here if the screen is not up, because the entry would then be null and the texts below
    // could not be read from it.
    ASSERT_TRUE(bought["overlay"]["levelUp"].is_object());
    EXPECT_EQ(bought["overlay"]["levelUp"]["lvlText"], "2");
    const std::string rewardText = bought["overlay"]["levelUp"]["rewardText"];
    // Takes what follows the last space, so the number has to be the last word of the text.
    // Without a space rfind returns npos, adding 1 wraps to 0, and the whole text is parsed.
    const int reward = std::stoi(rewardText.substr(rewardText.rfind(' ') + 1));
    EXPECT_GT(reward, 0);
    EXPECT_EQ(bought["gameplayHud"]["level"], "2");

    const Json closed = Json::parse(SimTest::ReadText(dir / "closed.json"));
    // The reward comes from the text the player was shown, so this ties the displayed amount to
    // the one paid: the 750 left after the purchase plus that number.
    EXPECT_EQ(closed["model"]["Cash"], 750 + reward) << "the level's reward paid on closing";
    EXPECT_EQ(closed["overlay"]["levelUp"], nullptr);
    EXPECT_EQ(closed["screens"], Json::parse(R"(["GamePlayHudMediator"])"));
    for (const Json& item : bought["items"]) {
        EXPECT_NE(item["owner"], "Hotel1Creation1") << "a bought fountain offers no zone";
    }

    const Json free = Json::parse(SimTest::ReadText(dir / "free.json"));
    // Assertions, because the checks on the last dump prove something only from this starting
    // point. The player was paused at 7.0 for the fountain, and a pause that had lasted until now
    // would look like the effect of the zoom button.
    ASSERT_NE(free["player"]["state"], "PlayerPauseState");
    ASSERT_EQ(free["camera"]["zoomedIn"], false);
    const Json zoomed = Json::parse(SimTest::ReadText(dir / "zoomed.json"));
    EXPECT_EQ(zoomed["player"]["state"], "PlayerPauseState");
    EXPECT_EQ(zoomed["camera"]["zoomedIn"], true);
    EXPECT_EQ(zoomed["screens"], Json::parse(R"(["GamePlayHudMediator"])"))
        << "the settings and store screens closed by their close buttons";
}

// With neither a prepared progress nor cash the run starts from an empty save. The section's key
// has to be absent, not null, while the overlay section is there regardless.
TEST(GameplayProgram, OnAFreshSaveTheGameplayScreenIsNotUpAndTheDumpHasNoSectionForIt) {
    const SimTest::TempDir dir;
    const SimTest::ProgramResult result =
        SimTest::RunProgram(HOTEL_SIM_PROGRAM,
                            {"--content", std::string(HOTEL_SOURCE_DIR) + "/content", "--seconds", "3",
                             "--quiet", "--dump", (dir / "end.json").string()},
                            dir.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    const Json end = Json::parse(SimTest::ReadText(dir / "end.json"));
    EXPECT_FALSE(end.contains("gameplayHud"));
    EXPECT_TRUE(end.contains("overlay"));
}

} // namespace
