// How deep content may nest, and files that exist but cannot be read.

#include "SceneTestSupport.h"

#include "platform/scene/Prefab.h"
#include "platform/scene/SceneFile.h"
#include "platform/storage/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Platform::SceneFile;
using Platform::SceneLoadError;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

template <class Parse>
std::vector<std::string> ProblemsOf(Parse parse) {
    try {
        parse();
    } catch (const SceneLoadError& e) {
        return e.Problems();
    }
    return {};
}

// `depth` objects, each the only child of the one before, named L0, L1, ...; as a prefab file's
// root when `prefab`, else as a scene's only root.
std::string NestedObjects(int depth, bool prefab = false) {
    std::string text = prefab ? "" : R"({ "objects": [ )";
    for (int i = 0; i < depth; ++i) {
        text += R"({ "name": "L)" + std::to_string(i) + R"(", "children": [ )";
    }
    for (int i = 0; i < depth; ++i) {
        text += i == 0 ? "] }" : " ] }";
    }
    return prefab ? text : text + " ] }";
}

const std::string kDepthProblem = "the value is nested more than 128 levels deep; a content file nests "
                                  "objects and arrays at most 128 levels";

class ContentLimitsTest : public SceneTest::SceneFixture {};

TEST_F(ContentLimitsTest, FilesNestAtMostTheDocumentedDepthAndNothingOfADeeperOneIsBuilt) {
    // The scene's root object and its "objects" are two levels; each object two more.
    static_assert(SceneFile::MaxNestingDepth == 128);
    EXPECT_NO_THROW(SceneFile::Parse(NestedObjects(63), "deep.json"))
        << "the last children array is level 128";
    EXPECT_THAT(ProblemsOf([] { SceneFile::Parse(NestedObjects(64), "deep.json"); }),
                ElementsAre("deep.json: L0/L1/L2/.../L60/L61/L62: children[0]: " + kDepthProblem));

    // Far deeper than the stack could take, in a scene, a prefab file and a field.
    EXPECT_THAT(ProblemsOf([] { SceneFile::Parse(NestedObjects(6000), "deep.json"); }),
                ElementsAre("deep.json: L0/L1/L2/.../L60/L61/L62: children[0]: " + kDepthProblem));
    EXPECT_THAT(ProblemsOf([] { SceneFile::ParsePrefab(NestedObjects(6000, true), "prefabs/Deep.json"); }),
                ElementsAre("prefabs/Deep.json: L0/L1/L2/.../L61/L62/L63: children[0]: " + kDepthProblem));
    const std::string arrays = std::string(6000, '[') + std::string(6000, ']');
    EXPECT_THAT(ProblemsOf([&] {
                    SceneFile::Parse(R"({"objects": [{"name": "Lobby", "components": [{"type": "Probe",
                                     "fields": {"Numbers": )" +
                                         arrays + "}}]}]}",
                                     "deep.json");
                }),
                ElementsAre("deep.json: Lobby: Probe.Numbers[0]...[0][0][0]: " + kDepthProblem));
    EXPECT_TRUE(journal.empty()) << "nothing of a refused file goes live";
}

// A content folder of its own, for prefabs made by the test.
class GeneratedContentTest : public testing::Test {
protected:
    void Write(const std::string& name, const std::string& text) {
        fs::create_directories((folder / name).parent_path());
        std::ofstream(folder / name) << text;
    }

    std::vector<std::string> ProblemsOfScene(const std::string& text) {
        return ProblemsOf([&] { SceneFile::Parse(text, "scene.json"); });
    }

    StorageTest::TempFolder folder;
    Platform::Engine engine{Platform::EngineOptions{.contentDir = folder.Path()}};
};

TEST_F(GeneratedContentTest, PrefabInstancesKeepTreesWithinTheObjectDepth) {
    static_assert(SceneFile::MaxObjectDepth == 64);
    // A tower of 40 objects under a scene branch of 24 objects reaches 64; one more is too deep.
    Write("prefabs/Tower.json", NestedObjects(40, true));
    // The tower's instance under `depth` scene objects, with `rest` after its "prefab" key.
    const auto sceneWithTowerAt = [](int depth, const std::string& rest = "") {
        std::string text = R"({ "objects": [ )";
        for (int i = 0; i < depth; ++i) {
            text += R"({ "name": "B)" + std::to_string(i) + R"(", "children": [ )";
        }
        text += R"({ "prefab": "Tower")" + rest + " }";
        for (int i = 0; i < depth; ++i) {
            text += " ] }";
        }
        return text + " ] }";
    };
    EXPECT_THAT(ProblemsOfScene(sceneWithTowerAt(24)), testing::IsEmpty());
    const std::vector<std::string> problems = ProblemsOfScene(sceneWithTowerAt(25));
    ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
    EXPECT_THAT(problems[0], HasSubstr("scene.json: B0/B1/B2/"));
    EXPECT_THAT(problems[0],
                HasSubstr("/B24/Tower: children[0].prefab: prefab 'Tower' would put objects 65 levels "
                          "deep; objects nest at most 64 levels deep"));

    // Children added below the tower's top through an override are held to the depth too.
    std::string top = "L1";
    for (int i = 2; i < 40; ++i) {
        top += "/L" + std::to_string(i);
    }
    const std::vector<std::string> added = ProblemsOfScene(sceneWithTowerAt(
        24, R"(, "overrides": [ { "path": ")" + top + R"(", "children": [ { "name": "Attic" } ] } ])"));
    ASSERT_EQ(added.size(), 1u) << testing::PrintToString(added);
    EXPECT_THAT(added[0],
                HasSubstr("/L38/L39/Attic: overrides[0].children[0]: objects nest at most 64 levels deep"));

    // Prefabs whose roots are instances of the next one add no object depth; the chain of files
    // is held to a limit of its own.
    static_assert(SceneFile::MaxPrefabNesting == 16);
    for (int i = 0; i < 80; ++i) {
        Write("prefabs/Chain" + std::to_string(i) + ".json",
              R"({ "prefab": "Chain)" + std::to_string(i + 1) + R"(" })");
    }
    Write("prefabs/Chain80.json", R"({ "name": "Link" })");
    EXPECT_THAT(
        ProblemsOfScene(R"({ "objects": [ { "prefab": "Chain0" } ] })"),
        Contains("prefabs/Chain16.json: prefabs nest in one another more than 16 files deep (Chain0 -> "
                 "... -> Chain15 -> Chain16)"));
}

TEST_F(GeneratedContentTest, AFileThatCannotBeReadSaysWhy) {
    fs::create_directories(folder / "prefabs/Folder.json");
    fs::create_directories(folder / "scenes/Folder.json");

    EXPECT_THAT(
        ProblemsOfScene(R"({ "objects": [ { "prefab": "Folder" } ] })"),
        ElementsAre("prefabs/Folder.json: cannot read the prefab file: it is a folder",
                    "scene.json: Folder: objects[0].prefab: prefab 'Folder' cannot be loaded (its problems "
                    "are listed)"));
    EXPECT_THAT(
        ProblemsOfScene(R"({ "objects": [ { "prefab": "Gone" } ] })"),
        ElementsAre(
            "scene.json: Gone: objects[0].prefab: unknown prefab 'Gone' (no file prefabs/Gone.json)"));
    EXPECT_THAT(ProblemsOf([&] { SceneFile::Read(folder / "scenes/Folder.json"); }),
                ElementsAre("scenes/Folder.json: cannot read the scene file: it is a folder"));
    EXPECT_THAT(ProblemsOf([&] { SceneFile::Read(folder / "scenes/Gone.json"); }),
                ElementsAre("scenes/Gone.json: cannot read the scene file: no such file"));
}

TEST_F(GeneratedContentTest, AFileWithoutReadPermissionSaysSo) {
    Write("prefabs/Locked.json", R"({ "name": "Locked" })");
    fs::permissions(folder / "prefabs/Locked.json", fs::perms::none);
    if (access((folder / "prefabs/Locked.json").c_str(), R_OK) == 0) {
        GTEST_SKIP() << "this user reads files without read permission";
    }
    EXPECT_THAT(ProblemsOfScene(R"({ "objects": [ { "prefab": "Locked" } ] })"),
                Contains("prefabs/Locked.json: cannot read the prefab file: Permission denied"));
}

} // namespace
