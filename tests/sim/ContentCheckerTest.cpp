/*
 * Runs the content checker inside the test process and compares the problem lines it returns. Most
 * tests go through CheckContent, which sets up an engine on one content folder, registers the
 * game's components and runs a checker. Tests of broken content copy the fixture into a temporary
 * folder and damage the copy, so the fixture stays intact for the others. Two small rules defined
 * here then show that added rules run after the built-in reading checks and see what those have
 * read. The last test covers the list that drops repeated problems.
 */
#include "SimTestSupport.h"

#include "game/RegisterGameComponents.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "sim/ContentChecker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The checker is given no path: the folder reaches it through the engine's options, so the engine
// has to exist first and, being declared earlier, it also outlives the checker. The problems come
// back by value and remain usable after both are gone.
std::vector<std::string> CheckContent(const std::filesystem::path& content) {
    Platform::EngineOptions options;
    options.contentDir = content;
    Platform::Engine engine(options);
    Game::RegisterGameComponents();
    Sim::ContentChecker checker;
    return checker.Run();
}

// The baseline for the broken cases: as the untouched fixture gives no problem, each line they
// count comes from their own damage.
TEST(ContentChecker, TheFixtureContentHasNoProblem) {
    EXPECT_THAT(CheckContent(SimTest::FixtureContent()), testing::IsEmpty());
}

// One row damages one file. Null text removes the file, while an empty string would write an empty
// one.
struct Breakage {
    const char* name;
    const char* file; // relative to the content folder; written with `text`, or removed when null
    const char* text;
    // Each part is looked for on its own, so their order in the row does not matter.
    std::vector<const char*> expected; // parts of the first problem reported
    // Rows that leave this out expect a single problem; a broken prefab gives two, its own and the
    // one of the scene that uses it.
    std::size_t count = 1;             // problems reported
};

// Empty, but it gives the parameterized test its suite name and its row type.
class BrokenContent : public testing::TestWithParam<Breakage> {};

TEST_P(BrokenContent, IsReportedWithFileObjectAndField) {
    SimTest::TempDir dir;
    const std::filesystem::path content = SimTest::CopyFixture(dir);
    const Breakage& b = GetParam();
    if (b.text == nullptr) {
        // Removing a file that is not there is no error, so a mistyped name would show up below as
        // a wrong count.
        std::filesystem::remove(content / b.file);
    } else {
        SimTest::WriteText(content / b.file, b.text);
    }
    const std::vector<std::string> problems = CheckContent(content);
    // Has to be an ASSERT: with no problem at all, front() below would read from an empty vector.
    ASSERT_EQ(problems.size(), b.count) << testing::PrintToString(problems);
    for (const char* part : b.expected) {
        EXPECT_THAT(problems.front(), testing::HasSubstr(part));
    }
}

// Some rows depend on details of their text. SceneNotJson has a line break before the bad value,
// hence the ":2" in its expected part. HotelWithoutLevelView puts the LevelView on a child, where
// a search of the root objects does not find it, and Hotel2 is build index 2 because Start is 0
// and Hotel1 is 1. The names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Fixture, BrokenContent,
    testing::Values(
        Breakage{"NoBuildList", "build.json", nullptr, {"build.json", "cannot read"}},
        Breakage{"EmptyBuildList", "build.json", R"({ "scenes": [] })", {"build.json", "names no scene"}},
        Breakage{"MissingScene",
                 "build.json",
                 R"({ "scenes": ["scenes/Start.json", "scenes/Gone.json"] })",
                 {"scenes/Gone.json"}},
        Breakage{"SceneNotJson",
                 "scenes/Hotel1.json",
                 "{ \"objects\": [ \n { \"name\": } ] }",
                 {"scenes/Hotel1.json:2", "invalid JSON"}},
        Breakage{"UnknownComponent",
                 "scenes/Hotel1.json",
                 R"({ "objects": [ { "name": "Hotel", "children": [
                      { "name": "Lamp", "components": [ { "type": "Lantern" } ] } ] } ] })",
                 {"scenes/Hotel1.json", "Hotel/Lamp", "Lantern"}},
        Breakage{"MistypedField",
                 "scenes/Hotel1.json",
                 R"({ "objects": [ { "name": "Floor", "components": [
                      { "type": "Shape", "fields": { "Walkable": "yes" } } ] } ] })",
                 {"scenes/Hotel1.json", "Floor", "Shape.Walkable"}},
        Breakage{"DanglingReference",
                 "scenes/Start.json",
                 R"({ "objects": [ { "name": "Button", "components": [
                      { "type": "Button", "fields": { "OnClick": [ { "Target": "nobody", "Method": "Go" } ] } } ] } ] })",
                 {"scenes/Start.json", "Button", "nobody"}},
        Breakage{"MissingPrefab", "prefabs/Desk.json", nullptr, {"scenes/Hotel1.json", "Desk"}},
        Breakage{
            "BrokenPrefab",
            "prefabs/Desk.json",
            R"({ "name": "Desk", "components": [ { "type": "Shape", "fields": { "Kind": "Pyramid" } } ] })",
            {"prefabs/Desk.json: Desk: Shape.Kind", "Pyramid"},
            2}, // and where the scene uses it
        Breakage{
            "HotelWithoutLevelView",
            "scenes/Hotel2.json",
            R"({ "objects": [ { "name": "Hotel", "children": [ { "name": "Level", "components": [ { "type": "LevelView" } ] } ] } ] })",
            {"scenes/Hotel2.json: no root object has a LevelView", "build index 2"}},
        Breakage{"NoGameConfig", "assets/GameConfig.json", nullptr, {"GameConfig"}},
        Breakage{"MistypedGameConfig",
                 "assets/GameConfig.json",
                 R"({ "DefaultCash": "lots" })",
                 {"GameConfig", "DefaultCash"}}),
    [](const testing::TestParamInfo<Breakage>& p) { return std::string(p.param.name); });

// Breaks three files in different ways, an unknown component, text that is not JSON and a missing
// config, to show that none of them stops the checks of the rest. The scenes are reported in build
// order, the config after them.
TEST(ContentChecker, ReportsTheProblemsOfEveryFileInOneRun) {
    SimTest::TempDir dir;
    const std::filesystem::path content = SimTest::CopyFixture(dir);
    SimTest::WriteText(content / "scenes/Start.json",
                       R"({ "objects": [ { "components": [ { "type": "Nope" } ] } ] })");
    SimTest::WriteText(content / "scenes/Hotel1.json", "not json");
    std::filesystem::remove(content / "assets/GameConfig.json");
    const std::vector<std::string> problems = CheckContent(content);
    ASSERT_EQ(problems.size(), 3u) << testing::PrintToString(problems);
    EXPECT_THAT(problems[0], testing::HasSubstr("scenes/Start.json"));
    EXPECT_THAT(problems[1], testing::HasSubstr("scenes/Hotel1.json"));
    EXPECT_THAT(problems[2], testing::HasSubstr("GameConfig"));
}

TEST(ContentChecker, AProblemOfAPrefabThatTwoScenesUseIsReportedOnce) {
    SimTest::TempDir dir;
    const std::filesystem::path content = SimTest::CopyFixture(dir);
    SimTest::WriteText(content / "prefabs/Desk.json",
                       R"({ "components": [ { "type": "Shape", "fields": { "Size": 1 } } ] })");
    SimTest::WriteText(content / "scenes/Start.json",
                       R"({ "objects": [ { "prefab": "Desk", "name": "Counter" } ] })");
    const std::vector<std::string> problems = CheckContent(content);
    EXPECT_EQ(std::count_if(problems.begin(), problems.end(),
                            [](const std::string& p) { return p.starts_with("prefabs/Desk.json"); }),
              1)
        << testing::PrintToString(problems);
    // Three in all: the prefab's own problem once, and one line for each of the two scenes that
    // use it.
    EXPECT_EQ(problems.size(), 3u) << testing::PrintToString(problems);
}

// A rule that looks at what the reading checks found, as the game's rules will.
class CountRoots final : public Sim::ContentCheck {
public:
    std::string_view Name() const override { return "roots"; }
    // Reads the shared context that the earlier checks filled. It takes the first root of each
    // scene without a check, so a scene with no roots must not reach it; for the fixture's start
    // scene it adds "scenes/Start.json: 5 roots, first Game".
    void Run(Sim::CheckContext& context, Sim::ProblemList& problems) override {
        for (const Sim::CheckedScene& scene : context.scenes) {
            problems.Add(scene.label + ": " + std::to_string(scene.roots.size()) + " roots, first " +
                         scene.roots.front()->Name());
        }
        problems.Add(context.config ? "config loaded" : "no config");
    }
};

// Fails by exception, which the checker turns into a problem line made of the rule's name and the
// message: "throws: rule broke".
class Throws final : public Sim::ContentCheck {
public:
    std::string_view Name() const override { return "throws"; }
    void Run(Sim::CheckContext&, Sim::ProblemList&) override { throw std::runtime_error("rule broke"); }
};

TEST(ContentChecker, LaterChecksSeeTheScenesAndConfigReadBeforeThem) {
    // Set up by hand, not through CheckContent, because the engine and the checker's context are
    // still needed after the run.
    Platform::EngineOptions options;
    options.contentDir = SimTest::FixtureContent();
    Platform::Engine engine(options);
    Game::RegisterGameComponents();
    Sim::ContentChecker checker;
    // Added ahead of CountRoots, so the lines of CountRoots also prove that a rule that throws
    // does not keep the next one from running.
    checker.Add(std::make_unique<Throws>());
    checker.Add(std::make_unique<CountRoots>());
    EXPECT_THAT(checker.Run(),
                testing::ElementsAre("throws: rule broke", "scenes/Start.json: 5 roots, first Game",
                                     "scenes/Hotel1.json: 1 roots, first Hotel",
                                     "scenes/Hotel2.json: 1 roots, first Hotel", "config loaded"));
    // Read, not made live.
    EXPECT_FALSE(checker.Context().scenes.front().roots.front()->IsLive());
    // The engine knows of no scene after the run: the roots that were read are reached through the
    // checker's context.
    EXPECT_TRUE(engine.Scenes().empty());
}

// The second "b" repeats within one call and the second "a" across two, and both are dropped. What
// is left keeps the order of first arrival, b, a, c, and is not sorted.
TEST(ProblemList, KeepsTheFirstOfEqualProblemsInOrder) {
    Sim::ProblemList list;
    list.AddAll({"b", "a", "b"});
    list.Add("a");
    list.Add("c");
    EXPECT_THAT(list.Lines(), testing::ElementsAre("b", "a", "c"));
}

} // namespace
