// The catalogue of broken content: each case is the check fixture with one fault, from the files
// in tests/fixtures/broken/<case>/content laid over it (and the saved keys in saved.json), or made
// by the case itself where a file cannot sit in the tree (too large, nested too deep, a link that
// leads out of the content folder). hotel-sim refuses each one with status 2, with --check and
// when it plays (which writes no dump), in a message that names the file, the object path and the
// field. Under the sanitizer build a report of the sanitizers is a failure too.

#include "SimTestSupport.h"

#include "platform/scene/SceneFile.h"
#include "platform/storage/KeyValueStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Result = SimTest::ProgramResult;

const fs::path kBase = HOTEL_SOURCE_DIR "/tests/fixtures/check/content";
const fs::path kCatalogue = HOTEL_SOURCE_DIR "/tests/fixtures/broken";

struct BrokenCase {
    const char* name;
    // The pieces the message holds: the file, the object path and the field (the last two are
    // left out where the fault lies in the file itself, not in a value of it).
    std::vector<std::string> parts;
    // Breaks the copy of the base content where the case has no folder in the catalogue.
    std::function<void(const fs::path& content)> make = nullptr;
};

// Lines a sanitizer or a crash leaves on stderr.
bool LooksLikeACrash(const std::string& err) {
    for (const char* sign : {"AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer",
                             "runtime error:", "terminate called", "Segmentation fault", "Aborted"}) {
        if (err.find(sign) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The first line holding every part, or empty.
std::string LineWith(const std::vector<std::string>& lines, const std::vector<std::string>& parts) {
    for (const std::string& line : lines) {
        if (std::all_of(parts.begin(), parts.end(),
                        [&](const std::string& part) { return line.find(part) != std::string::npos; })) {
            return line;
        }
    }
    return {};
}

class BrokenContentCatalogue : public testing::TestWithParam<BrokenCase> {
protected:
    fs::path Content() {
        const fs::path content = dir / "content";
        fs::copy(kBase, content, fs::copy_options::recursive);
        const fs::path overlay = kCatalogue / GetParam().name / "content";
        if (fs::exists(overlay)) {
            fs::copy(overlay, content, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        } else if (GetParam().make) {
            GetParam().make(content);
        } else {
            ADD_FAILURE() << "no folder " << overlay << " and nothing that makes the case";
        }
        return content;
    }

    // A data folder whose store holds the case's saved keys; a fresh one otherwise.
    fs::path Data() {
        const fs::path data = dir / "data";
        fs::create_directories(data);
        const fs::path saved = kCatalogue / GetParam().name / "saved.json";
        if (fs::exists(saved)) {
            Platform::KeyValueStore store(data / std::string(Platform::KeyValueStore::FileName));
            const nlohmann::json keys = nlohmann::json::parse(SimTest::ReadText(saved));
            for (const auto& [key, value] : keys.items()) {
                store.SetInt(key, value.get<int>());
            }
            store.Flush();
        }
        return data;
    }

    Result Sim(const std::vector<std::string>& args) {
        return SimTest::RunProgram(HOTEL_SIM_PROGRAM, args, dir.Path());
    }

    SimTest::TempDir dir;
};

TEST_P(BrokenContentCatalogue, CheckAndPlayStopWithStatusTwoAndOneMessageNamingFileObjectAndField) {
    const fs::path content = Content();
    const fs::path data = Data();

    const Result check = Sim({"--check", "--content", content.string(), "--data", data.string()});
    EXPECT_EQ(check.status, 2) << check.err;
    EXPECT_EQ(check.out, "");
    EXPECT_FALSE(LooksLikeACrash(check.err)) << check.err;
    const std::string message = LineWith(check.ErrLines(), GetParam().parts);
    ASSERT_FALSE(message.empty()) << "no line names " << testing::PrintToString(GetParam().parts) << " in\n"
                                  << check.err;
    EXPECT_TRUE(message.starts_with("hotel-sim: ")) << message;

    const fs::path dump = dir / "never.json";
    const Result play = Sim({"--content", content.string(), "--data", data.string(), "--seconds", "5",
                             "--quiet", "--dump", dump.string()});
    EXPECT_EQ(play.status, 2) << play.err;
    EXPECT_FALSE(LooksLikeACrash(play.err)) << play.err;
    EXPECT_TRUE(LineWith(play.ErrLines(), GetParam().parts).starts_with("hotel-sim: ")) << play.err;
    EXPECT_FALSE(fs::exists(dump)) << "the broken content was played";
}

const std::vector<BrokenCase>& Cases() {
    static const std::vector<BrokenCase> cases = {
        // Reading the files.
        {"InvalidJson", {"scenes/Hotel1.json:", "Hotel/Floor", "Shape.Kind", "invalid JSON"}},
        {"RepeatedKey", {"scenes/Hotel1.json", "Hotel/Floor", "Shape.Kind", "appears twice"}},
        {"EmptyFile", {"prefabs/Desk.json", "empty"}},
        {"NotUtf8", {"scenes/Hotel1.json:25:", "Hotel/GameObject", "name", "UTF-8", "\\xf6"}},
        {"OversizedFile",
         {"prefabs/Desk.json", "bytes", std::to_string(Platform::SceneFile::MaxFileBytes)},
         [](const fs::path& content) {
             std::string text = SimTest::ReadText(content / "prefabs/Desk.json");
             text += std::string(static_cast<std::size_t>(Platform::SceneFile::MaxFileBytes), ' ');
             SimTest::WriteText(content / "prefabs/Desk.json", text);
         }},
        {"DeepNesting",
         {"scenes/Hotel1.json", "L0/L1/L2/", "children[0]", "nested more than"},
         [](const fs::path& content) {
             SimTest::WriteText(content / "scenes/Hotel1.json", SimTest::NestedObjects(200));
         }},
        {"ObjectsNotAList", {"scenes/Hotel1.json", "objects", "expected an array"}},
        // The build list.
        {"NoScenesInBuildList", {"build.json", "scenes", "names no scene"}},
        {"BuildListNotAList", {"build.json", "scenes"}},
        {"SceneMissing", {"build.json", "scenes[2]", "scenes/Hotel3.json"}},
        {"ScenePathLeavesContent", {"build.json", "scenes[1]", "inside the content folder"}},
        // Prefabs and paths.
        {"MissingPrefab", {"scenes/Hotel1.json", "Hotel/Desk1", "prefab", "Counter"}},
        {"CyclicPrefab", {"prefabs/Desk.json", "Desk/Inner", "prefab", "Desk"}},
        {"PrefabPathAbsolute", {"scenes/Hotel1.json", "Hotel/Desk1", "prefab", "/etc/hostname"}},
        {"AssetPathLeavesContent",
         {"scenes/Hotel1.json", "Hotel/Rooms/Room2", "RoomView._config", "../../build"}},
        {"LinkLeavesContent",
         {"prefabs/Desk.json", "outside the content folder"},
         [](const fs::path& content) {
             const fs::path outside = content.parent_path() / "Desk.json";
             fs::rename(content / "prefabs/Desk.json", outside);
             fs::create_symlink(outside, content / "prefabs/Desk.json");
         }},
        // Components, fields and references.
        {"UnknownComponent", {"scenes/Hotel1.json", "Hotel", "components[4].type", "UtilityModuleVue"}},
        {"UnknownField", {"scenes/Hotel1.json", "Hotel/Floor", "Shape.Walkabel", "unknown field"}},
        {"UnknownObjectKey", {"scenes/Hotel1.json", "Hotel/Floor", "transfrom"}},
        {"WrongFieldType", {"scenes/Hotel1.json", "Hotel/Floor", "Shape.Walkable", "string \"yes\""}},
        {"WrongRecordFieldType", {"assets/rooms/RoomConfig1.json", "StayDuration", "string \"six\""}},
        {"UnknownEnumValue",
         {"scenes/Hotel1.json", "Hotel/Areas/Lobby/Zone", "ItemView._type", "BuyUpgrade"}},
        {"DanglingReference", {"scenes/Hotel1.json", "Hotel", "LevelView._unitSpawnPoint", "spawnPoint"}},
        {"ReferenceOfTheWrongKind", {"scenes/Hotel1.json", "Hotel", "LevelView._musicSource", "AudioSource"}},
        {"DuplicateObjectId", {"scenes/Hotel1.json", "Hotel/Remove", "id", "spawn"}},
        {"MissingAsset", {"scenes/Hotel1.json", "Hotel/Rooms/Room2", "RoomView._config", "RoomConfig9"}},
        // Numbers.
        {"NanPosition", {"scenes/Hotel1.json:18:", "Hotel/Spawn: transform.position: invalid JSON"}},
        {"NanPositionAsText", {"scenes/Hotel1.json", "Hotel/Spawn", "transform.position[1]"}},
        {"HugePosition", {"scenes/Hotel1.json", "Hotel/Spawn", "transform.position[1]", "out of range"}},
        {"PositionBeyondDouble",
         {"scenes/Hotel1.json", "Hotel/Spawn", "transform.position[1]", "out of range"}},
        {"NanPrice", {"assets/rooms/RoomConfig1.json:", "PricePurchase", "invalid JSON"}},
        {"HugePrice", {"assets/rooms/RoomConfig1.json", "PricePurchase", "does not fit in 32 bits"}},
        {"FractionalPrice", {"assets/rooms/RoomConfig1.json", "PricePurchase", "expected an integer"}},
        {"NegativePrice",
         {"assets/rooms/RoomConfig1.json", "Hotel/Rooms/Room1", "RoomView._config.PricePurchase", "-30"}},
        {"NegativeUpgradePrice",
         {"assets/rooms/RoomConfig1.json", "Hotel/Rooms/Room1", "RoomView._config.Lvls[1].PriceUpdate",
          "-60"}},
        {"NegativeFee",
         {"assets/rooms/RoomConfig1.json", "Hotel/Rooms/Room1", "RoomView._config.Lvls[1].StayFee", "-15"}},
        {"NegativeDuration",
         {"assets/rooms/RoomConfig1.json", "Hotel/Rooms/Room1", "RoomView._config.StayDuration", "-6"}},
        // The game's rules.
        {"EmptyLevelTable", {"scenes/Hotel1.json", "Hotel/Reception", "ReceptionView._config.Lvls"}},
        {"ShortLevelTable", {"scenes/Hotel1.json", "Hotel/Rooms/Room1", "RoomView._config.Lvls", "level 2"}},
        {"DuplicateRoomNumber", {"scenes/Hotel1.json", "Hotel/Rooms/Room2", "RoomView._config.Number"}},
        {"RoomInMissingArea", {"scenes/Hotel1.json", "Hotel/Rooms/Room1", "RoomView._config.Area", "7"}},
        {"NoPlayerForAHotel", {"scenes/Start.json", "Game", "GameView.Player"}},
        {"NoFloor", {"scenes/Hotel1.json", "Hotel", "Walkable", "floor"}},
        {"HotelSceneIndexBeyondBuildList", {"assets/GameConfig.json", "Hotels[1].SceneIndex", "5"}},
        {"ZeroToiletVisits", {"GameConfig", "ToiletVisitsCountMax"}},
    };
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenContentCatalogue, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<BrokenCase>& p) {
                             return std::string(p.param.name);
                         });

// Every folder of the catalogue is a case of the table, so none lies there unplayed.
TEST(BrokenContentCatalogueFolder, HoldsOnlyCasesOfTheTable) {
    std::set<std::string> names;
    for (const BrokenCase& c : Cases()) {
        names.insert(c.name);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(kCatalogue)) {
        if (entry.is_directory()) {
            EXPECT_TRUE(names.contains(entry.path().filename().string())) << entry.path();
        }
    }
}

} // namespace
