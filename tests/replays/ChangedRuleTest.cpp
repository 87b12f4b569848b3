#include "sim/SimTestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

namespace {

using Json = nlohmann::json;

const std::string Content = HOTEL_SOURCE_DIR "/content";
const std::string FirstPurchase = HOTEL_SOURCE_DIR "/tests/replays/first-purchase.jsonl";

// The first checksum of the recording whose model differs from the start's: the pay-in took the
// cash before it (the whole price goes within a second), and it is the first the changed portion
// reaches.
int FirstFrameWithAnotherModel() {
    std::string start;
    for (const std::string& text : SimTest::Lines(SimTest::ReadText(FirstPurchase))) {
        const Json line = Json::parse(text);
        if (!line.contains("sections")) {
            continue;
        }
        const std::string model = line["sections"]["model"];
        if (start.empty()) {
            start = model;
        } else if (model != start) {
            return line["frame"];
        }
    }
    return -1;
}

// With 6 a tick the zone is paid in fewer ticks: by that checksum both runs have bought the room (the
// model is equal), but fewer notes flew to the zone and the camera's pay-in zoom has moved on, so
// the first section in the dump's order that differs is the camera's, and the cash notes' too.
TEST(ChangedRule, TheFirstPurchaseFailsAtTheFirstChecksumAfterThePayInNamingWhatDiffers) {
    const SimTest::TempDir dir;
    const int expected = FirstFrameWithAnotherModel();
    ASSERT_GT(expected, 0) << "the recording pays in";

    const SimTest::ProgramResult same =
        SimTest::RunProgram(HOTEL_SIM_PROGRAM, {"--content", Content, "--replay", FirstPurchase}, dir.Path());
    ASSERT_EQ(same.status, 0) << "the game as it is replays it: " << same.err;

    const SimTest::ProgramResult changed = SimTest::RunProgram(
        HOTEL_SIM_CHANGED_RULE_PROGRAM, {"--content", Content, "--replay", FirstPurchase}, dir.Path());
    EXPECT_EQ(changed.status, 1) << changed.err;
    ASSERT_FALSE(changed.ErrLines().empty());
    const std::string first = changed.ErrLines()[0];
    EXPECT_EQ(first.rfind("hotel-sim: replay " + FirstPurchase + ": frame " + std::to_string(expected) +
                              ": the checksum differs (recorded ",
                          0),
              0u)
        << changed.err;
    EXPECT_NE(first.find("; the first section that differs is section 'camera': recorded "),
              std::string::npos)
        << changed.err;
    ASSERT_GE(changed.ErrLines().size(), 3u) << changed.err;
    EXPECT_EQ(changed.ErrLines()[1],
              "hotel-sim: replay " + FirstPurchase + ": sections that differ too: cash");
    EXPECT_EQ(changed.ErrLines()[2].rfind("hotel-sim: replay " + FirstPurchase + ": replayed camera: {", 0),
              0u);
}

} // namespace
