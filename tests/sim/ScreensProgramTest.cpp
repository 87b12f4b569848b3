// The settings and store screens through hotel-sim: the switches and a pack are clicked by their
// paths, and the stored switches, the saved cash and the pack's analytics event are read back from
// the dumps.

#include "sim/SimTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace {

using Json = nlohmann::json;

// The store keeps the model as a string of JSON inside the dump's JSON, so a second parse is
// needed to reach Cash. This is the stored amount, separate from the live one under "model".
int SavedCash(const Json& dump) {
    return Json::parse(dump["store"]["model"].get<std::string>())["Cash"].get<int>();
}

// Compares whole entries with the name, so an event reported twice counts 2 and the checks for 1
// below also catch a repeat.
int PackEvents(const Json& dump, const std::string& name) {
    const Json& events = dump["analytics"];
    return static_cast<int>(std::count(events.begin(), events.end(), Json(name)));
}

TEST(ScreensProgram, SettingsSwitchesAndAStorePackClickedByPathAreStoredAndReported) {
    const SimTest::TempDir dir;
    // Builds one dump step as text: dump(4.3, "settings.json") gives "at": 4.300000 with the
    // file's full path, which goes in as it is.
    const auto dump = [&dir](double at, const char* name) {
        return R"({ "at": )" + std::to_string(at) + R"(, "dump": ")" + (dir / name).string() + R"(" })";
    };
    // Each dump sits 0.1 s after a click and before the next one, so it holds a state that a later
    // click changes: music is off at 4.3 and on again from 4.4.
    const std::string script =
        R"({ "steps": [
             { "at": 4.0, "click": "HUD/GamePlay/SettingsButton" },
             { "at": 4.1, "click": "HUD/Settings/Panel/SoundOn" },
             { "at": 4.2, "click": "HUD/Settings/Panel/MusicOn" }, )" +
        dump(4.3, "settings.json") + R"(,
             { "at": 4.4, "click": "HUD/Settings/Panel/MusicOff" },
             { "at": 4.5, "click": "HUD/Settings/Panel/Close" },
             { "at": 5.0, "click": "HUD/GamePlay/CashPlusButton" }, )" +
        dump(5.1, "store.json") + R"(,
             { "at": 5.2, "click": "HUD/Store/Packs/Panel/Pack1" }, )" +
        dump(5.3, "paid.json") + R"(,
             { "at": 5.4, "click": "HUD/Store/Packs/Panel/Close" } ] })";
    SimTest::WriteText(dir / "input.json", script);
    // The 6 seconds reach past the last click at 5.4. HotelProgress1=5 brings up the gameplay
    // screen whose buttons the script clicks.
    const SimTest::ProgramResult result =
        SimTest::RunProgram(HOTEL_SIM_PROGRAM,
                            {"--content", std::string(HOTEL_SOURCE_DIR) + "/content", "--seconds", "6",
                             "--quiet", "--set", "HotelProgress1=5", "--cash", "100", "--input",
                             (dir / "input.json").string(), "--dump", (dir / "end.json").string()},
                            dir.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "") << "every click lands on a shown button";

    const Json settings = Json::parse(SimTest::ReadText(dir / "settings.json"));
    EXPECT_EQ(settings["screens"], Json::parse(R"(["GamePlayHudMediator", "SettingsHudMediator"])"));
    // Clicking SoundOn leaves 1 in the store, so 1 means off and 0 means on.
    EXPECT_EQ(settings["store"]["SoundVolume"], 1) << "sound switched off";
    EXPECT_EQ(settings["store"]["MusicVolume"], 1) << "music switched off";

    const Json store = Json::parse(SimTest::ReadText(dir / "store.json"));
    EXPECT_EQ(store["screens"], Json::parse(R"(["GamePlayHudMediator", "StoreHudMediator"])"))
        << "the settings screen closed, the cash-plus button opened the store";
    EXPECT_EQ(store["store"]["MusicVolume"], 0) << "music switched on again";
    EXPECT_EQ(SavedCash(store), 100);

    const Json paid = Json::parse(SimTest::ReadText(dir / "paid.json"));
    // The 100 given by --cash plus the pack's 500 make 600 in the live model.
    EXPECT_EQ(paid["model"]["Cash"], 600);
    EXPECT_EQ(SavedCash(paid), 600) << "saved at once";
    EXPECT_EQ(PackEvents(paid, "Cash_Pack_Purchased_Amount_500"), 1);

    const Json end = Json::parse(SimTest::ReadText(dir / "end.json"));
    EXPECT_EQ(end["screens"], Json::parse(R"(["GamePlayHudMediator"])"));
    EXPECT_EQ(end["store"]["SoundVolume"], 1);
    EXPECT_EQ(SavedCash(end), 600);
    // Still 1 at the end: closing the store does not report the purchase again.
    EXPECT_EQ(PackEvents(end, "Cash_Pack_Purchased_Amount_500"), 1);
}

} // namespace
