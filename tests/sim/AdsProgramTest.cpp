// The default content through hotel-sim: the dump's ads and consent sections after a minute and
// a bit of play, when the countdown has shown its first interstitial.

#include "sim/SimTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using Json = nlohmann::json;

// Runs hotel-sim once over the default content with --seconds 65, has it write its final state to
// a temporary folder, and checks the ads and consent parts of that JSON. The exit status is
// asserted before the dump is parsed, so a failed run reports the program's stderr instead of a
// parse error.
TEST(AdsProgram, TheDumpTellsTheTestUnitsRequestedAndTheInterstitialShownByTheCountdown) {
    const SimTest::TempDir dir;
    const SimTest::ProgramResult result =
        SimTest::RunProgram(HOTEL_SIM_PROGRAM,
                            {"--content", std::string(HOTEL_SOURCE_DIR) + "/content", "--seconds", "65",
                             "--quiet", "--dump", (dir / "end.json").string()},
                            dir.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    const Json dump = Json::parse(SimTest::ReadText(dir / "end.json"));

    const Json& ads = dump["ads"];
    EXPECT_EQ(ads["initialized"], true);
    EXPECT_EQ(ads["test"], true);
    EXPECT_EQ(ads["interstitial"], true) << "a fresh one loaded after the show";
    EXPECT_EQ(ads["shown"], 1);
    // Asserted rather than expected, because indexing a const JSON array past its end is undefined
    // and the lines below read entries 0 and 1.
    ASSERT_EQ(ads["banners"].size(), 2u) << "the gameplay banner asked for at start-up is not made twice";
    EXPECT_EQ(ads["banners"][0]["size"], "standard");
    EXPECT_EQ(ads["banners"][0]["visible"], false);
    EXPECT_EQ(ads["banners"][1]["size"], "adaptive");
    for (const Json& request : ads["requests"]) {
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the unit has the prefix.
        EXPECT_EQ(request["unit"].get<std::string>().rfind("test-unit/", 0), 0u) << request.dump();
    }
    EXPECT_EQ(dump["consent"], Json::parse(R"({"status": "notRequired", "formShown": 0})"));
}

} // namespace
