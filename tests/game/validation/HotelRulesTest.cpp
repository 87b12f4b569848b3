// The rules a hotel's data keeps, on detached scene trees made from short texts. The records come
// from tests/fixtures/check/rules: every place kind in area 1 with a two-level table where it has
// one, areas 1 and 2, an area sharing area 2's target level, one sharing its number, and a room
// with an empty table.

#include "game/validation/HotelRules.h"
#include "game/RegisterGameComponents.h"
#include "level/LevelView.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneFile.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/TempFolder.h"
#include "ui/hud/GameView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using Game::Validation::SavedLevels;
using testing::ElementsAre;
using testing::IsEmpty;

// The scene name handed to the parser and to the check. The texts are built in memory, so it
// serves as the label that opens each hotel problem, and the expected messages below are put
// together from it.
const std::string kFile = "scenes/Hotel1.json";

// A room with its pay-in zone, its guest point and one cleaning spot.
std::string Room(const std::string& name, const std::string& config, const std::string& extra = "") {
    // `extra` is pasted straight after the closing quote of the name, so it has to begin with a
    // comma, as in `, "active": false`. The ids grow out of the name: Room1 gives Room1Zone,
    // Room1Guest and Room1Bed, which the view's fields refer to. Two places in one scene therefore
    // need different names, or their ids would repeat.
    return R"({ "name": ")" + name + R"(")" + extra + R"(, "components": [ { "type": "RoomView", "fields": {
        "_type": "Room", "_config": ")" +
           config + R"(", "_itemBuyUpdateView": ")" + name + R"(Zone", "_customerPosition": ")" + name +
           R"(Guest", "_items": [")" + name + R"(Bed"] } } ],
        "children": [ { "name": "Zone", "id": ")" +
           name + R"(Zone", "components": [ { "type": "ItemView" } ] },
          { "name": "Guest", "id": ")" +
           name + R"(Guest" },
          { "name": "Bed", "id": ")" +
           name + R"(Bed", "components": [ { "type": "ItemReusableView" } ] } ] })";
}

// A toilet block with its pay-in zone and one cabin with its customer point.
std::string Toilet(const std::string& name, const std::string& config, const std::string& extra = "") {
    // The references form a chain: the view's `_items` lists the cabin's id, and the cabin's
    // `_customerPosition` holds the id of the Seat below it. With both links present the block
    // passes the toilet checks, so a test that uses it sees no message but the one it is after.
    // The entity type is WC although the view is a ToiletView, and saved ids use WC.
    return R"({ "name": ")" + name + R"(")" + extra + R"(, "components": [ { "type": "ToiletView", "fields": {
        "_type": "WC", "_config": ")" +
           config + R"(", "_itemBuyUpdateView": ")" + name + R"(Zone", "_items": [")" + name +
           R"(Cabin"] } } ],
        "children": [ { "name": "Zone", "id": ")" +
           name + R"(Zone", "components": [ { "type": "ItemView" } ] },
          { "name": "Cabin", "id": ")" +
           name + R"(Cabin", "components": [ { "type": "ItemToiletCabineView", "fields": {
              "_customerPosition": ")" +
           name + R"(Seat" } } ], "children": [ { "name": "Seat", "id": ")" + name + R"(Seat" } ] } ] })";
}

// A creation with its pay-in zone.
std::string Creation(const std::string& name, const std::string& config, const std::string& extra = "") {
    // A creation carries just the pay-in zone, the one part that
    // ACreationWithoutItsPayInZoneIsReported shows to be required of it.
    return R"({ "name": ")" + name + R"(")" + extra +
           R"(, "components": [ { "type": "CreationView", "fields": {
        "_type": "Creation", "_config": ")" +
           config + R"(", "_itemBuyUpdateView": ")" + name + R"(Zone" } } ],
        "children": [ { "name": "Zone", "id": ")" +
           name + R"(Zone", "components": [ { "type": "ItemView" } ] } ] })";
}

// A loader with its pay-in zone and its character, which walks on a path-finding agent.
std::string Loader(const std::string& name, const std::string& config, const std::string& extra = "") {
    // The ids Unit and Agent sit on components, not on the object: `_unitView` must find a
    // LoaderUnitView and `_navMeshAgent` a NavMeshAgent, and both hang on the same child. The
    // zone's id sits on its object instead, as with the other places.
    return R"({ "name": ")" + name + R"(")" + extra + R"(, "components": [ { "type": "LoaderView", "fields": {
        "_type": "Loader", "_config": ")" +
           config + R"(", "_itemBuyUpdateView": ")" + name + R"(Zone", "_unitView": ")" + name +
           R"(Unit" } } ],
        "children": [ { "name": "Zone", "id": ")" +
           name + R"(Zone", "components": [ { "type": "ItemView" } ] },
          { "name": "Unit", "components": [ { "type": "LoaderUnitView", "id": ")" +
           name + R"(Unit", "fields": { "_navMeshAgent": ")" + name + R"(Agent" } },
            { "type": "NavMeshAgent", "id": ")" +
           name + R"(Agent" } ] } ] })";
}

// A cleaner with its pay-in zone and its character with its agent, which starts `unitHeight` above the floor.
std::string Cleaner(const std::string& name, const std::string& config, const std::string& extra = "",
                    const std::string& unitHeight = "0") {
    // `unitHeight` is text that goes unchanged into the JSON as the y of the character's local
    // position. The cleaner itself stands at [3, 0, 1], at height 0, so the character's height in
    // the scene equals `unitHeight`: "0.5" puts it half a unit above the floor. It comes last
    // because StaffStartAtHomeOnTheFloor alone sets it.
    return R"({ "name": ")" + name + R"(")" + extra + R"(, "transform": { "position": [3, 0, 1] },
        "components": [ { "type": "CleanerView", "fields": { "_type": "Cleaner", "_config": ")" +
           config + R"(", "_itemBuyUpdateView": ")" + name + R"(Zone", "_unitView": ")" + name +
           R"(Unit" } } ],
        "children": [ { "name": "Zone", "id": ")" +
           name + R"(Zone", "components": [ { "type": "ItemView" } ] },
          { "name": "Unit", "transform": { "position": [0, )" +
           unitHeight + R"(, 0] }, "components": [ { "type": "CleanerUnitView", "id": ")" + name +
           R"(Unit", "fields": { "_navMeshAgent": ")" + name + R"(Agent" } },
            { "type": "NavMeshAgent", "id": ")" +
           name + R"(Agent" } ] } ] })";
}

// A place view named `name` with its entity type and record.
std::string Place(const std::string& name, const std::string& view, const std::string& type,
                  const std::string& config, const std::string& extra = "") {
    // Picks the builder that gives the place the parts its rules ask for, so that tests over
    // several kinds get a complete place. These five builders write their own entity type, so
    // `type` has no effect for them and must agree with what they write.
    if (view == "RoomView") {
        return Room(name, config, extra);
    }
    if (view == "ToiletView") {
        return Toilet(name, config, extra);
    }
    if (view == "CreationView") {
        return Creation(name, config, extra);
    }
    if (view == "LoaderView") {
        return Loader(name, config, extra);
    }
    if (view == "CleanerView") {
        return Cleaner(name, config, extra);
    }
    // Views without a builder get a bare object with a type and a record. That is enough for
    // UtilityView and ElevatorView. For AreaView it yields an area without its zone, which
    // AnAreaWithoutItsPayInZoneIsReported relies on, so a branch for AreaView here would empty
    // that test of its meaning.
    return R"({ "name": ")" + name + R"(")" + extra + R"(, "components": [ { "type": ")" + view +
           R"(", "fields": { "_type": ")" + type + R"(", "_config": ")" + config + R"(" } } ] })";
}
// An area with its pay-in zone.
std::string Area(const std::string& name, const std::string& config, const std::string& extra = "") {
    // The record decides the area's number and target level, not the object's name. An object
    // called Wing can hold area 2, and the tests use that to tell the two apart in messages.
    return R"({ "name": ")" + name + R"(")" + extra + R"(, "components": [ { "type": "AreaView", "fields": {
        "_type": "Area", "_config": ")" +
           config + R"(", "_itemBuyUpdateView": ")" + name + R"(Zone" } } ],
        "children": [ { "name": "Zone", "id": ")" +
           name + R"(Zone", "components": [ { "type": "ItemView" } ] } ] })";
}

// A piece of a component list without its brackets, which Check pastes after the level view. The
// ids `reception` and `guests` belong to objects in kReception, so the two texts have to change
// together.
const std::string kModules = R"({ "type": "EntityModuleView" }, { "type": "ToiletModuleView" },
    { "type": "UtilityModuleView" }, { "type": "ReceptionModuleView", "fields": { "ReceptionView": "reception",
        "Customers": ["guests"] } })";
// The reception with its zone and a line of one place, the level's spawn and remove points and a
// pool of customers.
const std::string kReception = R"({ "name": "Reception", "id": "reception", "components": [
    { "type": "ReceptionView", "fields": { "_type": "Reception", "_config": "Reception",
        "_itemBuyUpdateView": "receptionZone", "_line": "receptionLine" } } ],
    "children": [ { "name": "Zone", "id": "receptionZone", "components": [ { "type": "ItemView" } ] },
      { "name": "Line", "id": "receptionLine", "components": [ { "type": "RouteView" } ],
        "children": [ { "name": "P0" } ] } ] },
  { "name": "Spawn", "id": "spawn" }, { "name": "Remove", "id": "remove" },
  { "name": "Guests", "components": [ { "type": "ComponentPoolFactory", "id": "guests",
      "fields": { "_template": "guest" } } ] },
  { "name": "Guest", "id": "guest", "active": false, "components": [ { "type": "UnitView" } ] })";
// Three entries because a hotel with two areas can reach level 3 and needs one track per level. A
// test with more areas has to pass a longer list, or a music problem joins the one it looks for.
const std::string kThreeTracks = R"([ "Lvl1", "Lvl2", "Lvl3" ])";

// Gives each test an engine on the rule records, an empty store of its own and a scene tree that
// outlives the check. Tests describe places as JSON text, let Check wrap them in a hotel, and
// compare the returned problems word for word and in order.
class HotelRulesTest : public testing::Test {
protected:
    // The engine is given the temporary folder's path, so `folder` must already exist at that
    // point. Members are made in the order of their declaration, which is why it stands first
    // among them.
    HotelRulesTest()
        : engine({.contentDir = HOTEL_SOURCE_DIR "/tests/fixtures/check/rules", .dataDir = folder.Path()}) {
        // The component types have to be known before a scene text naming them is parsed, so this
        // comes ahead of any call to Check.
        Game::RegisterGameComponents();
        // The store is opened in this test's own temporary folder. Levels saved by one test thus
        // never reach the next, and a check against the store finds nothing until Save is called.
        Platform::KeyValueStore::Install(Platform::KeyValueStore::Open(Platform::DataFolder(folder.Path())));
    }
    // The body of a destructor runs before the members are destroyed, so the store is taken down
    // while its folder is still there.
    ~HotelRulesTest() override { Platform::KeyValueStore::Uninstall(); }

    // The problems of hotel 1 whose level view carries `modules` and has `places` below it. The
    // reception is always there, so that the reception module's reference finds it.
    std::vector<std::string> Check(const std::string& places, SavedLevels levels = SavedLevels::Fresh,
                                   const std::string& modules = kModules,
                                   const std::string& tracks = kThreeTracks) {
        // The level view comes first and the modules follow on the same object, so `modules` may
        // not be empty: a comma already stands before it. Empty `places` drop their comma, as the
        // children then end with kReception. References such as `spawn` name objects that come
        // later in the text.
        const std::string text = R"({ "objects": [ { "name": "Hotel", "components": [
            { "type": "AudioSource", "id": "music" },
            { "type": "LevelView", "fields": { "_musicSource": "music", "_unitSpawnPoint": "spawn",
                "_unitRemovePoint": "remove", "_audioClip": )" +
                                 tracks + " } }, " + modules + R"( ], "children": [ )" + kReception +
                                 (places.empty() ? "" : ", " + places) + " ] } ] }";
        // The tree is kept in the fixture because the level view found in it belongs to it. Some
        // tests go on to read `roots` after the call. A second call replaces the tree, so pointers
        // into the earlier one must not be kept.
        roots = Platform::SceneFile::Parse(text, kFile);
        // The hotel's number is fixed at 1, which is where the `Hotel1` in saved ids and the 1 in
        // the key HotelLvl1 come from. The first root is the Hotel object, and the text above
        // always gives it a LevelView.
        return Game::Validation::CheckHotel(kFile, 1, *roots.front()->GetComponent<Game::Level::LevelView>(),
                                            levels);
    }

    // Writes to the store that the constructor installed. The value counts just for a Check with
    // SavedLevels::Store; a fresh check passes it by.
    static void Save(const std::string& key, int value) {
        Platform::KeyValueStore::Current().SetInt(key, value);
    }

    // Declared before the engine, which gets its path, and so destroyed after it.
    StorageTest::TempFolder folder;
    // Its content folder supplies the records that the texts name in `_config`, such as Room1 or
    // Area3AtLevel2. A new record name in a test needs its record there.
    Platform::Engine engine;
    // The tree parsed last. Declared after the engine, it is destroyed before it.
    std::vector<std::unique_ptr<Platform::GameObject>> roots;
};

// One of each place, all in area 1 of two areas, with three tracks for the three levels.
const std::string kGoodHotel = Area("Area1", "Area1") + ", " + Area("Area2", "Area2") + ", " +
                               Room("Room1", "Room1") + ", " + Place("WC1", "ToiletView", "WC", "Toilet1") +
                               ", " + Place("Cleaner1", "CleanerView", "Cleaner", "Cleaner1") + ", " +
                               Place("Loader1", "LoaderView", "Loader", "Loader1") + ", " +
                               Place("Fountain", "CreationView", "Creation", "Creation1") + ", " +
                               Place("Supply", "UtilityView", "Utility", "Utility") + ", " +
                               Place("Lift", "ElevatorView", "Elevator", "Elevator");

// Runs one good hotel through three states: a new game, a store with nothing in it, and a store
// holding the highest levels allowed. The last one guards the upper edge: a check that refused a
// level one too early would fail here.
TEST_F(HotelRulesTest, AHotelThatKeepsTheRulesHasNoProblemNewOrAtItsLastLevels) {
    EXPECT_THAT(Check(kGoodHotel), IsEmpty());
    EXPECT_THAT(Check(kGoodHotel, SavedLevels::Store), IsEmpty()) << "nothing saved yet";
    // These are the kinds with a level table. Each table has two levels, 0 and 1, so 1 is the last
    // that fits. The reception's id ends in 0, the others in 1.
    for (const char* id : {"Hotel1Room1", "Hotel1Cleaner1", "Hotel1Loader1", "Hotel1Reception0"}) {
        Save(std::string("Lvl") + id, 1);
    }
    // Two areas give hotel levels 1 to 3, one more than there are areas, and the three default
    // tracks cover them.
    Save("HotelLvl1", 3);
    EXPECT_THAT(Check(kGoodHotel, SavedLevels::Store), IsEmpty());
}

// Both rules report the later area in scene order and name the earlier one. Each of the first two
// hotels breaks one rule: Area3AtLevel2 has its own number but Area2's level, Area2AtLevel1 its
// own level but Area2's number.
TEST_F(HotelRulesTest, TwoAreasMayShareNeitherATargetLevelNorANumber) {
    // No area here opens level 1 either, yet a single message is expected: a hotel with a shared
    // target level is not also told about the gap that the sharing leaves.
    EXPECT_THAT(Check(Area("Area2", "Area2") + ", " + Area("Area3", "Area3AtLevel2")),
                ElementsAre(kFile +
                            ": Hotel/Area3: AreaView._config.TargetLvl: target level 2 of Area3AtLevel2 "
                            "is also the target level of Hotel/Area2 (Area2); each area needs a level "
                            "of its own"));
    // With target levels 2 and 1 the levels are in order, so the shared number is the one thing
    // wrong. It matters because the number is part of the id under which an area is saved.
    EXPECT_THAT(Check(Area("Area2", "Area2") + ", " + Area("Wing", "Area2AtLevel1")),
                ElementsAre(kFile +
                            ": Hotel/Wing: AreaView._config.Number: area number 2 of Area2AtLevel1 is "
                            "also the number of Hotel/Area2 (Area2); both would be saved as Hotel1Area2"));
    // The same record twice shares the level and the number at once, and each is reported by
    // itself, which makes two problems.
    EXPECT_EQ(Check(Area("Area2", "Area2") + ", " + Area("Again", "Area2")).size(), 2u);
}

// One place kind for the tests that hold for several. `type` does three jobs: it is the entity
// type in the scene, the middle of the saved id (WC gives Hotel1WC1) and the name of the test
// case, so it has to be unique in the list and made of letters and digits.
struct Kind {
    const char* view;
    const char* type;
    const char* config;
    const char* kind; // as messages name it; null for the kinds of which only the first is built
};

// HotelRulesTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring a second Test base. The other parameterised
// fixtures below are built the same way.
class PlaceKindTest : public HotelRulesTest, public testing::WithParamInterface<Kind> {};

// The hotel's one area has number 2 but target level 1. One area lets the hotel reach level 2, and
// level 1 is opened, so the level rules are content. What remains is the place, whose record puts
// it in area 1.
TEST_P(PlaceKindTest, APlaceInAnAreaTheHotelLacksIsReported) {
    const Kind& k = GetParam();
    EXPECT_THAT(Check(Area("Area2", "Area2AtLevel1") + ", " + Place("Place", k.view, k.type, k.config)),
                ElementsAre(kFile + ": Hotel/Place: " + k.view + "._config.Area: area 1 of " + k.config +
                            " does not exist in this hotel (its area is 2)"));
}

// Two objects, A and B, use one record and so claim the same number. The names differ to keep the
// ids inside them apart. The problem lands on B, the later one, and refers back to A.
TEST_P(PlaceKindTest, TwoPlacesOfOneKindMayNotShareANumber) {
    const Kind& k = GetParam();
    const std::vector<std::string> problems =
        Check(Area("Area1", "Area1") + ", " + Place("A", k.view, k.type, k.config) + ", " +
              Place("B", k.view, k.type, k.config));
    // For the kinds with a null `kind` a second place is no clash, since it is never built. The
    // test then has to expect silence, and it must leave before a null pointer is joined to the
    // message.
    if (k.kind == nullptr) {
        EXPECT_THAT(problems, IsEmpty()) << "only the first is built";
        return;
    }
    EXPECT_THAT(problems, ElementsAre(kFile + ": Hotel/B: " + k.view + "._config.Number: " + k.kind +
                                      " number 1 of " + k.config + " is also the number of Hotel/A (" +
                                      k.config + "); both would be saved as Hotel1" + k.type + "1"));
}

// Utility and Elevator carry a null `kind` and take the early way out of the number test, but they
// still go through the area test like the others.
INSTANTIATE_TEST_SUITE_P(Kinds, PlaceKindTest,
                         testing::Values(Kind{"RoomView", "Room", "Room1", "room"},
                                         Kind{"ToiletView", "WC", "Toilet1", "toilet block"},
                                         Kind{"CleanerView", "Cleaner", "Cleaner1", "cleaner"},
                                         Kind{"LoaderView", "Loader", "Loader1", "loader"},
                                         Kind{"CreationView", "Creation", "Creation1", "creation"},
                                         Kind{"UtilityView", "Utility", "Utility", nullptr},
                                         Kind{"ElevatorView", "Elevator", "Elevator", nullptr}),
                         [](const testing::TestParamInfo<Kind>& p) { return std::string(p.param.type); });

// Written by hand because Room always fills in `_config`. This room also lacks its zone, its guest
// point and its cleaning spot, yet a single message comes back: without a record the check leaves
// the place at once.
TEST_F(HotelRulesTest, APlaceWithoutItsRecordIsReportedAndNotCheckedFurther) {
    EXPECT_THAT(
        Check(
            Area("Area1", "Area1") +
            R"(, { "name": "Room9", "components": [ { "type": "RoomView", "fields": { "_type": "Room" } } ] })"),
        ElementsAre(kFile + ": Hotel/Room9: RoomView._config: no configuration; the room cannot be built"));
}

TEST_F(HotelRulesTest, OnlyThePlacesTheModulesFindCount) {
    // An inactive copy of area 1, and toilet blocks without the toilet module, are never built.
    const std::string places = Area("Area1", "Area1") + ", " + Area("Old", "Area1", R"(, "active": false)") +
                               ", " + Place("WC1", "ToiletView", "WC", "Toilet1") + ", " +
                               Place("WC2", "ToiletView", "WC", "Toilet1");
    // The entity module stays in the list so that areas are counted at all; without it the
    // inactive copy would prove nothing. If that copy counted, it would share both level and
    // number with Area1, and WC1 and WC2 would clash over number 1.
    EXPECT_THAT(
        Check(
            places, SavedLevels::Fresh,
            R"({ "type": "EntityModuleView" }, { "type": "ReceptionModuleView", "fields": { "ReceptionView": "reception", "Customers": ["guests"] } })"),
        IsEmpty());
}

// One kind with a level table. `id` is the saved name of the place, and its store key is "Lvl"
// followed by it: Hotel1Room1 is kept under LvlHotel1Room1.
struct TableCase {
    const char* view;
    const char* type;
    const char* config;
    const char* id;
};

class LevelTableTest : public HotelRulesTest, public testing::WithParamInterface<TableCase> {};

// Saves a level the table lacks and expects one message that gives the table's range, the saved id
// and the store key. The same hotel is then checked as a new game.
TEST_P(LevelTableTest, TheTableHoldsTheSavedLevel) {
    const TableCase& c = GetParam();
    std::string places = Area("Area1", "Area1");
    // Check puts a reception into each hotel by itself. Adding one here would leave the module's
    // reference on the built-in one, so for this kind the places stay at the area and the path
    // points to Hotel/Reception.
    if (std::string(c.type) != "Reception") {
        places += ", " + Place("Place", c.view, c.type, c.config);
    }
    const std::string path = std::string(c.type) == "Reception" ? "Hotel/Reception" : "Hotel/Place";
    // The nearest values outside 0 to 1 on either side: 2 is one past the last level, -1 one
    // before the first. The second save overwrites the first under the same key.
    for (const int lvl : {2, -1}) {
        Save(std::string("Lvl") + c.id, lvl);
        EXPECT_THAT(Check(places, SavedLevels::Store),
                    ElementsAre(kFile + ": " + path + ": " + c.view + "._config.Lvls: " + c.config +
                                " has 2 levels (0 to 1), but " + c.id + " is saved at level " +
                                std::to_string(lvl) + " (store key Lvl" + c.id + ")"));
        // The bad level is still in the store at this point. An empty result therefore shows that
        // a fresh check does not read it, not merely that nothing was saved.
        EXPECT_THAT(Check(places, SavedLevels::Fresh), IsEmpty()) << "a new game starts at level 0";
    }
}

// The ids are spelled out and not assembled from the type, because the reception's number is 0
// while the other places have number 1.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LevelTableTest,
    testing::Values(TableCase{"RoomView", "Room", "Room1", "Hotel1Room1"},
                    TableCase{"CleanerView", "Cleaner", "Cleaner1", "Hotel1Cleaner1"},
                    TableCase{"LoaderView", "Loader", "Loader1", "Hotel1Loader1"},
                    TableCase{"ReceptionView", "Reception", "Reception", "Hotel1Reception0"}),
    [](const testing::TestParamInfo<TableCase>& p) { return std::string(p.param.type); });

// No level is saved and the check is a fresh one, so the place is judged at level 0. A table of
// size 0 has no entry for even that, which makes this a fault of the data for new games too.
TEST_F(HotelRulesTest, AnEmptyTableFailsANewPlace) {
    EXPECT_THAT(
        Check(Area("Area1", "Area1") + ", " + Place("Room2", "RoomView", "Room", "RoomWithoutLevels")),
        ElementsAre(kFile + ": Hotel/Room2: RoomView._config.Lvls: RoomWithoutLevels has no level, but a "
                            "new room starts at level 0"));
}

// One hotel level against its areas and its music. `saved` picks the mode as well as the value, so
// level 0 cannot be tried as a saved level with this table.
struct HotelLevelCase {
    const char* name;
    int areas;          // areas 1 and up; -1: no entity module, so no progress table
    const char* tracks; // the level view's music
    int saved;          // the saved hotel level; 0: nothing saved and a fresh check
    // The messages without the leading file and object path, which the test adds. They are
    // compared as a whole list, so their number and order count.
    std::vector<std::string> expected;
};

class HotelLevelTest : public HotelRulesTest, public testing::WithParamInterface<HotelLevelCase> {};

// Two limits meet here: the areas bound the levels the hotel can have, and the track list must be
// long enough for the level played. The table changes one at a time so that a case yields at most
// one message.
TEST_P(HotelLevelTest, TheMusicAndTheAreasHoldTheHotelsLevel) {
    const HotelLevelCase& c = GetParam();
    std::string places;
    // For -1 the loop does not run and `places` stays empty, which Check accepts. Otherwise it
    // writes areas 1 to n, each with the record of the same number.
    for (int n = 1; n <= c.areas; ++n) {
        places += (n > 1 ? ", " : "") + Area("Area" + std::to_string(n), "Area" + std::to_string(n));
    }
    if (c.saved != 0) {
        Save("HotelLvl1", c.saved);
    }
    // Without the entity module there is no progress table, so the music is measured against the
    // saved level or, in a new game, against level 1, and not against what the areas could reach.
    const std::string modules =
        c.areas < 0
            ? R"({ "type": "ReceptionModuleView", "fields": { "ReceptionView": "reception", "Customers": ["guests"] } })"
            : kModules;
    std::vector<std::string> expected;
    for (const std::string& e : c.expected) {
        expected.push_back(kFile + ": Hotel: " + e);
    }
    EXPECT_EQ(Check(places, c.saved != 0 ? SavedLevels::Store : SavedLevels::Fresh, modules, c.tracks),
              expected);
}

// ALevelTheAreasCannotGive passes five tracks so that level 4 has music and just the area limit of
// 3 is broken. NoTrackForTheLastLevel does the reverse: a new hotel with two areas can reach level
// 3, but there are two tracks. A level below 1 gets a message of its own and none about the areas,
// as SavedBelowTheFirstLevel shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, HotelLevelTest,
    testing::Values(
        HotelLevelCase{"TwoAreasThreeTracks", 2, R"(["a", "b", "c"])", 0, {}},
        HotelLevelCase{"SavedAtTheLastLevel", 2, R"(["a", "b", "c"])", 3, {}},
        HotelLevelCase{"ALevelTheAreasCannotGive",
                       2,
                       R"(["a", "b", "c", "d", "e"])",
                       4,
                       {"LevelView._progressMaxMap: hotel 1 is saved at level 4 (store key HotelLvl1), but "
                        "its 2 areas give levels 1 "
                        "to 3 only"}},
        HotelLevelCase{
            "NoTrackForTheLastLevel",
            2,
            R"(["a", "b"])",
            0,
            {"LevelView._audioClip: 2 tracks, but the hotel's 2 areas let it reach level 3; one track "
             "per level"}},
        HotelLevelCase{"NoTrackForTheSavedLevel",
                       -1,
                       R"(["a"])",
                       3,
                       {"LevelView._audioClip: 1 track, but hotel 1 is saved at level 3 (store key "
                        "HotelLvl1), which plays track 3"}},
        HotelLevelCase{
            "NoTrackAtAll",
            -1,
            "[]",
            0,
            {"LevelView._audioClip: 0 tracks, but a new hotel starts at level 1, which plays track 1"}},
        HotelLevelCase{"SavedBelowTheFirstLevel",
                       1,
                       R"(["a", "b"])",
                       -2,
                       {"LevelView._audioClip: hotel 1 is saved at level -2 (store key HotelLvl1); hotel "
                        "levels start at 1"}}),
    [](const testing::TestParamInfo<HotelLevelCase>& p) { return std::string(p.param.name); });

// One list of player templates and the hotels it must serve. `first` and `last` are hotel numbers
// counted from 1, both included, while the list is counted from 0: hotel 2 plays element 1.
struct TemplateCase {
    const char* name;
    const char* templates;
    int first;
    int last;
    std::vector<std::string> expected;
};

class PlayerTemplateTest : public HotelRulesTest, public testing::WithParamInterface<TemplateCase> {};

// The templates belong to the GameView of the start scene, so this test parses its own text
// instead of calling Check. The tree goes into `roots` as well, which keeps the view alive during
// the check.
TEST_P(PlayerTemplateTest, EachHotelHasAPlayerTemplate) {
    const TemplateCase& c = GetParam();
    roots = Platform::SceneFile::Parse(R"({ "objects": [ { "name": "Game", "components": [
        { "type": "GameView", "fields": { "Player": )" +
                                           std::string(c.templates) + " } } ] } ] }",
                                       "scenes/Start.json");
    std::vector<std::string> expected;
    for (const std::string& e : c.expected) {
        expected.push_back("scenes/Start.json: Game: " + e);
    }
    EXPECT_EQ(Game::Validation::CheckPlayerTemplates(
                  "scenes/Start.json", *roots.front()->GetComponent<Game::UI::GameView>(), c.first, c.last),
              expected);
}

// TooFew has one template for hotels 1 to 3, so hotels 2 and 3 go without and are named as one
// range. OnlyTheHotelEnteredCounts and AnEmptyElement use the same list: its empty first element
// does no harm while hotel 2 alone is asked for, and is a problem once hotel 1 is in the range.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerTemplateTest,
    testing::Values(
        TemplateCase{"OnePerHotel", R"([ { "prefab": "Player" }, { "prefab": "Player" } ])", 1, 2, {}},
        TemplateCase{"TooFew",
                     R"([ { "prefab": "Player" } ])",
                     1,
                     3,
                     {"GameView.Player: 1 template, none for hotels 2 to 3 (hotel h plays element h - 1)"}},
        TemplateCase{"OnlyTheHotelEnteredCounts", R"([ null, { "prefab": "Player" } ])", 2, 2, {}},
        TemplateCase{"AnEmptyElement",
                     R"([ null, { "prefab": "Player" } ])",
                     1,
                     2,
                     {"GameView.Player[0]: no template for hotel 1"}},
        TemplateCase{"ATemplateThatIsNoPlayer",
                     R"([ { "prefab": "Player" }, { "prefab": "Statue" } ])",
                     2,
                     2,
                     {"GameView.Player[1]: the template Statue of hotel 2 has no PlayerView"}},
        TemplateCase{"NoneAtAll",
                     "[]",
                     1,
                     1,
                     {"GameView.Player: 0 templates, none for hotel 1 (hotel h plays "
                      "element h - 1)"}}),
    [](const testing::TestParamInfo<TemplateCase>& p) { return std::string(p.param.name); });

} // namespace

namespace {

// An area whose separating walls name these areas, in order.
std::string WalledArea(const std::string& name, const std::string& config, const std::vector<int>& toward) {
    // The walls are named by their position, Wall0, Wall1 and so on. These names show up in the
    // paths of the expected messages, so the order of `toward` decides which wall a message is
    // about. An empty list gives a holder with no children.
    std::string walls;
    for (std::size_t i = 0; i < toward.size(); ++i) {
        walls += std::string(i > 0 ? ", " : "") + R"({ "name": "Wall)" + std::to_string(i) +
                 R"(", "components": [ { "type": "HotelWallView", "fields": { "_hideOnArea": )" +
                 std::to_string(toward[i]) + " } } ] }";
    }
    // `_hidingWallsHolder` refers to the Walls object by id, and the separating walls are the
    // children of that object. The area also has its pay-in zone, so it raises no problem of its
    // own.
    return R"({ "name": ")" + name + R"(", "components": [ { "type": "AreaView", "fields": { "_type": "Area",
        "_config": ")" +
           config + R"(", "_hidingWallsHolder": ")" + name + R"(Walls", "_itemBuyUpdateView": ")" + name +
           R"(Zone" } } ],
        "children": [ { "name": "Zone", "id": ")" +
           name + R"(Zone", "components": [ { "type": "ItemView" } ] },
          { "name": "Walls", "id": ")" +
           name + R"(Walls", "children": [ )" + walls + " ] } ] }";
}

// One set of walls for area 2. `expected` holds messages that begin at the wall's name; the test
// puts the file and the path down to Walls before them.
struct WallCase {
    const char* name;
    std::vector<int> toward; // area 2's walls
    std::vector<std::string> expected;
};

class SeparatingWallTest : public HotelRulesTest, public testing::WithParamInterface<WallCase> {};

// Area 1 always has a single correct wall toward area 2. What is reported can thus come from area
// 2 alone, whose walls are the ones that vary.
TEST_P(SeparatingWallTest, AWallNamesAnotherAreaOfTheHotelOncePerArea) {
    const WallCase& c = GetParam();
    std::vector<std::string> expected;
    for (const std::string& e : c.expected) {
        expected.push_back(kFile + ": Hotel/Area2/Walls/" + e);
    }
    EXPECT_EQ(Check(WalledArea("Area1", "Area1", {2}) + ", " + WalledArea("Area2", "Area2", c.toward)),
              expected);
}

// A wall's place in the list matters in two cases. With {1, 5} the first wall is right and Wall1
// is reported, along with the area numbers that would be allowed. With {1, 1} the first wall
// counts as the area's wall toward 1, and the second is the surplus one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeparatingWallTest,
    testing::Values(
        WallCase{"TowardTheNeighbour", {1}, {}},
        WallCase{
            "TowardAMissingArea",
            {1, 5},
            {"Wall1: HotelWallView._hideOnArea: area 5 does not exist in this hotel (its areas are 1, 2)"}},
        WallCase{"TowardItsOwnArea",
                 {2},
                 {"Wall0: HotelWallView._hideOnArea: names area 2, the wall's own area; a wall separates two "
                  "areas"}},
        WallCase{"TwiceTowardOneNeighbour",
                 {1, 1},
                 {"Wall1: HotelWallView._hideOnArea: a second wall toward area 1 (the first is "
                  "Hotel/Area2/Walls/Wall0); an area has one wall per neighbour"}}),
    [](const testing::TestParamInfo<WallCase>& p) { return std::string(p.param.name); });

// WalledArea cannot switch a wall off, so this area is written out. The wall names area 9, which
// the hotel lacks; if an inactive wall were looked at, this would be reported in the same way as
// area 5 in the cases above.
TEST_F(HotelRulesTest, AnInactiveWallIsNotCounted) {
    const std::string area2 =
        R"({ "name": "Area2", "components": [ { "type": "AreaView", "fields": { "_type": "Area",
        "_config": "Area2", "_hidingWallsHolder": "walls2", "_itemBuyUpdateView": "zone2" } } ], "children": [
        { "name": "Zone", "id": "zone2", "components": [ { "type": "ItemView" } ] }, { "name": "Walls", "id": "walls2",
        "children": [ { "name": "Old", "active": false, "components": [ { "type": "HotelWallView",
        "fields": { "_hideOnArea": 9 } } ] } ] } ] })";
    EXPECT_THAT(Check(Area("Area1", "Area1") + ", " + area2), IsEmpty());
}

// With n areas the hotel can reach level n + 1, so the levels 1 to n each need an area that opens
// them. Four areas must cover 1 to 4. Area4AtLevel5 moves one of them to level 5 and leaves 4
// open, a gap at which the hotel could not go on.
TEST_F(HotelRulesTest, EveryLevelBelowTheLastOpensAnArea) {
    // Holds areas 1 to 3 and a closing comma. Each check below adds its own fourth area, so the
    // text cannot be used as it stands.
    const std::string fourAreas =
        Area("Area1", "Area1") + ", " + Area("Area2", "Area2") + ", " + Area("Area3", "Area3") + ", ";
    // Four areas reach level 5, and the default three tracks would add a music problem to the
    // result.
    const std::string fiveTracks = R"(["a", "b", "c", "d", "e"])";
    EXPECT_THAT(Check(fourAreas + Area("Area4", "Area4"), SavedLevels::Fresh, kModules, fiveTracks),
                IsEmpty());
    EXPECT_THAT(Check(fourAreas + Area("Area4", "Area4AtLevel5"), SavedLevels::Fresh, kModules, fiveTracks),
                ElementsAre(kFile +
                            ": Hotel: LevelView._progressMaxMap: no area has TargetLvl 4, but the hotel's "
                            "4 areas let it reach level 5; every level below the last opens an area"));
    // Without an entity module no area is built, so no level is asked for.
    EXPECT_THAT(
        Check(
            Area("Area2", "Area2"), SavedLevels::Fresh,
            R"({ "type": "ReceptionModuleView", "fields": { "ReceptionView": "reception", "Customers": ["guests"] } })"),
        IsEmpty());
}

// Covers two separate checks, one for the module views beside the level view and one for those
// beside the game view. A missing view is not a fault to CheckHotel, which other tests call with
// fewer modules; these checks ask for the full set.
TEST_F(HotelRulesTest, AShippedHotelAndStartSceneCarryEveryModuleView) {
    // Called for the tree it leaves in `roots`. Its list of problems is not looked at, because the
    // subject is the check that follows on the same level view.
    Check("");
    EXPECT_THAT(Game::Validation::CheckLevelModuleViews(
                    kFile, *roots.front()->GetComponent<Game::Level::LevelView>()),
                IsEmpty());
    // One module is left, so the other three are reported, in the order reception, entity,
    // utility. The second Check has replaced the tree, and the level view has to be fetched again.
    Check("", SavedLevels::Fresh, R"({ "type": "ToiletModuleView" })");
    EXPECT_THAT(
        Game::Validation::CheckLevelModuleViews(kFile,
                                                *roots.front()->GetComponent<Game::Level::LevelView>()),
        ElementsAre(
            kFile + ": Hotel: ReceptionModuleView: missing; without it the reception module is not made",
            kFile + ": Hotel: EntityModuleView: missing; without it the entity module is not made",
            kFile + ": Hotel: UtilityModuleView: missing; without it the utility module is not made"));

    // Builds a start scene with the given views next to the game view. `views` is pasted behind
    // the GameView component and so has to begin with a comma.
    const auto start = [this](const std::string& views) {
        roots = Platform::SceneFile::Parse(
            R"({ "objects": [ { "name": "Game", "components": [ { "type": "GameView" } )" + views +
                " ] } ] }",
            "scenes/Start.json");
        return Game::Validation::CheckGameModuleViews("scenes/Start.json",
                                                      *roots.front()->GetComponent<Game::UI::GameView>());
    };
    EXPECT_THAT(start(R"(, { "type": "CashModuleView" }, { "type": "UISpritesModuleView" },
                         { "type": "UINotificationModuleView" })"),
                IsEmpty());
    // With just the sprites view present, the cash and the notification modules are reported, in
    // that order.
    EXPECT_THAT(
        start(R"(, { "type": "UISpritesModuleView" })"),
        ElementsAre(
            "scenes/Start.json: Game: CashModuleView: missing; without it the cash module is not made",
            "scenes/Start.json: Game: UINotificationModuleView: missing; without it the "
            "notification module is not made"));
}

// The screen is found through the list in `GameView.Huds`, and then its three references are
// checked in the order template, container, level text.
TEST_F(HotelRulesTest, TheRoomUpgradeScreenIsListedWithItsSlotTemplateContainerAndLevelText) {
    // `huds` is the JSON array of listed screens and `screen` the component put on the RoomUpgrade
    // object. The children are the same each time and offer two slots: `good` has a RoomSlotView
    // and `slot` just an Image, so a case chooses between them by id.
    const auto check = [this](const std::string& huds, const std::string& screen) {
        roots = Platform::SceneFile::Parse(
            R"({ "objects": [ { "name": "Game", "components": [ { "type": "GameView", "fields": { "Huds": )" +
                huds + R"( } } ], "children": [ { "name": "RoomUpgrade", "id": "screen", "components": [ )" +
                screen +
                R"( ], "children": [ { "name": "Slot", "id": "slot", "components": [ { "type": "Image" } ] },
                  { "name": "GoodSlot", "id": "good", "components": [ { "type": "RoomSlotView" } ] },
                  { "name": "Level", "components": [ { "type": "Text", "id": "lvl" } ] } ] } ] } ] })",
            "scenes/Start.json");
        return Game::Validation::CheckRoomUpgradeScreen("scenes/Start.json",
                                                        *roots.front()->GetComponent<Game::UI::GameView>());
    };
    EXPECT_THAT(check(R"(["screen"])", R"({ "type": "RoomUpgradeHudView", "fields": { "_slotTemplate": "good",
                       "_container": "screen", "_lvlText": "lvl" } })"),
                IsEmpty());
    // The template is set here but is of the wrong sort. The message sits on the screen that
    // refers to it and gives the slot's own path in its text.
    EXPECT_THAT(check(R"(["screen"])", R"({ "type": "RoomUpgradeHudView", "fields": { "_slotTemplate": "slot",
                       "_container": "screen", "_lvlText": "lvl" } })"),
                ElementsAre("scenes/Start.json: Game/RoomUpgrade: RoomUpgradeHudView._slotTemplate: the slot "
                            "template Game/RoomUpgrade/Slot has no RoomSlotView"));
    // An explicit null and a field left out come to the same: `_slotTemplate` is null, the other
    // two are absent, and each is reported as missing.
    EXPECT_THAT(
        check(R"(["screen"])", R"({ "type": "RoomUpgradeHudView", "fields": { "_slotTemplate": null } })"),
        ElementsAre("scenes/Start.json: Game/RoomUpgrade: RoomUpgradeHudView._slotTemplate: no slot "
                    "template; no interior can be chosen",
                    "scenes/Start.json: Game/RoomUpgrade: RoomUpgradeHudView._container: no container; "
                    "the slots have nowhere to go",
                    "scenes/Start.json: Game/RoomUpgrade: RoomUpgradeHudView._lvlText: no level text"));
    // The screen is still in the tree as a child of Game, but the list is empty. Being in the
    // scene is not enough; the check goes by the list. The screen's own missing references are
    // then not reported.
    EXPECT_THAT(check("[]", R"({ "type": "RoomUpgradeHudView" })"),
                ElementsAre("scenes/Start.json: Game: GameView.Huds: no RoomUpgradeHudView is listed; "
                            "RoomUpgradeHudMediator has no view to open"));
}

// Place has no builder for AreaView and makes a bare object. The area still counts for the hotel's
// levels: areas 1 and 2 open levels 1 and 2, so the zone is the single complaint.
TEST_F(HotelRulesTest, AnAreaWithoutItsPayInZoneIsReported) {
    EXPECT_THAT(Check(Area("Area1", "Area1") + ", " + Place("Area2", "AreaView", "Area", "Area2")),
                ElementsAre(kFile + ": Hotel/Area2: AreaView._itemBuyUpdateView: no pay-in zone; the area "
                                    "cannot be bought"));
}

// Written out because Place would hand a CreationView to the builder that adds the zone.
TEST_F(HotelRulesTest, ACreationWithoutItsPayInZoneIsReported) {
    EXPECT_THAT(
        Check(Area("Area1", "Area1") + R"(, { "name": "Fountain", "components": [ { "type": "CreationView",
                          "fields": { "_type": "Creation", "_config": "Creation1" } } ] })"),
        ElementsAre(kFile + ": Hotel/Fountain: CreationView._itemBuyUpdateView: no pay-in zone; the "
                            "creation cannot be bought"));
}

// The room has its record, so the check goes on, unlike for a room without one, and lists what is
// missing in one run. The order zone, guest point, cleaning spot is part of what is expected.
TEST_F(HotelRulesTest, ARoomNeedsItsZoneItsGuestPointAndACleaningSpot) {
    EXPECT_THAT(Check(Area("Area1", "Area1") + ", " +
                      R"({ "name": "Room1", "components": [ { "type": "RoomView", "fields": { "_type": "Room",
                             "_config": "Room1" } } ] })"),
                ElementsAre(kFile + ": Hotel/Room1: RoomView._itemBuyUpdateView: no pay-in zone; the room "
                                    "cannot be bought",
                            kFile + ": Hotel/Room1: RoomView._customerPosition: no guest point; a guest has "
                                    "nowhere to sleep",
                            kFile + ": Hotel/Room1: RoomView._items: no cleaning spot; the room would never "
                                    "need cleaning"));
}

// The first cabin is complete and the second has no customer point, which shows that the cabins
// are judged one by one. The problem is placed on the cabin object itself, Hotel/WC1/Other, while
// the missing zone is placed on the block.
TEST_F(HotelRulesTest, AToiletBlockNeedsItsZoneAndACustomerPointInEachCabin) {
    EXPECT_THAT(Check(Area("Area1", "Area1") + ", " + R"({ "name": "WC1", "components": [
                          { "type": "ToiletView", "fields": { "_type": "WC", "_config": "Toilet1",
                              "_items": ["wc1Cabin", "wc1Other"] } } ],
                        "children": [
                          { "name": "Cabin", "id": "wc1Cabin", "components": [ { "type": "ItemToiletCabineView",
                              "fields": { "_customerPosition": "wc1Seat" } } ],
                            "children": [ { "name": "Seat", "id": "wc1Seat" } ] },
                          { "name": "Other", "id": "wc1Other",
                            "components": [ { "type": "ItemToiletCabineView" } ] } ] })"),
                ElementsAre(kFile + ": Hotel/WC1: ToiletView._itemBuyUpdateView: no pay-in zone; the toilet "
                                    "block cannot be bought",
                            kFile + ": Hotel/WC1/Other: ItemToiletCabineView._customerPosition: no customer "
                                    "point; a customer has nowhere to stand in the cabin"));
}

// The two halves go one step further each. Without a character nothing is said about its agent,
// since there is nothing to ask. With zone and character in place, the missing agent is reported,
// and on the Unit object rather than on the loader.
TEST_F(HotelRulesTest, ALoaderNeedsItsZoneAndACharacterThatCanWalk) {
    EXPECT_THAT(
        Check(Area("Area1", "Area1") + ", " + R"({ "name": "Loader1", "components": [
                          { "type": "LoaderView", "fields": { "_type": "Loader", "_config": "Loader1" } } ] })"),
        ElementsAre(kFile + ": Hotel/Loader1: LoaderView._itemBuyUpdateView: no pay-in zone; the loader "
                            "cannot be bought",
                    kFile + ": Hotel/Loader1: LoaderView._unitView: no character; the loader cannot walk"));
    EXPECT_THAT(Check(Area("Area1", "Area1") + ", " + R"({ "name": "Loader1", "components": [
                          { "type": "LoaderView", "fields": { "_type": "Loader", "_config": "Loader1",
                              "_itemBuyUpdateView": "l1zone", "_unitView": "l1unit" } } ],
                        "children": [ { "name": "Zone", "id": "l1zone", "components": [ { "type": "ItemView" } ] },
                          { "name": "Unit", "components": [ { "type": "LoaderUnitView", "id": "l1unit" } ] } ] })"),
                ElementsAre(kFile +
                            ": Hotel/Loader1/Unit: LoaderUnitView._navMeshAgent: no path-finding agent; "
                            "the loader would never arrive anywhere"));
}

// `_meshes` lists two interiors, and the number of pictures varies against it. Two pictures match
// and none at all is allowed, as no choice is then offered. One picture for two interiors is the
// mismatch.
TEST_F(HotelRulesTest, ARoomsInteriorsHaveOnePictureEachForTheUpgradeScreen) {
    // `icons` is a complete JSON array. The room has its zone, guest point and bed, so the
    // pictures are the one thing that can be wrong with it.
    const auto room = [](const std::string& icons) {
        return std::string(
                   R"({ "name": "Room1", "components": [ { "type": "RoomView", "fields": { "_type": "Room",
                   "_config": "Room1", "_itemBuyUpdateView": "r1zone", "_customerPosition": "r1guest",
                   "_items": ["r1bed"], "_insideWalls": "r1inside" } } ],
                 "children": [ { "name": "Zone", "id": "r1zone", "components": [ { "type": "ItemView" } ] },
                   { "name": "Guest", "id": "r1guest" },
                   { "name": "Bed", "id": "r1bed", "components": [ { "type": "ItemReusableView" } ] },
                   { "name": "Inside", "id": "r1inside", "components": [ { "type": "ConstructionInsideView",
                       "fields": { "_meshes": ["r1a", "r1b"], "_icons": )") +
               icons + R"( } } ],
                     "children": [ { "name": "A", "id": "r1a" }, { "name": "B", "id": "r1b" } ] } ] })";
    };
    EXPECT_THAT(Check(Area("Area1", "Area1") + ", " + room(R"(["Blue", "Green"])")), IsEmpty());
    EXPECT_THAT(Check(Area("Area1", "Area1") + ", " + room("[]")), IsEmpty()) << "no choice: nothing to show";
    EXPECT_THAT(Check(Area("Area1", "Area1") + ", " + room(R"(["Blue"])")),
                ElementsAre(kFile + ": Hotel/Room1/Inside: ConstructionInsideView._icons: 1 pictures for 2 "
                                    "interiors; the room upgrade screen needs one picture per interior"));
}

// The record Room0 breaks two rules at once: it lies in area 2 and carries a purchase reward of 3.
// Area 2 is in the hotel, so what is reported is the rule for room 0 and not a missing area.
TEST_F(HotelRulesTest, RoomZeroLiesInAreaOneAndGrantsNoPurchaseReward) {
    EXPECT_THAT(Check(Area("Area1", "Area1") + ", " + Area("Area2", "Area2") + ", " + Room("Room0", "Room0")),
                ElementsAre(kFile + ": Hotel/Room0: RoomView._config.Area: room 0 is bought from the start "
                                    "and lies in area 1, not in area 2",
                            kFile +
                                ": Hotel/Room0: RoomView._config.PurchaseProgressReward: room 0 is bought "
                                "from the start; its purchase reward 3 could never be earned"));
    // Room0Good differs in its record alone; the object is built the same way, and the area and
    // reward messages both disappear.
    EXPECT_THAT(Check(Area("Area1", "Area1") + ", " + Room("Room0", "Room0Good")), IsEmpty());
}

// Problems on the reception object come first, then those on the module view, which are placed on
// Hotel because that object carries it. ReceptionHiring has a level that hires receptionists, and
// this is why the unset `Receptionist` pool is reported here but not for the default reception.
TEST_F(HotelRulesTest, TheReceptionNeedsItsZoneItsLineItsCustomersAndItsReceptionists) {
    // The module refers to `bare`, not to the complete reception that Check still puts into the
    // scene, so the checks follow the reference. Of the two customer entries `guests` is a real
    // pool, and the message points to index 1.
    const std::string modules =
        R"({ "type": "EntityModuleView" }, { "type": "ReceptionModuleView", "fields": {
        "ReceptionView": "bare", "Customers": ["guests", "notAPool"] } })";
    // A pool object without a template can give no character with a UnitView, so it exists in the
    // scene and is still refused as a customer pool.
    const std::string bare = R"({ "name": "Bare", "id": "bare", "components": [ { "type": "ReceptionView",
        "fields": { "_type": "Reception", "_config": "ReceptionHiring" } } ] },
      { "name": "Thing", "id": "notAPool", "components": [ { "type": "ComponentPoolFactory" } ] })";
    EXPECT_THAT(
        Check(Area("Area1", "Area1") + ", " + bare, SavedLevels::Fresh, modules),
        ElementsAre(
            kFile + ": Hotel/Bare: ReceptionView._itemBuyUpdateView: no pay-in zone; the reception cannot be "
                    "upgraded",
            kFile + ": Hotel/Bare: ReceptionView._line: no line places; no customer can wait at the desks",
            kFile + ": Hotel: ReceptionModuleView.Customers[1]: not a pool of characters (a template with a "
                    "UnitView)",
            kFile + ": Hotel: ReceptionModuleView.Receptionist: not a pool of characters (a template with a "
                    "UnitView), but a level hires receptionists"));
}

} // namespace

namespace {

// The supply room with the spots given as [object, type, kind] in its list, and a plain spot
// elsewhere in the hotel of the given type.
std::string SupplyWithSpots(const std::vector<std::array<std::string, 3>>& spots) {
    // Both texts are filled in one loop and in the same order, so position i in `spots` is also
    // position i in the view's `_items`. The message about a second spot uses that index.
    std::string items;
    std::string children;
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const auto& [name, type, kind] = spots[i];
        items += std::string(i == 0 ? "" : ", ") + "\"" + name + "\"";
        children += std::string(i == 0 ? "" : ", ") + R"({ "name": ")" + name + R"(", "id": ")" + name +
                    R"(", "components": [ { "type": "ItemUtilityView", "fields": { "_type": ")" + type +
                    R"(", "_inventory": ")" + kind + R"(" } } ] })";
    }
    return R"({ "name": "Supply", "components": [ { "type": "UtilityView", "fields": { "_type": "Utility",
        "_config": "Utility", "_items": [)" +
           items + R"(] } } ], "children": [ )" + children + " ] }";
}

// A kind may appear once among the supply room's spots, and a DropInventory spot outside a cabin
// is refused when it is a plain ItemView. The Dropoff spots are ItemUtilityViews of that type in
// the room's own list and draw no such message.
TEST_F(HotelRulesTest, TheSupplyRoomHasOneSpotPerKindAndOnlyCabinsAreDropInventorySpots) {
    const std::string areas = Area("Area1", "Area1") + ", " + Area("Area2", "Area2") + ", ";
    EXPECT_THAT(Check(areas + SupplyWithSpots({{"Pickup", "GetInventory", "ToiletPaper"},
                                               {"Dropoff", "DropInventory", "None"}})),
                IsEmpty());
    // The two spots differ in type but share ToiletPaper, so the kind alone decides. In the hotel
    // before, None and ToiletPaper stood side by side. The message counts from 0 and names
    // `_items[1]`, the later spot.
    EXPECT_THAT(
        Check(areas + SupplyWithSpots({{"Pickup", "GetInventory", "ToiletPaper"},
                                       {"Dropoff", "DropInventory", "ToiletPaper"}})),
        ElementsAre(std::string(kFile) +
                    ": Hotel/Supply: UtilityView._items[1]: a second spot for ToiletPaper (the first is "
                    "Hotel/Supply/Pickup); the supply room has one spot per kind"));
    EXPECT_THAT(
        Check(
            areas +
            R"({ "name": "Odd", "components": [ { "type": "ItemView", "fields": { "_type": "DropInventory" } } ] })"),
        ElementsAre(std::string(kFile) + ": Hotel/Odd: ItemView._type: DropInventory is the kind of a toilet "
                                         "cabin that needs paper; this spot is no cabin"));
}

// The character is reported before the zone, the other way round from the loader. The lists are
// compared in order, so a change in the order of the checks would show up here.
TEST_F(HotelRulesTest, ACleanerNeedsItsCharacterWithItsAgentAndItsZone) {
    EXPECT_THAT(
        Check(Area("Area1", "Area1") + R"(, { "name": "Cleaner1", "components": [ { "type": "CleanerView",
                          "fields": { "_type": "Cleaner", "_config": "Cleaner1" } } ] })"),
        ElementsAre(kFile + ": Hotel/Cleaner1: CleanerView._unitView: no character; the cleaner cannot "
                            "be built",
                    kFile + ": Hotel/Cleaner1: CleanerView._itemBuyUpdateView: no pay-in zone; the "
                            "cleaner cannot be hired"));
    // The zone and the character are present, so the missing agent is all that is left, and it is
    // reported on the Unit object.
    EXPECT_THAT(
        Check(Area("Area1", "Area1") + R"(, { "name": "Cleaner1", "components": [ { "type": "CleanerView",
                          "fields": { "_type": "Cleaner", "_config": "Cleaner1", "_unitView": "unit",
                              "_itemBuyUpdateView": "zone" } } ],
                        "children": [ { "name": "Zone", "id": "zone", "components": [ { "type": "ItemView" } ] },
                          { "name": "Unit", "components": [ { "type": "CleanerUnitView", "id": "unit" } ] } ] })"),
        ElementsAre(kFile + ": Hotel/Cleaner1/Unit: CleanerUnitView._navMeshAgent: no path-finding agent; "
                            "the cleaner would never arrive anywhere"));
}

// The home is the spot where the character stands at the start, and it must be at floor height 0.
// The cleaner is tried above the floor and the loader below it, so a deviation either way is
// caught.
TEST_F(HotelRulesTest, StaffStartAtHomeOnTheFloor) {
    EXPECT_THAT(Check(Area("Area1", "Area1") + ", " + Cleaner("Cleaner1", "Cleaner1", "", "0.5")),
                ElementsAre(kFile + ": Hotel/Cleaner1: CleanerView._unitView: the cleaner's home (where "
                                    "Hotel/Cleaner1/Unit starts) lies at height 0.5, off the floor at height "
                                    "0; the cleaner could never walk home"));
    // Here the loader itself is lowered by 0.25 and its Unit has no transform of its own. The
    // expected height is still -0.25, so the home is measured in the scene and not relative to the
    // parent. The agent and the zone are given so that no other problem is reported.
    const std::string loader = R"({ "name": "Loader1", "transform": { "position": [0, -0.25, 0] },
        "components": [ { "type": "LoaderView", "fields": { "_type": "Loader", "_config": "Loader1",
            "_unitView": "loaderUnit", "_itemBuyUpdateView": "loaderZone" } } ],
        "children": [ { "name": "Zone", "id": "loaderZone", "components": [ { "type": "ItemView" } ] },
          { "name": "Unit", "components": [ { "type": "LoaderUnitView", "id": "loaderUnit",
              "fields": { "_navMeshAgent": "loaderAgent" } }, { "type": "NavMeshAgent", "id": "loaderAgent" } ] } ] })";
    EXPECT_THAT(Check(Area("Area1", "Area1") + ", " + loader),
                ElementsAre(kFile +
                            ": Hotel/Loader1: LoaderView._unitView: the loader's home (where "
                            "Hotel/Loader1/Unit starts) lies at height -0.25, off the floor at height "
                            "0; the loader could never walk home"));
}

} // namespace
