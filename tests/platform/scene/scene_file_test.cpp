/*
 * Loads scenes from JSON and checks both outcomes: a well-formed scene comes out with its values,
 * links, prefab instances and life-cycle calls as expected, and a faulty one is refused with
 * precise messages. Good data goes through SceneFile::Load, and the resulting objects are examined
 * through their Probe and Shape components. Bad data mostly goes through ProblemsOf, which turns
 * the exception into a list of strings to match. The fixture's journal records life-cycle calls,
 * so an empty journal shows that nothing woke up, and engine->Step() is what brings on the Start
 * calls.
 */
#include "SceneTestSupport.h"

#include "platform/resources/Resources.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Platform::GameObject;
using Platform::SceneFile;
using Platform::SceneLoadError;
using SceneTest::Probe;
using testing::ElementsAre;
using testing::HasSubstr;

// Parses the text under the name broken.json, which is why the expected messages begin with it. An
// empty result means that no SceneLoadError was thrown; an exception of another type is not caught
// here and fails the calling test.
std::vector<std::string> ProblemsOf(std::string_view text) {
    try {
        SceneFile::Parse(text, "broken.json");
    } catch (const SceneLoadError& e) {
        return e.Problems();
    }
    return {};
}

// Lets positions be compared with a tolerance. A position that has passed through a rotation
// carries rounding errors, so the exact comparison used for plain fields would be too strict for
// it.
float Distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(a, b);
}

// Adds nothing to the shared fixture, which supplies the engine and the journal; it only gives
// these tests their own suite name.
class SceneFileTest : public SceneTest::SceneFixture {};

TEST_F(SceneFileTest, HotelSceneLoadsAsWrittenWithReferencesPrefabsAndArrays) {
    Platform::Scene& scene =
        SceneFile::Load(std::filesystem::path(SceneTest::FixtureDir()) / "hotel.json", "hotel");
    const auto roots = scene.RootObjects();
    ASSERT_EQ(roots.size(), 4u);
    GameObject& level = *roots[0];
    GameObject& desk = *roots[1];
    GameObject& room1 = *roots[2];
    GameObject& room2 = *roots[3];
    EXPECT_EQ(level.Name(), "Level");
    EXPECT_EQ(room1.Name(), "Room1");
    EXPECT_EQ(room2.Name(), "Room2");

    // Plain values, nested records and arrays.
    const Probe& lp = *level.GetComponent<Probe>();
    EXPECT_TRUE(lp.Flag);
    EXPECT_EQ(lp.Count, 7);
    EXPECT_FLOAT_EQ(lp.Speed, 2.5f);
    EXPECT_EQ(lp.Label, "lobby");
    EXPECT_EQ(lp.Size2, glm::vec2(1, 2));
    EXPECT_EQ(lp.Offset, glm::vec3(0, 1, 0));
    // The expected channels are on a scale from 0 to 1: 128 of 255 steps is about 0.502.
    EXPECT_EQ(lp.Tint, (Platform::Color{1.0f, 128.0f / 255.0f, 0.0f, 128.0f / 255.0f}));
    EXPECT_EQ(lp.Feeling, SceneTest::Mood::Busy);
    EXPECT_THAT(lp.Numbers, ElementsAre(3, 1, 4));
    EXPECT_EQ(lp.Row.Price, 5);
    EXPECT_THAT(lp.Row.Steps, ElementsAre(1, 2));
    ASSERT_EQ(lp.Rows.size(), 2u);
    EXPECT_EQ(lp.Rows[0].Price, 10);
    EXPECT_FLOAT_EQ(lp.Rows[0].Speed, 1.0f) << "a field left out keeps its default";
    EXPECT_FLOAT_EQ(lp.Rows[1].Speed, 0.5f);

    // The hierarchy, transforms and active flags.
    GameObject* spawn = level.Find("Spawn");
    ASSERT_NE(spawn, nullptr);
    EXPECT_LT(Distance(spawn->transform().Position(), {6, 0, 2}), 1e-4f) << "parent turned 90 degrees";
    EXPECT_FALSE(level.Find("Hidden")->ActiveSelf());
    const Platform::Shape& floor = *level.Find("Floor")->GetComponent<Platform::Shape>();
    EXPECT_TRUE(floor.Walkable);
    EXPECT_EQ(floor.Size, glm::vec3(10, 0.1f, 10));

    // References by id: object, transform (from an object id), component, prefab template.
    EXPECT_EQ(lp.Target, spawn);
    EXPECT_EQ(lp.Anchor, &spawn->transform());
    EXPECT_EQ(lp.Floor, &floor);
    // The two probes point at each other. Whichever is built first, its partner does not exist
    // yet, so such links can be filled in only after both objects are there.
    EXPECT_EQ(lp.Buddy, desk.GetComponent<Probe>());
    EXPECT_EQ(desk.GetComponent<Probe>()->Buddy, &lp);
    EXPECT_THAT(lp.Points, ElementsAre(&spawn->transform(), &room1.transform()));
    // The field holds the shared template itself, not a copy: its address equals what Prefab::Load
    // returns for the same name.
    EXPECT_EQ(desk.GetComponent<Probe>()->Template, &Platform::Prefab::Load("Room"));

    // Assets by name, shared with Resources, with their own nested asset.
    ASSERT_TRUE(lp.Config);
    EXPECT_EQ(lp.Config.name, "TestConfig");
    EXPECT_EQ(lp.Config.get(), Platform::Resources::Load<SceneTest::TestConfig>("TestConfig").get());
    EXPECT_EQ(lp.Config->Cash, 250);

    // Prefab instance with overrides: changed fields, kept template fields, renamed child,
    // references inside the prefab pointing into this instance.
    const Probe& r1 = *room1.GetComponent<Probe>();
    EXPECT_EQ(r1.Label, "room");
    EXPECT_EQ(r1.Count, 11);
    // The prefab leaves Target null, as Room2 shows below; the override points it at an object of
    // the scene outside the prefab.
    EXPECT_EQ(r1.Target, spawn);
    // The override gives one row where the template has two, as r2 shows below, so the array takes
    // its length from the override. Elements are still merged by position: row 0 gets Price 99
    // from the override and keeps Speed 3 from the template.
    ASSERT_EQ(r1.Rows.size(), 1u);
    EXPECT_EQ(r1.Rows[0].Price, 99);
    EXPECT_FLOAT_EQ(r1.Rows[0].Speed, 3.0f) << "an element keeps the template's fields it leaves out";
    EXPECT_EQ(room1.Find("Door"), nullptr);
    GameObject* door1 = room1.Find("FrontDoor");
    ASSERT_NE(door1, nullptr);
    EXPECT_FALSE(door1->ActiveSelf());
    // Links inside the prefab are remapped for the instance: here to Room1's Bed, while r2.Anchor
    // further down leads to Room2's Bed. A link left on the template would point at an object that
    // is not live.
    EXPECT_EQ(r1.Anchor, &room1.Find("Bed")->transform());
    EXPECT_EQ(r1.Buddy, door1->GetComponent<Probe>());
    EXPECT_EQ(door1->GetComponent<Probe>()->Target, door1) << "a nested prefab's own reference";
    const Platform::Shape& bed1 = *room1.Find("Bed")->GetComponent<Platform::Shape>();
    EXPECT_EQ(bed1.Colour, (Platform::Color{0, 1, 0, 1}));
    EXPECT_EQ(bed1.Size, glm::vec3(2, 0.5f, 1));
    GameObject* extra = room1.Find("Extra");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->GetComponent<Probe>()->Buddy, &lp);
    EXPECT_EQ(extra->GetComponent<Probe>()->Floor, &bed1) << "an id given in an override";

    // The second instance is untouched by the first one's overrides.
    const Probe& r2 = *room2.GetComponent<Probe>();
    // Room1 was given Count 11. If its override had been written into the shared template, this
    // would read 11 too.
    EXPECT_EQ(r2.Count, 1);
    EXPECT_EQ(r2.Target, nullptr);
    EXPECT_EQ(r2.Rows.size(), 2u);
    EXPECT_EQ(r2.Anchor, &room2.Find("Bed")->transform());
    ASSERT_NE(room2.Find("Door"), nullptr);
    EXPECT_TRUE(room2.Find("Door")->ActiveSelf());
    EXPECT_LT(Distance(room2.Find("Door")->transform().Position(), {10, 0, 1}), 1e-4f);

    // Awake for the whole scene before any OnEnable; inactive objects wait; Start comes with the frame.
    EXPECT_THAT(journal, ElementsAre("lobby.Awake", "desk.Awake", "room.Awake", "extra.Awake", "room.Awake",
                                     "door.Awake", "lobby.OnEnable", "desk.OnEnable", "room.OnEnable",
                                     "extra.OnEnable", "room.OnEnable", "door.OnEnable"));
    // Empties the journal so that the next check sees only what the frame adds. Start follows the
    // same object order as Awake.
    journal.clear();
    engine->Step();
    EXPECT_THAT(journal, ElementsAre("lobby.Start", "desk.Start", "room.Start", "extra.Start", "room.Start",
                                     "door.Start"));
}

// Loading a template must not disturb the running scene: the template is not live and none of its
// components wakes, which the empty journal shows. Equal addresses from two Load calls mean that
// the second one returned the cached object.
TEST_F(SceneFileTest, PrefabTemplatesAreCachedAndNeverGoLive) {
    const GameObject& room = Platform::Prefab::Load("Room");
    EXPECT_EQ(&room, &Platform::Prefab::Load("Room"));
    EXPECT_FALSE(room.IsLive());
    EXPECT_TRUE(journal.empty());
    const Probe& probe = *room.GetComponent<Probe>();
    EXPECT_EQ(probe.Anchor, &room.Find("Bed")->transform()) << "references inside the template resolve to it";
}

// One faulty text and what its report must say. The label goes into the failure trace, because the
// cases share a single loop and a source line alone would not tell which of them failed.
struct BrokenCase {
    const char* what;
    // Apart from the fault it is named for, a text must be valid, because the loop accepts exactly
    // one problem.
    const char* text;
    std::vector<const char*> expected; // every piece must be in the one message
};

// Messages follow the pattern file, object path, place, reason. Children are joined by slashes and
// array elements shown by index, as in 'Lobby/Desk: Probe.Rows[1].Speed'. Faults in a component's
// fields are named by component type, as in Probe.Count, while faults in the surrounding structure
// are named by key, as in components[0].type. Invalid JSON has no object to name, so its message
// gives the line instead.
TEST_F(SceneFileTest, EachKindOfBrokenFileGetsOneMessageNamingFileObjectAndField) {
    const BrokenCase cases[] = {
        {"invalid JSON, with its line",
         "{ \"objects\": [\n  { \"name\": \"A\" },\n  { \"name\": \"B\", }\n] }",
         {"broken.json:3:", "invalid JSON"}},
        {"a key given twice",
         R"({"objects": [{"name": "Lobby", "components": [{"type": "Probe", "fields": {"Count": 1, "Count": 2}}]}]})",
         {"broken.json: Lobby: Probe.Count: key 'Count' appears twice in one object"}},
        {"unknown component type",
         R"({"objects": [{"name": "Lobby", "components": [{"type": "Sofa"}]}]})",
         {"broken.json: Lobby: components[0].type: unknown component type 'Sofa'"}},
        {"unknown field",
         R"({"objects": [{"name": "Lobby", "components": [{"type": "Probe", "fields": {"Cuont": 1}}]}]})",
         {"broken.json: Lobby: Probe.Cuont: unknown field"}},
        {"unknown field of a nested record",
         R"({"objects": [{"name": "Lobby", "components": [{"type": "Probe", "fields": {"Row": {"Prize": 1}}}]}]})",
         {"broken.json: Lobby: Probe.Row.Prize: unknown field"}},
        {"mistyped value, in a nested object",
         R"({"objects": [{"name": "Lobby", "children": [{"name": "Desk",
             "components": [{"type": "Probe", "fields": {"Count": "three"}}]}]}]})",
         {"broken.json: Lobby/Desk: Probe.Count: expected an integer, got string \"three\""}},
        {"mistyped array element",
         R"({"objects": [{"name": "Lobby", "components": [{"type": "Probe",
             "fields": {"Rows": [{"Price": 1}, {"Price": true}]}}]}]})",
         {"broken.json: Lobby: Probe.Rows[1].Price: expected an integer, got true"}},
        {"integer out of range",
         R"({"objects": [{"name": "Lobby", "components": [{"type": "Probe", "fields": {"Count": 3000000000}}]}]})",
         {"Probe.Count: integer 3000000000 does not fit in 32 bits"}},
        {"bad colour",
         R"({"objects": [{"name": "Lobby", "components": [{"type": "Probe", "fields": {"Tint": "#12345"}}]}]})",
         {"broken.json: Lobby: Probe.Tint: expected a colour"}},
        {"unknown enum name",
         R"({"objects": [{"name": "Lobby", "components": [{"type": "Probe", "fields": {"Mood": "Sleepy"}}]}]})",
         {"broken.json: Lobby: Probe.Mood: unknown enum name 'Sleepy' (one of Calm, Busy)"}},
        {"dangling reference",
         R"({"objects": [{"name": "Lobby", "components": [{"type": "Probe", "fields": {"Target": "nowhere"}}]}]})",
         {"broken.json: Lobby: Probe.Target: dangling reference 'nowhere'"}},
        {"component reference of the wrong type",
         R"({"objects": [{"name": "Lobby", "components": [{"type": "Shape", "id": "s"},
             {"type": "Probe", "fields": {"Buddy": "s"}}]}]})",
         {"broken.json: Lobby: Probe.Buddy: reference 's' is a Shape, expected a Probe"}},
        {"object without the referenced component",
         R"({"objects": [{"name": "Lobby", "id": "lobby", "components": [{"type": "Probe", "fields": {"Floor": "lobby"}}]}]})",
         {"broken.json: Lobby: Probe.Floor: reference 'lobby' is an object without a Shape"}},
        {"object reference given a component",
         R"({"objects": [{"name": "Lobby", "components": [{"type": "Shape", "id": "s"},
             {"type": "Probe", "fields": {"Target": "s"}}]}]})",
         {"broken.json: Lobby: Probe.Target: reference 's' is a Shape component, expected an object"}},
        {"duplicate id",
         R"({"objects": [{"name": "First", "id": "a"}, {"name": "Second", "id": "a"}]})",
         {"broken.json: Second: id: duplicate id 'a' (first used by First)"}},
        {"unknown prefab",
         R"({"objects": [{"name": "Lobby", "children": [{"prefab": "Sofa"}]}]})",
         {"broken.json: Lobby/Sofa: children[0].prefab: unknown prefab 'Sofa' (no file prefabs/Sofa.json)"}},
        {"override of a path the prefab lacks",
         R"({"objects": [{"prefab": "Room", "name": "Room1", "overrides": [{"path": "Attic", "active": false}]}]})",
         {"broken.json: Room1: overrides[0].path: prefab 'Room' has no object 'Attic'"}},
        {"override of a component the object lacks",
         R"({"objects": [{"prefab": "Room", "name": "Room1",
             "overrides": [{"path": "Bed", "components": [{"type": "Probe", "fields": {"Count": 2}}]}]}]})",
         {"broken.json: Room1/Bed: overrides[0].components[0].type: prefab 'Room' has no Probe on this "
          "object"}},
        {"unknown field in an override",
         R"({"objects": [{"prefab": "Room", "name": "Room1",
             "overrides": [{"components": [{"type": "Probe", "fields": {"Cunt": 2}}]}]}]})",
         {"broken.json: Room1: Probe.Cunt: unknown field"}},
        {"missing asset",
         R"({"objects": [{"name": "Lobby", "components": [{"type": "Probe", "fields": {"Config": "NoSuchConfig"}}]}]})",
         {"broken.json: Lobby: Probe.Config: missing asset 'NoSuchConfig' (no file "
          "assets/NoSuchConfig.json)"}},
        {"asset name leaving the content folder",
         R"({"objects": [{"name": "Lobby", "components": [{"type": "Probe", "fields": {"Config": "../secret"}}]}]})",
         {"broken.json: Lobby: Probe.Config: '../secret' is not a valid asset name"}},
        {"unknown key of an object",
         R"({"objects": [{"name": "Lobby", "childs": []}]})",
         {"broken.json: Lobby: childs: unknown key"}},
        {"mistyped transform",
         R"({"objects": [{"name": "Lobby", "transform": {"position": [1, 2]}}]})",
         {"broken.json: Lobby: transform.position: expected [x, y, z], got an array"}},
        {"position beyond float range",
         R"({"objects": [{"name": "Lobby", "transform": {"position": [1, 2, -1e39]}}]})",
         {"broken.json: Lobby: transform.position[2]: number -1e+39 is out of range for a float"}},
        {"vector field beyond float range",
         R"({"objects": [{"name": "Lobby", "components": [{"type": "Probe", "fields": {"Size2": [4e38, 1]}}]}]})",
         {"broken.json: Lobby: Probe.Size2[0]: number 4e+38 is out of range for a float"}},
        {"colour beyond float range",
         R"({"objects": [{"name": "Lobby", "components": [{"type": "Probe", "fields": {"Tint": [1, 1, 1e300]}}]}]})",
         {"broken.json: Lobby: Probe.Tint[2]: number 1e+300 is out of range for a float"}},
        {"float field beyond float range",
         R"({"objects": [{"name": "Lobby", "components": [{"type": "Probe", "fields": {"Speed": 1e39}}]}]})",
         {"broken.json: Lobby: Probe.Speed: number 1e+39 is out of range for a float"}},
        {"number beyond double range, in a record of an array",
         R"({"objects": [{"name": "Lobby", "children": [{"name": "Desk", "components": [{"type": "Shape"},
             {"type": "Probe", "fields": {"Rows": [{"Price": 1}, {"Speed": 1e999}]}}]}]}]})",
         {"broken.json: Lobby/Desk: Probe.Rows[1].Speed: number 1e999 is out of range"}},
        {"number beyond double range, in a prefab instance",
         R"({"objects": [{"prefab": "Room", "name": "Room1", "transform": {"position": [0, -1e999, 0]}}]})",
         {"broken.json: Room1: transform.position[1]: number -1e999 is out of range"}},
        {"number beyond double range, in an array of the scene",
         R"({"objects": [{"name": "Lobby"}, 1e999]})",
         {"broken.json: objects[1]: number 1e999 is out of range"}},
        {"ranged integer above its range",
         R"({"objects": [{"name": "Lobby", "components": [{"type": "Probe", "fields": {"Seats": 9}}]}]})",
         {"broken.json: Lobby: Probe.Seats: 9 is out of range: it must be from 0 to 8"}},
        {"ranged integer below its range",
         R"({"objects": [{"name": "Lobby", "components": [{"type": "Probe", "fields": {"Seats": -1}}]}]})",
         {"broken.json: Lobby: Probe.Seats: -1 is out of range: it must be from 0 to 8"}},
        {"ranged integer that is no integer",
         R"({"objects": [{"name": "Lobby", "components": [{"type": "Probe", "fields": {"Seats": 2.5}}]}]})",
         {"broken.json: Lobby: Probe.Seats: expected an integer, got number 2.5"}},
        {"component entry without a type",
         R"({"objects": [{"name": "Lobby", "components": [{"fields": {}}]}]})",
         {"broken.json: Lobby: components[0].type: missing component type"}},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> problems = ProblemsOf(c.text);
        // Exactly one problem is required, so a fault that sets off follow-up messages fails here.
        // ASSERT also leaves the test at once, which guards problems[0] below but means that the
        // cases after a failing one are not run.
        ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
        for (const char* piece : c.expected) {
            EXPECT_THAT(problems[0], HasSubstr(piece));
        }
    }
    EXPECT_TRUE(journal.empty()) << "nothing of a refused file goes live";
}

// Reads a scene with two independent faults from disk; loading has to go on after the first one to
// report both.
TEST_F(SceneFileTest, EveryProblemOfAFileIsListedAndNothingGoesLive) {
    const std::size_t scenesBefore = engine->Scenes().size();
    try {
        SceneFile::Load(std::filesystem::path(SceneTest::FixtureDir()) / "broken_scene.json", "broken");
        // Without this line, a load that throws nothing would skip the catch block and the message
        // checks with it.
        FAIL() << "a broken file loaded";
    } catch (const SceneLoadError& e) {
        // ElementsAre fixes both number and order: the mistyped value comes before the dangling
        // reference.
        EXPECT_THAT(
            e.Problems(),
            ElementsAre(HasSubstr("broken_scene.json: Lobby: Probe.Count: expected an integer"),
                        HasSubstr("broken_scene.json: Lobby: Probe.Target: dangling reference 'ghost'")));
        EXPECT_THAT(e.what(), HasSubstr("ghost"));
    }
    // A scene created before the faults were found must not stay behind in the engine.
    EXPECT_EQ(engine->Scenes().size(), scenesBefore);
    EXPECT_TRUE(journal.empty());
}

// Two instances of one broken prefab give three problems, not four: the fault itself appears once
// under the prefab's own file, and each instance adds a line that says where in the scene it is
// used.
TEST_F(SceneFileTest, ABrokenPrefabIsReportedOnceWithItsOwnFileAndCyclesAreCaught) {
    const auto problems = ProblemsOf(R"({"objects": [{"prefab": "BrokenRoom", "name": "R1"},
                                                     {"prefab": "BrokenRoom", "name": "R2"}]})");
    EXPECT_THAT(
        problems,
        ElementsAre(HasSubstr("prefabs/BrokenRoom.json: BrokenRoom: Probe.Count: expected an "
                              "integer, got number 1.5"),
                    HasSubstr("broken.json: R1: objects[0].prefab: prefab 'BrokenRoom' cannot be loaded"),
                    HasSubstr("broken.json: R2: objects[1].prefab: prefab 'BrokenRoom' cannot be loaded")));

    // LoopA leads to LoopB, which leads back to LoopA, so expanding them without cycle detection
    // would not end. The message lists the chain until the first name returns.
    const auto loop = ProblemsOf(R"({"objects": [{"prefab": "LoopA"}]})");
    EXPECT_THAT(loop, testing::Contains(HasSubstr("prefab cycle: LoopA -> LoopB -> LoopA")));
}

} // namespace
