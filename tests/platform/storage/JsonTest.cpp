/*
 * Tests converting records to JSON text and back, where a record hands its member names and
 * references to a visitor through Fields. The tests compare exact output, read it back, then feed
 * in text that must be refused and check that the target record keeps its values. Refusals arrive
 * as Json::Error, with a message that is matched by substring. Later tests cover the nesting
 * limit, values that cannot be written, and records embedded in a larger document.
 */
#include "platform/storage/Json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

namespace {

namespace Json = Platform::Json;

// An enum is written as its underlying number, so ToiletPaper appears as 1 in the expected texts.
enum class Kind : std::int32_t { None = 0, ToiletPaper = 1 };

struct SavedModel {
    int Cash = 0;
    int Hotel = 0;
    std::vector<Kind> InventoryTypes;

    // The order of the calls is the order of the output, and the strings are both the JSON keys
    // and the names in error messages. F receives mutable references, so one list can serve
    // writing and reading.
    template <class F>
    void Fields(F& f) {
        f("Cash", Cash);
        f("Hotel", Hotel);
        f("InventoryTypes", InventoryTypes);
    }
    // Memberwise equality lets a test check with one comparison that no member of the record
    // changed.
    bool operator==(const SavedModel&) const = default;
};

struct Point {
    float X = 0;
    float Y = 0;
    template <class F>
    void Fields(F& f) {
        f("X", X);
        f("Y", Y);
    }
    bool operator==(const Point&) const = default;
};

// Declared in an order that is not alphabetical, to show the output keeps it.
struct Everything {
    std::string Name;
    bool Open = false;
    float Scale = 0;
    double Precise = 0;
    Kind Type = Kind::None;
    std::int64_t Big = 0;
    unsigned Count = 0;
    std::vector<int> Levels;
    std::vector<float> Weights;
    // Elements of std::vector<bool> are proxies, not bool references, so code that binds a
    // reference to each element of a vector does not work for this member.
    std::vector<bool> Flags;
    std::vector<std::string> Tags;
    Point Origin;
    std::vector<Point> Route;
    SavedModel Model;

    template <class F>
    void Fields(F& f) {
        f("Name", Name);
        f("Open", Open);
        f("Scale", Scale);
        f("Precise", Precise);
        f("Type", Type);
        f("Big", Big);
        f("Count", Count);
        f("Levels", Levels);
        f("Weights", Weights);
        f("Flags", Flags);
        f("Tags", Tags);
        f("Origin", Origin);
        f("Route", Route);
        f("Model", Model);
    }
    bool operator==(const Everything&) const = default;
};

TEST(Json, SavedModelIsWrittenCompactlyInDeclarationOrderAndReadBack) {
    const SavedModel model{250, 1, {Kind::ToiletPaper, Kind::ToiletPaper}};
    const std::string text = Json::ToJson(model);
    EXPECT_EQ(text, R"({"Cash":250,"Hotel":1,"InventoryTypes":[1,1]})");
    SavedModel read;
    Json::FromJson(text, read);
    EXPECT_EQ(read, model);
    // An empty list is written as [] and zeros are written out: no member is dropped for holding
    // its default.
    EXPECT_EQ(Json::ToJson(SavedModel{}), R"({"Cash":0,"Hotel":0,"InventoryTypes":[]})");
}

TEST(Json, EverySupportedKindRoundTrips) {
    // The values sit at edges: Count is above INT_MAX but fits in 32 unsigned bits, Big is the
    // lowest 64-bit integer, and Name holds a two-byte UTF-8 character next to characters that
    // JSON must escape.
    const Everything value{
        .Name = "Caf\xC3\xA9 \"Nord\"\n\\",
        .Open = true,
        .Scale = 0.1f,
        .Precise = 0.1,
        .Type = Kind::ToiletPaper,
        .Big = std::numeric_limits<std::int64_t>::min(),
        .Count = 4000000000u,
        .Levels = {0, -5, std::numeric_limits<int>::max()},
        .Weights = {1.5f, -0.25f, 3.4e38f, 1e-7f},
        .Flags = {true, false, true},
        .Tags = {"", "a"},
        .Origin = {1.25f, -2.0f},
        .Route = {{0.5f, 0.5f}, {3.0f, 4.0f}},
        .Model = {7, 2, {Kind::None}},
    };
    const std::string text = Json::ToJson(value);
    // Scale must print as 0.1, although 0.1f widened to double is about 0.10000000149, so floats
    // need to be written with float precision. The é stays as raw UTF-8, while quotes, newline and
    // backslash are escaped.
    EXPECT_EQ(text, R"({"Name":"Café \"Nord\"\n\\","Open":true,"Scale":0.1,"Precise":0.1,"Type":1,)"
                    R"("Big":-9223372036854775808,"Count":4000000000,"Levels":[0,-5,2147483647],)"
                    R"("Weights":[1.5,-0.25,3.4e+38,1e-07],"Flags":[true,false,true],"Tags":["","a"],)"
                    R"("Origin":{"X":1.25,"Y":-2.0},"Route":[{"X":0.5,"Y":0.5},{"X":3.0,"Y":4.0}],)"
                    R"("Model":{"Cash":7,"Hotel":2,"InventoryTypes":[0]}})");
    Everything read;
    Json::FromJson(text, read);
    EXPECT_EQ(read, value); // floats compare exactly
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read.Weights[3]), std::bit_cast<std::uint32_t>(1e-7f));
}

TEST(Json, MembersMissingFromTheTextAreLeftUntouchedAndUnknownOnesIgnored) {
    SavedModel model{100, 3, {Kind::ToiletPaper}};
    Json::FromJson(R"({"Hotel":2,"Unknown":{"deep":[1,2]}})", model);
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    EXPECT_EQ(model, (SavedModel{100, 2, {Kind::ToiletPaper}}));

    Everything nested;
    nested.Origin = {9.0f, 8.0f};
    // A nested record is merged member by member: Y becomes 1, given as an integer for a float,
    // and X keeps its 9.
    Json::FromJson(R"({"Origin":{"Y":1}})", nested);
    EXPECT_EQ(nested.Origin, (Point{9.0f, 1.0f}));
}

// A bad text changes nothing, even when its good members come before the bad one.
TEST(Json, BadTextThrowsNamingTheMemberAndChangesNothing) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Rows that put a valid Cash before the bad member catch a reader that assigns as it goes. The
    // integer limits are missed by one: 2147483648 is INT_MAX + 1 and -2147483649 is INT_MIN - 1.
    // 1e999 does not even fit a double, and its expected message names no member.
    const Case cases[] = {
        {"", "malformed JSON"},
        {R"({"Cash":250,)", "malformed JSON"},
        {R"({"Cash":250} trailing)", "malformed JSON"},
        {"[1,2]", "expected an object, found array"},
        {"null", "expected an object"},
        {R"({"Cash":1,"Hotel":"1"})", "\"Hotel\": expected an integer, found string"},
        {R"({"Cash":1,"Hotel":1.5})", "\"Hotel\": expected an integer, found number"},
        {R"({"Cash":true})", "\"Cash\": expected an integer, found boolean"},
        {R"({"Cash":1,"Hotel":2147483648})", "\"Hotel\": 2147483648 is out of range"},
        {R"({"Cash":-2147483649})", "\"Cash\": -2147483649 is out of range"},
        {R"({"Cash":1,"Hotel":1e999})", "a number out of range"},
        {R"({"Cash":1,"InventoryTypes":[1,"x"]})",
         "\"InventoryTypes[1]\": expected an integer, found string"},
        {R"({"Cash":1,"InventoryTypes":1})", "\"InventoryTypes\": expected an array, found number"},
    };
    for (const Case& c : cases) {
        // Each row gets a new model whose Cash 5 and Hotel 6 appear in none of the texts, so a
        // partial read would show.
        SavedModel model{5, 6, {Kind::ToiletPaper}};
        try {
            Json::FromJson(c.text, model);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const Json::Error& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.mentions)) << c.text;
        }
        EXPECT_EQ(model, (SavedModel{5, 6, {Kind::ToiletPaper}})) << c.text;
    }

    // These rows check how paths are built: a dot between members and an index in brackets, as in
    // Route[1].X. 1e39 fits a double but exceeds the largest float, about 3.4e38, so it is refused
    // for Scale.
    const Case nestedCases[] = {
        {R"({"Open":1})", "\"Open\": expected a boolean"},
        {R"({"Name":5})", "\"Name\": expected a string"},
        {R"({"Scale":"0.5"})", "\"Scale\": expected a number"},
        {R"({"Scale":1e39})", "\"Scale\": 1e+39 is out of range"},
        {R"({"Count":-1})", "\"Count\": -1 is out of range"},
        {R"({"Origin":[1,2]})", "\"Origin\": expected an object, found array"},
        {R"({"Route":[{"X":1},{"X":null}]})", "\"Route[1].X\": expected a number, found null"},
        {R"({"Model":{"InventoryTypes":[0,[1]]}})", "\"Model.InventoryTypes[1]\": expected an integer"},
    };
    for (const Case& c : nestedCases) {
        Everything value;
        value.Levels = {3};
        try {
            Json::FromJson(c.text, value);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const Json::Error& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.mentions)) << c.text;
        }
        Everything untouched;
        untouched.Levels = {3};
        EXPECT_EQ(value, untouched) << c.text;
    }
}

// Wraps inner in depth objects, so Nested(2) gives {"a":{"a":1}}. Brackets within inner add to the
// total depth.
std::string Nested(std::size_t depth, const std::string& inner = "1") {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) {
        text += R"({"a":)";
    }
    return text + inner + std::string(depth, '}');
}

// Depth is bounded before anything walks the text recursively: texts of any depth are refused
// with the depth named, and brackets inside strings do not count.
TEST(Json, TextsNestedDeeperThanTheLimitAreRefusedBeforeParsing) {
    struct Case {
        std::string text;
        std::size_t depth;
        bool read;
    };
    // The surrounding object counts as one level, so Nested(MaxDepth - 1) lands exactly on the
    // limit and Nested(MaxDepth) one past it. The 100000 open brackets are never closed, yet the
    // error must name the depth, so the depth check has to come before the parser's complaint. In
    // the third row an escaped quote must not end the string.
    const Case cases[] = {
        {"5", 0, false},
        {R"({"Cash":1,"Name":"[[[{{{"})", 1, true},
        {R"({"Cash":1,"Name":"\"[[["})", 1, true},
        {R"({"Cash":2,"Extra":)" + Nested(Json::MaxDepth - 1) + "}", Json::MaxDepth, true},
        {R"({"Cash":3,"Extra":)" + Nested(Json::MaxDepth) + "}", Json::MaxDepth + 1, false},
        {std::string(100000, '['), 100000, false},
        {R"({"Cash":4,"InventoryTypes":)" + std::string(50000, '[') + std::string(50000, ']') + "}", 50001,
         false},
        {Nested(30000, R"({"Cash":5})"), 30001, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Json::NestingDepth(c.text), c.depth) << c.text.substr(0, 40);
        SavedModel model{7, 1, {}};
        if (c.read) {
            EXPECT_NO_THROW(Json::FromJson(c.text, model)) << c.text.substr(0, 40);
            continue;
        }
        // A bare number such as 5 has depth 0 and is no object, so no message about depth can be
        // expected; only its NestingDepth is checked.
        if (c.depth <= Json::MaxDepth) {
            continue;
        }
        try {
            Json::FromJson(c.text, model);
            ADD_FAILURE() << "accepted " << c.text.substr(0, 40);
        } catch (const Json::Error& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(std::to_string(c.depth) + " levels deep"));
        }
        EXPECT_EQ(model, (SavedModel{7, 1, {}}));
    }
}

TEST(Json, ValuesWithoutAJsonFormAreAWriteError) {
    Everything value;
    value.Weights = {1.0f, std::numeric_limits<float>::quiet_NaN()};
    EXPECT_THROW(Json::ToJson(value), Json::Error);
    // Each bad value is cleared before the next is set, so each throw has one possible cause: a
    // NaN inside a list, an infinity, then bytes that are not UTF-8.
    value.Weights.clear();
    value.Scale = std::numeric_limits<float>::infinity();
    EXPECT_THROW(Json::ToJson(value), Json::Error);
    value.Scale = 0;
    value.Name = "\xFF\xFE";
    EXPECT_THROW(Json::ToJson(value), Json::Error);
}

// The document form lets larger files (state dumps) embed a record.
TEST(Json, DocumentFormEmbedsARecord) {
    Json::Document dump = {{"frame", 3600}};
    dump["model"] = Json::ToDocument(SavedModel{250, 1, {Kind::ToiletPaper}});
    EXPECT_EQ(dump.dump(), R"({"frame":3600,"model":{"Cash":250,"Hotel":1,"InventoryTypes":[1]}})");
    SavedModel read;
    // The text is parsed into a plain nlohmann::json, so FromDocument must accept that type too.
    // The temporary lives until the call ends, which keeps the reference from operator[] valid.
    Json::FromDocument(nlohmann::json::parse(dump.dump())["model"], read);
    EXPECT_EQ(read, (SavedModel{250, 1, {Kind::ToiletPaper}}));
}

} // namespace
