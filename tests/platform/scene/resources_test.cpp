/*
 * Loads JSON records by name through Resources and checks both the results and the complaints when
 * loading fails. A record type names its members in Fields, a loaded record is shared by later
 * loads in the same engine, and failures arrive as an AssetLoadError that carries a list of
 * problems. Two small record types add an asset that refers to its own kind and one that points at
 * a scene object.
 */
#include "SceneTestSupport.h"

#include "platform/resources/ContentError.h"
#include "platform/resources/Resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Platform::AssetLoadError;
using Platform::Resources;
using SceneTest::TestConfig;
using testing::ElementsAre;
using testing::HasSubstr;

// Refers to its own type, which lets files form a loop; loading ChainA must end in an error
// instead of recursing without end.
struct Chain {
    int Value = 0;
    Platform::AssetRef<Chain> Next;
    void Fields(Platform::FieldVisitor& f) {
        f("Value", Value);
        f("Next", Next);
    }
};

struct WithRef {
    Platform::GameObject* Target = nullptr;
    void Fields(Platform::FieldVisitor& f) { f("Target", Target); }
};

class ResourcesTest : public SceneTest::SceneFixture {};

TEST_F(ResourcesTest, LoadsByNameOncePerEngineWithNestedAssetsAndDefaults) {
    const auto config = Resources::Load<TestConfig>("TestConfig");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->Cash, 250);
    EXPECT_FLOAT_EQ(config->Radius, 0.75f);
    EXPECT_EQ(config->Label, "Test hotel");
    ASSERT_EQ(config->Lvls.size(), 2u);
    EXPECT_EQ(config->Lvls[1].Price, 20);
    EXPECT_EQ(config->Untouched, 42) << "a field the file leaves out keeps the record's default";
    ASSERT_TRUE(config->Table) << "found by its bare name in a folder below assets";
    EXPECT_EQ(config->Table->Rows[1].Price, 200);

    EXPECT_EQ(Resources::Load<TestConfig>("TestConfig").get(), config.get());
    // The bare name used inside TestConfig and the folder path used here lead to one shared
    // record.
    EXPECT_EQ(Resources::Load<SceneTest::LevelTable>("levels/LevelTable").get(), config->Table.get());

    // Reset first so that the old engine is gone before the new one is built; assigning alone
    // would build the new one while the old still lives.
    engine.reset();
    engine =
        std::make_unique<Platform::Engine>(Platform::EngineOptions{.contentDir = SceneTest::FixtureDir()});
    // config still holds the old record, so its address cannot be reused and a different pointer
    // does mean a different record.
    EXPECT_NE(Resources::Load<TestConfig>("TestConfig").get(), config.get()) << "a new engine reads afresh";
    EXPECT_EQ(config->Cash, 250) << "a record outlives its engine while someone holds it";
}

TEST_F(ResourcesTest, MissingAndBadAssetsNameTheFileAndField) {
    try {
        Resources::Load<TestConfig>("NoSuchConfig");
        FAIL();
    } catch (const AssetLoadError& e) {
        EXPECT_TRUE(e.Missing());
        EXPECT_THAT(e.what(), HasSubstr("missing asset 'NoSuchConfig' (no file assets/NoSuchConfig.json)"));
    }

    // expected holds one fragment per problem, in order. BadConfig has two, because loading
    // gathers the faults of a file instead of stopping at the first.
    struct Case {
        const char* what;
        std::function<void()> load;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"mistyped and unknown fields",
         [] { Resources::Load<TestConfig>("BadConfig"); },
         {"assets/BadConfig.json: Cash: expected an integer, got string \"lots\"",
          "assets/BadConfig.json: Radus: unknown field"}},
        {"an asset that contains itself", [] { Resources::Load<Chain>("ChainA"); }, {"ChainB"}},
        {"a reference to a scene object",
         [] { Resources::Load<WithRef>("WithRef"); },
         {"assets/WithRef.json: Target: an asset record cannot reference objects or components"}},
        {"a name found in two folders",
         [] { Resources::Load<TestConfig>("Twin"); },
         {"asset name 'Twin' is ambiguous: assets/a/Twin.json assets/b/Twin.json"}},
        {"a name leaving the content folder",
         [] { Resources::Load<TestConfig>("../build"); },
         {"'../build' is not a valid asset name"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.load();
            // Unlike FAIL, this lets the remaining cases run.
            ADD_FAILURE() << "loaded";
        } catch (const AssetLoadError& e) {
            // Stops before the loop could index past the end of a shorter list.
            ASSERT_EQ(e.Problems().size(), c.expected.size()) << e.what();
            for (std::size_t i = 0; i < c.expected.size(); ++i) {
                EXPECT_THAT(e.Problems()[i], HasSubstr(c.expected[i]));
            }
        }
    }
    // A failed asset is not cached as a success.
    EXPECT_THROW(Resources::Load<TestConfig>("BadConfig"), AssetLoadError);
}

} // namespace
