/*
 * Checks the content folder file by file: assets load as typed records, prefabs become templates,
 * and the scenes of the build list are read into object trees. Assets find their loader through a
 * table keyed by a piece of the file name, while prefabs go by file stem and scenes by build
 * index. A ContentError becomes a test failure inside the loops, so one run reports the broken
 * files together instead of ending at the first.
 */
#include "ContentFixture.h"

#include "config/EntityConfigs.h"
#include "config/GameConfig.h"
#include "level/unit/DialogueHolder.h"
#include "platform/resources/ContentError.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using ContentTest::ContentDir;
using ContentTest::ContentFixture;

// The record type of an asset, told by the start of its name.
const std::vector<std::pair<std::string, std::function<void(const std::string&)>>>& AssetKinds() {
    using namespace Game::Config;
    using Platform::Resources;
    // Load is a template, so its record type is fixed at compile time; each lambda ties one type
    // to a kind found at run time. An asset whose name holds none of these kinds fails the test,
    // so a new record type needs a row here.
    static const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> kinds = {
        {"GameConfig", [](const std::string& n) { Resources::Load<GameConfig>(n); }},
        {"AreaConfig", [](const std::string& n) { Resources::Load<AreaConfig>(n); }},
        {"RoomConfig", [](const std::string& n) { Resources::Load<RoomConfig>(n); }},
        {"ToiletConfig", [](const std::string& n) { Resources::Load<ToiletConfig>(n); }},
        {"ReceptionConfig", [](const std::string& n) { Resources::Load<ReceptionConfig>(n); }},
        {"CleanerConfig", [](const std::string& n) { Resources::Load<CleanerConfig>(n); }},
        {"LoaderConfig", [](const std::string& n) { Resources::Load<LoaderConfig>(n); }},
        {"UtilityConfig", [](const std::string& n) { Resources::Load<UtilityConfig>(n); }},
        {"ElevatorConfig", [](const std::string& n) { Resources::Load<ElevatorConfig>(n); }},
        {"CreationConfig", [](const std::string& n) { Resources::Load<CreationConfig>(n); }},
        {"Dialogues", [](const std::string& n) { Resources::Load<Game::Level::DialogueHolder>(n); }},
    };
    return kinds;
}

// The kind may stand anywhere in the name, and case counts.
bool NameMatches(const std::string& name, const std::string& kind) {
    return name.find(kind) != std::string::npos;
}

// Every asset file loads as the record its name says, with every field known and well typed.
TEST_F(ContentFixture, EveryAssetLoadsAsItsRecord) {
    int loaded = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ContentDir() / "assets")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") {
            continue;
        }
        const std::string name = entry.path().stem().string();
        bool known = false;
        // The loop goes on after a match, so a name that holds two kinds is loaded as both.
        for (const auto& [kind, load] : AssetKinds()) {
            if (!NameMatches(name, kind)) {
                continue;
            }
            // Set before the load, so that a broken record is reported by its own error and not
            // also as unknown.
            known = true;
            try {
                load(name);
                ++loaded;
            } catch (const Platform::ContentError& error) {
                ADD_FAILURE() << error.what();
            }
        }
        EXPECT_TRUE(known) << "no record type for the asset " << entry.path();
    }
    // Keeps the test from passing on a folder without a single record.
    EXPECT_GT(loaded, 0);
}

// Every prefab file makes a template whose components, fields and references are all valid.
TEST_F(ContentFixture, EveryPrefabMakesATemplate) {
    for (const auto& entry : std::filesystem::directory_iterator(ContentDir() / "prefabs")) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        try {
            Platform::Prefab::Load(entry.path().stem().string());
        } catch (const Platform::ContentError& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

// Every scene of the build list reads through the scene loader with every component known and
// every field, reference, prefab and asset valid.
TEST_F(ContentFixture, EveryBuildSceneReadsWithoutAProblem) {
    const int count = Platform::SceneManager::BuildSceneCount();
    // Index 0 is the start scene and the others are hotels, so this asks for at least two hotels.
    ASSERT_GE(count, 3);
    for (int index = 0; index < count; ++index) {
        try {
            const auto roots = Platform::SceneFile::Read(Platform::SceneManager::BuildScenePath(index));
            EXPECT_FALSE(roots.empty()) << "scene " << index;
        } catch (const Platform::ContentError& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

} // namespace
