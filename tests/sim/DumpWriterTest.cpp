/*
 * Builds dumps from hand-made probes and checks which sections come out, in what order, how
 * numbers are rounded and how the text is laid out. The fixture installs a key-value store and an
 * analytics service in a temporary folder, since the writer finds these itself and is handed just
 * a header and a probe. Both services are process-wide, so the plain tests further down rely on
 * the fixture having removed them. The rounding and text tests skip Build and feed documents
 * straight to the static helpers.
 */
#include "SimTestSupport.h"

#include "platform/analytics/Analytics.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "sim/DumpWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Sim::DumpWriter;
using Sim::Json;

// Lists the keys in the order the object holds them. This can check section order because the Json
// type keeps insertion order: "frame" before "camera" would be impossible in a sorted object.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

// Fills every section, each with something that shows whether it was rounded.
class FullProbe final : public Sim::GameProbe {
public:
    std::optional<Json> GameState() const override { return Json("GamePlayState"); }
    std::optional<Json> Model() const override {
        return Json::parse(R"({"Cash":250,"Hotel":1,"InventoryTypes":[1]})");
    }
    std::optional<Json> Hotel() const override { return Json{{"level", 1}, {"progress", 3}}; }
    std::optional<Json> Player() const override {
        Json player = Json::object();
        // These floats have no exact short decimal form once widened to double: 0.1f becomes about
        // 0.100000001, and 179.99999f lies just under 180. Unrounded output would therefore fail
        // the exact comparisons in the order test.
        player["position"] = Json::array({0.1f, 0.0f, 1.23456f});
        player["yaw"] = 179.99999f;
        return player;
    }
    std::optional<Json> Camera() const override { return Json{{"sign", 0}}; }
    std::optional<Json> Entities() const override { return Json::array(); }
    std::optional<Json> Items() const override { return Json::array(); }
    std::optional<Json> Customers() const override { return Json::array(); }
    std::optional<Json> Staff() const override { return Json::array(); }
    std::optional<Json> Cash() const override {
        return Json::parse(R"({"onPiles": 5, "toPlayer": 0, "toZones": 1})");
    }
    std::optional<Json> Screens() const override { return Json::array({"GamePlayHudMediator"}); }
};

// Fills only some sections.
class PartialProbe final : public Sim::GameProbe {
public:
    std::optional<Json> Model() const override { return Json{{"Cash", 1}}; }
    std::optional<Json> Screens() const override { return Json::array(); }
};

// The store and the analytics service of a dump, installed in a temporary folder.
class DumpServices : public testing::Test {
protected:
    // The folder member is constructed before this body runs and destroyed after the destructor's
    // body, so both services live entirely within the folder's lifetime.
    DumpServices() {
        const Platform::DataFolder folder(dir.Path());
        Platform::KeyValueStore::Install(Platform::KeyValueStore::Open(folder));
        Platform::Analytics::Install(std::make_unique<Platform::Analytics>(folder));
    }
    // Without this, the services would stay installed for later tests in the same process, and
    // DumpWriterWithoutServices would stop at its first assertion.
    ~DumpServices() override {
        Platform::KeyValueStore::Uninstall();
        Platform::Analytics::Uninstall();
    }

    SimTest::TempDir dir;
};

TEST_F(DumpServices, SectionsComeInTheirFixedOrder) {
    const FullProbe probe;
    const Json dump = DumpWriter::Build(Sim::DumpHeader{3600, 60.0, 7}, &probe);
    EXPECT_THAT(Keys(dump), testing::ElementsAre("frame", "time", "seed", "gameState", "model", "hotel",
                                                 "player", "camera", "entities", "items", "customers",
                                                 "staff", "cash", "screens", "store", "analytics"));
    EXPECT_EQ(dump["frame"], 3600);
    EXPECT_EQ(dump["seed"], 7);
    EXPECT_EQ(dump["gameState"], "GamePlayState");
    // Exact equality works because the writer rounds first: 1.23456 becomes 1.2346, and the
    // widened 0.1f becomes the double 0.1.
    EXPECT_EQ(dump["player"]["position"], Json::parse("[0.1, 0.0, 1.2346]"));
    EXPECT_EQ(dump["player"]["yaw"], 180.0);
}

TEST_F(DumpServices, SectionsTheProbeCannotGiveAreLeftOut) {
    const PartialProbe probe;
    // An empty section differs from a missing one: this probe returns an empty array for the
    // screens, and the key still appears, while the sections it does not override have no key, not
    // even a null one.
    EXPECT_THAT(Keys(DumpWriter::Build(Sim::DumpHeader{}, &probe)),
                testing::ElementsAre("frame", "time", "seed", "model", "screens", "store", "analytics"));
    // A null probe is valid input and leaves the header plus whatever the installed services
    // supply.
    EXPECT_THAT(Keys(DumpWriter::Build(Sim::DumpHeader{}, nullptr)),
                testing::ElementsAre("frame", "time", "seed", "store", "analytics"));
}

TEST_F(DumpServices, StoreHoldsEveryKeyWithItsKindAndAnalyticsEveryEventInOrder) {
    auto& store = Platform::KeyValueStore::Current();
    store.SetString("model", R"({"Cash":250})");
    store.SetInt("HotelLvl1", 2);
    // The two adjacent literals join into the one key CashHotel1Room1.
    store.SetInt("Cash"
                 "Hotel1Room1",
                 -5);
    Platform::Analytics::Send("Game_Started");
    Platform::Analytics::Send("IsPurchasedHotel1Room1");

    const Json dump = DumpWriter::Build(Sim::DumpHeader{}, nullptr);
    // The model's value stays a quoted string although its content is JSON, and the integers stay
    // numbers, so the dump shows which kind was stored under a key.
    EXPECT_EQ(dump["store"],
              Json::parse(R"({"CashHotel1Room1": -5, "HotelLvl1": 2, "model": "{\"Cash\":250}"})"));
    // The model was written first but is listed last: the keys come out sorted by name, not in the
    // order they were set. The events below keep the order they were sent in.
    EXPECT_THAT(Keys(dump["store"]), testing::ElementsAre("CashHotel1Room1", "HotelLvl1", "model"));
    EXPECT_EQ(dump["analytics"], Json::parse(R"(["Game_Started", "IsPurchasedHotel1Room1"])"));
}

TEST(DumpWriterWithoutServices, HasNeitherStoreNorAnalytics) {
    // Guards the precondition. A store left over from another test would add a section and make
    // the failure below misleading.
    ASSERT_FALSE(Platform::KeyValueStore::IsInstalled());
    EXPECT_THAT(Keys(DumpWriter::Build(Sim::DumpHeader{}, nullptr)),
                testing::ElementsAre("frame", "time", "seed"));
}

TEST(DumpWriterRounding, KeepsFourDecimals) {
    struct Case {
        double value;
        double rounded;
    };
    // Worked through, -1.00006 is -10000.6 ten-thousandths, which rounds to -10001 and gives
    // -1.0001. The value 1e20 is too large for a 64-bit integer and has to come back unchanged.
    const Case cases[] = {
        {0.123456, 0.1235}, {2.5, 2.5},   {-1.00006, -1.0001}, {static_cast<double>(0.1f), 0.1},
        {-0.00004, 0.0},    {1e20, 1e20}, {59.99999, 60.0},    {123456.78901, 123456.789},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DumpWriter::Round(c.value), c.rounded) << c.value;
    }
    // The table cannot see this, because -0.0 and 0.0 compare equal. The sign bit tells them
    // apart, and a negative zero would be printed with a minus sign.
    EXPECT_FALSE(std::signbit(DumpWriter::Round(-0.00004)));
}

TEST(DumpWriterRounding, ReachesEveryNestedFloatAndLeavesIntegersAlone) {
    Json document = Json::parse(R"({"a": [0.333333, {"b": 2.000049}], "c": 12345678901, "d": "0.123456"})");
    // Works in place and at any depth. The integer is too big for 32 bits and must not pass
    // through the float path, and digits inside a string are not a number.
    DumpWriter::RoundFloats(document);
    EXPECT_EQ(document, Json::parse(R"({"a": [0.3333, {"b": 2.0}], "c": 12345678901, "d": "0.123456"})"));
}

TEST(DumpWriterText, PutsOneKeyALineAndPlainArraysOnOneLine) {
    const Json document = Json::parse(R"({"frame": 2, "time": 60.0, "player": {"position": [0.0, 0.0, 1.5]},
        "entities": [{"id": "Hotel1Room1"}], "screens": [], "store": {}})");
    // Objects, and arrays that hold objects, are broken over lines with two more spaces per level,
    // while the position array stays on one line. Empty containers stay closed up, 60.0 keeps its
    // fraction so that it reads back as a float, and the text ends with a newline.
    EXPECT_EQ(DumpWriter::Text(document), "{\n"
                                          "  \"frame\": 2,\n"
                                          "  \"time\": 60.0,\n"
                                          "  \"player\": {\n"
                                          "    \"position\": [0.0, 0.0, 1.5]\n"
                                          "  },\n"
                                          "  \"entities\": [\n"
                                          "    {\n"
                                          "      \"id\": \"Hotel1Room1\"\n"
                                          "    }\n"
                                          "  ],\n"
                                          "  \"screens\": [],\n"
                                          "  \"store\": {}\n"
                                          "}\n");
    EXPECT_EQ(Json::parse(DumpWriter::Text(document)), document);
}

TEST(DumpWriterText, AStoreStringThatIsNotUtf8DoesNotFailTheDump) {
    // The byte e9 opens a three-byte UTF-8 sequence that never continues. The library's default
    // dump throws on such a string and its parser rejects it, so the writer has to replace or drop
    // the byte for this to pass.
    const Json document = Json{{"store", {{"name", std::string("caf\xe9")}}}};
    EXPECT_NO_THROW(Json::parse(DumpWriter::Text(document)));
}

TEST(DumpWriterFile, AFolderThatDoesNotExistIsAnError) {
    // A dump that cannot be written has to surface as an exception, so the caller cannot mistake
    // it for a finished one.
    EXPECT_THROW(DumpWriter::Write(Json::object(), "/nonexistent/folder/dump.json"), std::runtime_error);
}

} // namespace
