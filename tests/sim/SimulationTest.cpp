/*
 * Runs whole simulations inside the test process and checks their dumps, pointer events, warnings,
 * content errors and saved data. A test fills the options, builds a simulation and calls Start,
 * may then hook a journal or a listener into the live start scene, and goes on with Run or Step.
 * Scenes, time and the key-value store are reached through static calls, so a test must read them
 * while its simulation is alive. Frames last 1/60 s unless a test sets the frame time, so a script
 * step at 0.5 s is expected in frame 30.
 */
#include "SimTestSupport.h"

#include "domain/InventoryType.h"
#include "game/GameStartBehaviour.h"
#include "game/manager/GameManager.h"
#include "game/states/GamePlayState.h"
#include "game/states/GameStateManager.h"
#include "level/item/ItemController.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerView.h"
#include "level/toilet/ToiletBuilder.h"
#include "level/toilet/ToiletController.h"
#include "platform/log/Log.h"
#include "platform/resources/ContentError.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "sim/DumpWriter.h"
#include "sim/HotelProbe.h"
#include "sim/Simulation.h"
#include "ui/joystick/Joystick.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Platform::LogCapture;
using Platform::LogLevel;
using Sim::Json;

// Notes every pointer event with the frame it arrived in.
class PointerJournal : public Platform::Component,
                       public Platform::IPointerDownHandler,
                       public Platform::IDragHandler,
                       public Platform::IPointerUpHandler {
public:
    // The defaulted comparison is exact, floats included. The expected positions are whole or half
    // numbers, which a float holds without rounding.
    struct Entry {
        std::string what;
        int frame;
        int pointerId;
        glm::vec2 position;
        glm::vec2 delta;
        bool operator==(const Entry&) const = default;
    };

    // The component does not own the vector: the test must keep it alive for as long as the scene
    // can send events.
    explicit PointerJournal(std::vector<Entry>* entries) : _entries(entries) {}

    void OnPointerDown(const Platform::PointerEventData& e) override { Note("down", e); }
    void OnDrag(const Platform::PointerEventData& e) override { Note("drag", e); }
    void OnPointerUp(const Platform::PointerEventData& e) override { Note("up", e); }

private:
    // The frame is read at the moment of the call, so an entry tells in which step the event was
    // delivered, not when the script asked for it.
    void Note(const char* what, const Platform::PointerEventData& e) {
        _entries->push_back(Entry{what, Platform::Time::FrameCount(), e.PointerId, e.Position, e.Delta});
    }
    std::vector<Entry>* _entries;
};

// GoogleTest finds this function by the type's namespace, so it has to stay in the same one as
// PointerJournal. A failed match then prints entries such as "drag@30 id 0 at (271, 240) by (1,
// 0)".
void PrintTo(const PointerJournal::Entry& e, std::ostream* out) {
    *out << e.what << "@" << e.frame << " id " << e.pointerId << " at (" << e.position.x << ", "
         << e.position.y << ") by (" << e.delta.x << ", " << e.delta.y << ")";
}

// The frame count is where Run stops, counting frames already stepped by hand. Step itself is not
// held back by it: the first test steps on after its 20 frames.
Sim::SimOptions FixtureOptions(int frames) {
    Sim::SimOptions options;
    options.contentDir = SimTest::FixtureContent();
    options.frames = frames;
    return options;
}

Sim::InputScript Script(const std::string& text) {
    return Sim::InputScript::Parse(text, "input.json");
}

// Starts the run and steps until the start scene is live.
Platform::GameObject& StartAndFind(Sim::Simulation& sim, const std::string& path) {
    sim.Start();
    // The lookup comes before each step, so an object that is live right after Start costs no
    // frame, and a script step at 0 s still has frame 1 ahead of it. After five steps without the
    // object the helper gives up and throws.
    for (int i = 0; i < 5 && Platform::FindObjectByPath(path) == nullptr; ++i) {
        sim.Step();
    }
    Platform::GameObject* found = Platform::FindObjectByPath(path);
    if (found == nullptr) {
        throw std::runtime_error("no " + path + " in the start scene");
    }
    return *found;
}

// The top-level state of the running game, when it is the play state.
const Game::States::GamePlayState* PlayState() {
    // The start scene stays loaded beside the hotel's scene, so the start-up component can still
    // be found among its root objects during play. Call this after Start and while the simulation
    // lives, since the scene is used without a check.
    const Platform::Scene* start = Platform::SceneManager::GetSceneByBuildIndex(0);
    for (const Platform::GameObject* root : start->RootObjects()) {
        if (const auto* behaviour = root->GetComponent<Game::GameStartBehaviour>()) {
            const auto& machine = behaviour->Context()->Get<Game::States::GameStateManager>();
            // The cast gives null while another state runs, such as the loading state of the first
            // frame, so callers check the result before using it.
            return dynamic_cast<const Game::States::GamePlayState*>(machine.Current());
        }
    }
    return nullptr;
}

// Returns the keys in the object's own order. The dump starts with frame, time, seed, which is not
// alphabetical, so these checks also hold its JSON type to keeping the order of insertion.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

// The fixture is a small game: the start-up component loads hotel 1 on the first frame and plays
// it from the second; its splash screen shows for 0.5 s.
TEST(Simulation, RunsTheGameForTheFramesAskedAndDumpsItsState) {
    // 20 frames of 1/60 s end at 0.333 s, when play has begun but the splash screen is still up
    // for its 0.5 s.
    Sim::Simulation sim(FixtureOptions(20));
    sim.Start();
    ASSERT_TRUE(sim.Run(nullptr));
    EXPECT_EQ(sim.Frame(), 20);
    EXPECT_EQ(Platform::Time::FrameCount(), 20);

    const Json early = sim.Dump();
    EXPECT_THAT(Keys(early),
                testing::ElementsAre("frame", "time", "seed", "gameState", "model", "hotel", "player",
                                     "camera", "entities", "items", "customers", "staff", "cash", "screens",
                                     "overlay", "store", "analytics", "ads", "consent"));
    EXPECT_EQ(early["frame"], 20);
    // 20 / 60 = 0.33333..., which the dump rounds to four decimals.
    EXPECT_EQ(early["time"], 0.3333);
    EXPECT_EQ(early["gameState"], "GamePlayState");
    EXPECT_EQ(early["model"], Json::parse(R"({"Cash": 100, "Hotel": 1, "InventoryTypes": []})"));
    EXPECT_EQ(
        early["hotel"],
        Json::parse(R"({"level": 1, "progress": 0, "maxProgress": 0, "maxLevels": 1, "progressTable": {}})"));
    EXPECT_EQ(early["player"],
              Json::parse(
                  R"({"state": "PlayerIdleState", "position": [0.0, 0.0, 0.0], "yaw": 180.0, "carried": 0,
                 "trail": {"active": false, "target": null}, "stack": []})"));
    EXPECT_EQ(early["camera"], Json::parse(R"({"position": [0.0, 0.0, 0.0], "sign": 0, "zoomedIn": false})"));
    // Nothing registers places or spots yet: the sections are there, empty.
    EXPECT_EQ(early["entities"], Json::array());
    EXPECT_EQ(early["items"], Json::array());
    EXPECT_EQ(early["customers"], Json::array());
    EXPECT_EQ(early["staff"], Json::array());
    EXPECT_EQ(early["screens"], Json::parse(R"(["SplashScreenHudMediator"])"));
    // The stored model is compared as text, so its compact form and the order of its keys count
    // here as well.
    EXPECT_EQ(early["store"]["model"], R"({"Cash":100,"Hotel":1,"InventoryTypes":[]})");
    EXPECT_EQ(early["analytics"], Json::parse(R"(["Game_Started"])"));

    // The splash has hidden itself by now.
    for (int i = 0; i < 30; ++i) {
        // Thirty more steps reach frame 50, or 0.83 s, well past the splash screen's 0.5 s.
        ASSERT_TRUE(sim.Step());
    }
    EXPECT_EQ(sim.Dump()["screens"], Json::array());
}

// Sections appear in the dump as the game gets to them. Right after Start there is no game state
// and no screen list; one frame later both are there, while the hotel and player sections still
// wait for play.
TEST(Simulation, BeforePlayTheDumpHasTheLoadStateAndTheSavedModel) {
    Sim::Simulation sim(FixtureOptions(1));
    sim.Start();
    EXPECT_THAT(Keys(sim.Dump()), testing::ElementsAre("frame", "time", "seed", "model", "camera", "store",
                                                       "analytics", "ads", "consent"));
    ASSERT_TRUE(sim.Run(nullptr));
    const Json dump = sim.Dump();
    EXPECT_THAT(Keys(dump),
                testing::ElementsAre("frame", "time", "seed", "gameState", "model", "camera", "screens",
                                     "overlay", "store", "analytics", "ads", "consent"));
    EXPECT_EQ(dump["gameState"], "GameLoadLevelState");
    EXPECT_EQ(dump["screens"], Json::parse(R"(["SplashScreenHudMediator"])"));
}

// GoogleTest makes a new fixture object for each test, so the journal and the log start empty.
// Both outlive the simulation, a local of the test body, which the journal component needs because
// it writes through a pointer.
class ScriptedInput : public testing::Test {
protected:
    std::vector<PointerJournal::Entry> journal;
    LogCapture log;
};

// The stick's full reach is 85 units, so 0.5 and -0.5 become a move of 42.5 and -42.5. Before that
// comes a drag of one unit to the right, which engages the joystick; the move starts from there:
// 270 + 1 + 42.5 = 313.5 and 240 - 42.5 = 197.5.
TEST_F(ScriptedInput, AStickEngagesTheJoystickThenMovesItByTheStickTimesTheRadius) {
    Sim::SimOptions options = FixtureOptions(60);
    options.input = Script(R"({ "steps": [ { "at": 0.5, "stick": [0.5, -0.5], "for": 0.25 } ] })");
    Sim::Simulation sim(options);
    Platform::GameObject& panel = StartAndFind(sim, "HUD/JoystickPanel");
    panel.AddComponent<PointerJournal>(&journal);
    const auto* joystick = panel.GetComponent<Game::UI::Joystick>();
    ASSERT_NE(joystick, nullptr);
    // Stops in the middle of the hold: the stick goes down at 0.5 s (frame 30) and is let go at
    // 0.75 s (frame 45), so the joystick's values can be read while it is touched.
    while (sim.Frame() < 30) {
        ASSERT_TRUE(sim.Step()) << "the content failed";
    }
    EXPECT_TRUE(joystick->IsTouched);
    EXPECT_FLOAT_EQ(joystick->Horizontal, 0.5f);
    EXPECT_FLOAT_EQ(joystick->Vertical, -0.5f);
    ASSERT_TRUE(sim.Run(nullptr));
    EXPECT_FALSE(joystick->IsTouched);

    // The panel is the lower half of the 540 x 960 screen: its middle is (270, 240).
    EXPECT_THAT(journal,
                testing::ElementsAre(PointerJournal::Entry{"down", 30, 0, {270, 240}, {0, 0}},
                                     PointerJournal::Entry{"drag", 30, 0, {271, 240}, {1, 0}},
                                     PointerJournal::Entry{"drag", 30, 0, {313.5f, 197.5f}, {42.5f, -42.5f}},
                                     PointerJournal::Entry{"up", 45, 0, {313.5f, 197.5f}, {0, 0}}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// With a stick of [0, 0] the second drag would have no length and is not sent, which leaves the
// press, the engaging drag and the release.
TEST_F(ScriptedInput, AStickAtRestEngagesWithoutAFurtherMove) {
    Sim::SimOptions options = FixtureOptions(20);
    options.input = Script(R"({ "steps": [ { "at": 0, "stick": [0, 0], "for": 0.1 } ] })");
    Sim::Simulation sim(options);
    StartAndFind(sim, "HUD/JoystickPanel").AddComponent<PointerJournal>(&journal);
    ASSERT_TRUE(sim.Run(nullptr));
    std::vector<std::string> kinds;
    for (const auto& e : journal) {
        kinds.push_back(e.what + "@" + std::to_string(e.frame));
    }
    // The start scene is live before the first frame, so a step at 0 s finds it in frame 1.
    EXPECT_THAT(kinds, testing::ElementsAre("down@1", "drag@1", "up@6"));
}

// A hold of 0 s still plays in full: press, engaging drag, move and release all arrive in frame 6,
// the frame of 0.1 s.
TEST_F(ScriptedInput, TheScriptsPanelKeyNamesAnotherPanel) {
    Sim::SimOptions options = FixtureOptions(20);
    options.input =
        Script(R"({ "panel": "HUD/PlayButton", "steps": [ { "at": 0.1, "stick": [1, 0], "for": 0 } ] })");
    Sim::Simulation sim(options);
    StartAndFind(sim, "HUD/PlayButton").AddComponent<PointerJournal>(&journal);
    ASSERT_TRUE(sim.Run(nullptr));
    ASSERT_EQ(journal.size(), 4u);
    // The button is 120 x 60 in the top-right corner.
    EXPECT_EQ(journal[0].position, glm::vec2(480, 930));
    EXPECT_EQ(journal[2].delta, glm::vec2(85, 0));
    EXPECT_EQ(journal[3].frame, 6);
}

TEST_F(ScriptedInput, AStickWithoutItsPanelIsAWarningAndTheRunGoesOn) {
    Sim::SimOptions options = FixtureOptions(30);
    options.input =
        Script(R"({ "panel": "HUD/Missing", "steps": [ { "at": 0.1, "stick": [1, 0], "for": 0.1 } ] })");
    Sim::Simulation sim(options);
    // The journal listens on the usual joystick panel, to show that a stick whose named panel is
    // missing does not fall back to it.
    StartAndFind(sim, "HUD/JoystickPanel").AddComponent<PointerJournal>(&journal);
    ASSERT_TRUE(sim.Run(nullptr));
    EXPECT_TRUE(journal.empty());
    // Warnings count the steps from 0 and give the time with three decimals.
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "input steps[0] at 0.100 s: no panel object at 'HUD/Missing'"));
    EXPECT_EQ(sim.Frame(), 30);
}

// A drag given by its delta moves on from the pointer's last position: (100, 100) becomes (100,
// 150) and then (105, 150). The release gives a position instead, and its delta of (0, 10) is
// worked out from the last one. The two drags at 0.3 s share frame 18 and keep their order in the
// file.
TEST_F(ScriptedInput, RawPointerEventsReachTheObjectUnderThem) {
    Sim::SimOptions options = FixtureOptions(40);
    options.input = Script(R"({ "steps": [
        { "at": 0.2, "pointer": { "id": 2, "phase": "down", "position": [100, 100] } },
        { "at": 0.3, "pointer": { "id": 2, "phase": "drag", "delta": [0, 50] } },
        { "at": 0.3, "pointer": { "id": 2, "phase": "drag", "delta": [5, 0] } },
        { "at": 0.5, "pointer": { "id": 2, "phase": "up", "position": [105, 160] } } ] })");
    Sim::Simulation sim(options);
    StartAndFind(sim, "HUD/JoystickPanel").AddComponent<PointerJournal>(&journal);
    ASSERT_TRUE(sim.Run(nullptr));
    EXPECT_THAT(journal, testing::ElementsAre(PointerJournal::Entry{"down", 12, 2, {100, 100}, {0, 0}},
                                              PointerJournal::Entry{"drag", 18, 2, {100, 150}, {0, 50}},
                                              PointerJournal::Entry{"drag", 18, 2, {105, 150}, {5, 0}},
                                              PointerJournal::Entry{"up", 30, 2, {105, 160}, {0, 10}}));
}

TEST_F(ScriptedInput, AClickReachesTheButtonInTheFrameOfItsTime) {
    Sim::SimOptions options = FixtureOptions(60);
    // Out of time order in the file: steps run by their time.
    options.input = Script(R"({ "steps": [
        { "at": 0.75, "click": "HUD/PlayButton" },
        { "at": 0.5, "click": "HUD/PlayButton" } ] })");
    Sim::Simulation sim(options);
    auto* button = StartAndFind(sim, "HUD/PlayButton").GetComponent<Platform::Button>();
    ASSERT_NE(button, nullptr);
    std::vector<int> clicks;
    // The listener notes the frame of each click, so the test sees the order and the timing at
    // once: 0.5 s is frame 30 and 0.75 s is frame 45.
    button->OnClick.AddListener(this, [&clicks] { clicks.push_back(Platform::Time::FrameCount()); });
    ASSERT_TRUE(sim.Run(nullptr));
    EXPECT_THAT(clicks, testing::ElementsAre(30, 45));
}

// Covers three ways a click can miss: no object at the path, an object without a Button, and a
// Button that is not interactable. Each gives its own warning, and the listener on the button is
// never called.
TEST_F(ScriptedInput, AClickOnNothingClickableIsAWarningAndTheRunGoesOn) {
    Sim::SimOptions options = FixtureOptions(30);
    options.input = Script(R"({ "steps": [
        { "at": 0.1, "click": "HUD/Nowhere" },
        { "at": 0.1, "click": "HUD/JoystickPanel" },
        { "at": 0.2, "click": "HUD/PlayButton" } ] })");
    Sim::Simulation sim(options);
    auto* button = StartAndFind(sim, "HUD/PlayButton").GetComponent<Platform::Button>();
    button->SetInteractable(false);
    int clicks = 0;
    button->OnClick.AddListener(this, [&clicks] { ++clicks; });
    ASSERT_TRUE(sim.Run(nullptr));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "steps[0] at 0.100 s: no object at 'HUD/Nowhere' to click"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "steps[1] at 0.100 s: 'HUD/JoystickPanel' has no Button"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "steps[2] at 0.200 s: the button 'HUD/PlayButton' cannot be clicked"));
    EXPECT_EQ(sim.Frame(), 30);
}

// A full-screen picture over the start scene's HUD, above everything else there.
Platform::GameObject& CoverTheHud() {
    Platform::GameObject& cover =
        Platform::GameObject::Create("Cover", &Platform::FindObjectByPath("HUD")->transform());
    // Anchors at opposite corners with a zero size stretch the picture over its whole parent,
    // whatever the size of the HUD.
    cover.AddComponent<Platform::RectTransform>().SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The picture is what a press hits: without it the cover would have nothing to catch the
    // pointer.
    cover.AddComponent<Platform::Image>();
    return cover;
}

// Plays the same stick and click twice, first under the cover and then without it. A covered stick
// presses whatever lies on top, as a finger would, while a click is still given to its button;
// both cases are reported.
TEST_F(ScriptedInput, PressesOnACoveredTargetAreWarningsAndStillPlayedAsAFingerWould) {
    Sim::SimOptions options = FixtureOptions(40);
    options.input = Script(R"({ "steps": [
        { "at": 0.2, "stick": [1, 0], "for": 0.1 },
        { "at": 0.2, "click": "HUD/PlayButton" },
        { "at": 0.5, "stick": [0, 1], "for": 0.1 },
        { "at": 0.5, "click": "HUD/PlayButton" } ] })");
    Sim::Simulation sim(options);
    Platform::GameObject& panel = StartAndFind(sim, "HUD/JoystickPanel");
    panel.AddComponent<PointerJournal>(&journal);
    int clicks = 0;
    Platform::FindObjectByPath("HUD/PlayButton")
        ->GetComponent<Platform::Button>()
        ->OnClick.AddListener(this, [&clicks] { ++clicks; });
    Platform::GameObject& cover = CoverTheHud();
    // Frame 24 is 0.4 s, after the covered stick was let go at 0.3 s and before the second pair of
    // steps at 0.5 s, so the cover goes away between the two.
    while (sim.Frame() < 24) {
        ASSERT_TRUE(sim.Step());
    }
    cover.SetActive(false);
    ASSERT_TRUE(sim.Run(nullptr));

    EXPECT_TRUE(log.Contains(LogLevel::Warning, "input steps[0] at 0.200 s: a press at (270, 240) lands on "
                                                "'HUD/Cover', not on the stick's panel 'HUD/JoystickPanel'"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "input steps[1] at 0.200 s: a press at (480, 930) lands on "
                                                "'HUD/Cover', not on the button 'HUD/PlayButton'"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u) << "the presses after the cover went land where they aim";
    EXPECT_EQ(clicks, 2) << "a click goes to its button whatever lies over it";
    // The first stick's press went to the cover; the second one reached the panel.
    ASSERT_FALSE(journal.empty());
    // The first entry is from frame 30 and not from frame 12, so nothing of the covered stick
    // reached the panel.
    EXPECT_EQ(journal.front().frame, 30);
}

// The run ends at 30 frames, or 0.5 s. The stick began at 0.25 s and is merely cut short, so it
// gives no warning; the click at 0.75 s and the release at 2 s never began, so each gives one.
TEST_F(ScriptedInput, StepsAfterTheEndOfTheRunAreWarningsAndAStickStillHeldIsNot) {
    Sim::SimOptions options = FixtureOptions(30);
    options.input = Script(R"({ "steps": [
        { "at": 0.25, "stick": [0, 1], "for": 5 },
        { "at": 0.75, "click": "HUD/PlayButton" },
        { "at": 2, "pointer": { "id": 1, "phase": "up" } } ] })");
    Sim::Simulation sim(options);
    sim.Start();
    ASSERT_TRUE(sim.Run(nullptr));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "input steps[1] at 0.750 s: the run ended at 0.500 s, before this step"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "input steps[2] at 2.000 s: the run ended at 0.500 s"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(ScriptedInput, AStickBeforeTheJoystickIsSwitchedOnIsAWarning) {
    Sim::SimOptions options = FixtureOptions(20);
    // The play state switches the joystick on in the second frame.
    options.input = Script(R"({ "steps": [ { "at": 0, "stick": [0, 1], "for": 0.1 },
                                          { "at": 0.1, "stick": [0, 1], "for": 0.1 } ] })");
    Sim::Simulation sim(options);
    sim.Start();
    ASSERT_TRUE(sim.Run(nullptr));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "input steps[0] at 0.000 s: the joystick on 'HUD/JoystickPanel' "
                             "is switched off, so the stick does not move"));
    // The second stick, at 0.1 s in frame 6, finds the joystick on, so the count stays at one.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// An unknown component type makes Start itself throw. The exception is caught by hand because the
// test also reads its list of problems, which must name the scene file, the object and the type.
TEST(SimulationContent, AStartSceneWithProblemsCannotStart) {
    SimTest::TempDir dir;
    const auto content = SimTest::CopyFixture(dir);
    SimTest::WriteText(content / "scenes/Start.json",
                       R"({ "objects": [ { "name": "Boot", "components": [ { "type": "Lantern" } ] } ] })");
    Sim::SimOptions options = FixtureOptions(100);
    options.contentDir = content;
    Sim::Simulation sim(options);
    try {
        sim.Start();
        FAIL() << "started";
    } catch (const Platform::ContentError& e) {
        ASSERT_EQ(e.Problems().size(), 1u);
        EXPECT_THAT(e.Problems()[0], testing::HasSubstr("scenes/Start.json: Boot"));
        EXPECT_THAT(e.Problems()[0], testing::HasSubstr("Lantern"));
    }
}

TEST(SimulationContent, AHotelSceneThatFailsToLoadEndsTheRun) {
    SimTest::TempDir dir;
    const auto content = SimTest::CopyFixture(dir);
    // Start does not read the hotel's scene, so it succeeds on this broken file and the failure
    // comes later, out of Run.
    SimTest::WriteText(content / "scenes/Hotel1.json", "{ broken");
    Sim::SimOptions options = FixtureOptions(100);
    options.contentDir = content;
    LogCapture log;
    Sim::Simulation sim(options);
    sim.Start();
    EXPECT_FALSE(sim.Run(nullptr));
    EXPECT_EQ(sim.Frame(), 2); // asked for in the first frame, completed in the second
    EXPECT_THAT(sim.Problems(), testing::ElementsAre(testing::HasSubstr("scenes/Hotel1.json")));
}

// An error raised by the game's own code is turned into a failed run and does not escape as an
// exception: Run returns false and the problem can be read from the simulation.
TEST(SimulationContent, AContentErrorInsideTheGameEndsTheRun) {
    SimTest::TempDir dir;
    const auto content = SimTest::CopyFixture(dir);
    std::filesystem::remove(content / "assets/GameConfig.json");
    Sim::SimOptions options = FixtureOptions(100);
    options.contentDir = content;
    LogCapture log;
    Sim::Simulation sim(options);
    sim.Start();
    EXPECT_FALSE(sim.Run(nullptr));
    EXPECT_TRUE(sim.Failed());
    EXPECT_EQ(sim.Frame(), 1); // the start-up component loads the configuration in its Start
    EXPECT_THAT(sim.Problems(), testing::ElementsAre(testing::HasSubstr("GameConfig")));
    // A failed run stays failed, and a further step is refused.
    EXPECT_FALSE(sim.Step());
}

// Without build.json there is no list of scenes to start from, so the error comes out of Start and
// no frame is run.
TEST(SimulationContent, ContentWithoutABuildListCannotStart) {
    SimTest::TempDir dir;
    const auto content = SimTest::CopyFixture(dir);
    std::filesystem::remove(content / "build.json");
    Sim::SimOptions options = FixtureOptions(10);
    options.contentDir = content;
    Sim::Simulation sim(options);
    EXPECT_THROW(sim.Start(), Platform::ContentError);
}

TEST(SimulationData, TheTemporaryDataFolderGoesAtTheEndUnlessKept) {
    for (const bool keep : {false, true}) {
        std::filesystem::path folder;
        {
            Sim::SimOptions options = FixtureOptions(5);
            options.keepData = keep;
            Sim::Simulation sim(options);
            sim.Start();
            ASSERT_TRUE(sim.Run(nullptr));
            folder = sim.DataDir();
            EXPECT_TRUE(sim.DataIsTemporary());
            EXPECT_TRUE(std::filesystem::exists(folder / "settings.db"));
        }
        EXPECT_EQ(std::filesystem::exists(folder), keep) << folder;
        // Clears away the folder that was kept; for the one already gone this does nothing.
        std::filesystem::remove_all(folder);
    }
    // The simulation also takes its store out of the static place when it ends, so nothing of it
    // is left for the next test.
    EXPECT_FALSE(Platform::KeyValueStore::IsInstalled());
}

// --hotel: the saved model gets the hotel before start and keeps its other fields; the game then
// plays that hotel.
TEST(SimulationData, TheHotelIsWrittenIntoTheSavedModelInAGivenFolderThatStays) {
    SimTest::TempDir dir;
    {
        // The scope closes this store before the simulation opens the same folder.
        auto store = Platform::KeyValueStore::Open(Platform::DataFolder(dir.Path()));
        // The fields are out of order and spaced on purpose for the comparison below: the
        // simulation writes the whole model anew, in compact form with Cash first, and changes
        // just Hotel from 1 to 2.
        store->SetString("model", R"({ "InventoryTypes": [1, 1], "Hotel": 1, "Cash": 7 })");
        store->SetInt("SoundVolume", 1);
        store->Flush();
    }
    const std::string saved = R"({"Cash":7,"Hotel":2,"InventoryTypes":[1,1]})";
    {
        Sim::SimOptions options = FixtureOptions(3);
        options.dataDir = dir.Path();
        options.hotel = 2;
        Sim::Simulation sim(options);
        sim.Start();
        EXPECT_FALSE(sim.DataIsTemporary());
        EXPECT_EQ(Platform::KeyValueStore::Current().GetString("model"), saved);
        ASSERT_TRUE(sim.Run(nullptr));
        const Json dump = sim.Dump();
        EXPECT_EQ(dump["model"], Json::parse(saved));
        // Two entries in InventoryTypes mean that the player starts out carrying two things.
        EXPECT_EQ(dump["player"]["carried"], 2);
        EXPECT_EQ(dump["store"]["SoundVolume"], 1);
        // The start scene has build index 0, and hotel 2 is the scene at index 2.
        EXPECT_NE(Platform::SceneManager::GetSceneByBuildIndex(2), nullptr);
    }
    // Opened again after the simulation has ended, to read what is really on disk.
    auto store = Platform::KeyValueStore::Open(Platform::DataFolder(dir.Path()));
    EXPECT_EQ(store->GetString("model"), saved);
}

// Hotel 0 counts as a given value and is not taken for "none": it is written, and the remaining
// fields get their defaults, such as 100 cash.
TEST(SimulationData, AFreshSaveGetsThePreparedModelWithTheHotel) {
    Sim::SimOptions options = FixtureOptions(1);
    options.hotel = 0;
    Sim::Simulation sim(options);
    sim.Start();
    EXPECT_EQ(Platform::KeyValueStore::Current().GetString("model"),
              R"({"Cash":100,"Hotel":0,"InventoryTypes":[]})");
}

// The key ends at the first equals sign, so the one inside Title's quotes belongs to the value.
// Inside the quotes a backslash escapes a quote.
TEST(StoreSetting, ReadsIntegersAndStringsInQuotes) {
    struct Case {
        const char* text;
        Sim::StoreSetting expected;
    };
    const Case cases[] = {
        {"HotelProgress1=5", {"HotelProgress1", 5}},
        {"Lvl=-3", {"Lvl", -3}},
        {"Big=2147483647", {"Big", 2147483647}},
        {"Small=-2147483648", {"Small", -2147483647 - 1}},
        {R"(Name="Ann")", {"Name", std::string("Ann")}},
        {R"(Title="a \"b\" = c")", {"Title", std::string(R"(a "b" = c)")}},
        {R"(Blank="")", {"Blank", std::string()}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sim::StoreSetting::Parse(c.text), c.expected) << c.text;
    }
}

// The messages are matched by a part of their text. The whole value has to be a number, so 1.5 and
// a leading space are refused instead of being read as 1. One past the largest int, 2147483648,
// gets the message about the range and not the one about the form.
TEST(StoreSetting, RejectsWhatIsNeitherWithAMessage) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"Tutorial0", "expected KEY=VALUE, got 'Tutorial0'"},
        {"=1", "the key before '=' is empty"},
        {"Name=Ann",
         R"(the value of Name must be an integer or a string in double quotes (Name="text"), got 'Ann')"},
        {"A=", "got ''"},
        {"A=1.5", "got '1.5'"},
        {"A= 1", "got ' 1'"},
        {"A=2147483648", "the value of A lies outside the 32-bit integers"},
        {"A=-99999999999", "outside the 32-bit integers"},
        {R"(A="open)", "in double quotes"},
        {R"(A="x" tail)", "in double quotes"},
        {R"(model={"Cash":5})", "in double quotes"},
    };
    for (const Case& c : cases) {
        try {
            Sim::StoreSetting::Parse(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(c.message)) << c.text;
        }
    }
}

// --set and --cash: the store keys go in first, in order, then the cash into the model as the
// game reads it, all before the start scene loads.
TEST(SimulationData, SettingsAndCashPrepareTheSaveBeforeTheStartScene) {
    SimTest::TempDir dir;
    {
        // Puts a key into the folder that no setting touches, to show that preparing the save adds
        // to it and does not start afresh.
        auto store = Platform::KeyValueStore::Open(Platform::DataFolder(dir.Path()));
        store->SetInt("Tutorial0", 1);
        store->Flush();
    }
    Sim::SimOptions options = FixtureOptions(3);
    options.dataDir = dir.Path();
    // The model set here has no Cash, and the cash option fills it in afterwards while Hotel stays
    // 2. If the cash went in first, this setting would overwrite it. HotelProgress1 comes twice,
    // so the order shows: 5 replaces 4.
    for (const char* text : {"HotelProgress1=4", R"(Name="Ann")",
                             R"(model="{\"Hotel\":2,\"InventoryTypes\":[1]}")", "HotelProgress1=5"}) {
        options.settings.push_back(Sim::StoreSetting::Parse(text));
    }
    options.cash = 1234;
    Sim::Simulation sim(options);
    sim.Start();
    const Platform::KeyValueStore& store = Platform::KeyValueStore::Current();
    EXPECT_EQ(store.GetInt("HotelProgress1"), 5) << "a later setting of a key wins";
    EXPECT_EQ(store.GetString("Name"), "Ann");
    EXPECT_EQ(store.GetInt("Tutorial0"), 1) << "keys not set are kept";
    EXPECT_EQ(store.GetString("model"), R"({"Cash":1234,"Hotel":2,"InventoryTypes":[1]})");
    ASSERT_TRUE(sim.Run(nullptr));
    EXPECT_EQ(sim.Dump()["model"], Json::parse(R"({"Cash": 1234, "Hotel": 2, "InventoryTypes": [1]})"));
}

TEST(SimulationData, CashOnAFreshSaveKeepsTheDefaultsOfTheOtherFields) {
    Sim::SimOptions options = FixtureOptions(1);
    // As with the hotel, 0 is a real value: the fresh save gets 0 cash and not the default 100.
    options.cash = 0;
    Sim::Simulation sim(options);
    sim.Start();
    EXPECT_EQ(Platform::KeyValueStore::Current().GetString("model"),
              R"({"Cash":0,"Hotel":1,"InventoryTypes":[]})");
}

// Two frames are enough: the first loads the hotel and the second starts play. With no progress
// the first test sees just the splash screen; with 5 the gameplay screen is listed after it.
TEST(SimulationData, ASeededProgressOpensTheGameplayScreenWhenTheHotelStarts) {
    Sim::SimOptions options = FixtureOptions(2);
    options.settings.push_back(Sim::StoreSetting::Parse("HotelProgress1=5"));
    Sim::Simulation sim(options);
    sim.Start();
    ASSERT_TRUE(sim.Run(nullptr));
    const Json dump = sim.Dump();
    ASSERT_EQ(dump["gameState"], "GamePlayState");
    EXPECT_EQ(dump["hotel"]["progress"], 5);
    EXPECT_EQ(dump["screens"], Json::parse(R"(["SplashScreenHudMediator", "GamePlayHudMediator"])"));
}

// Dump steps: each writes the dump of the end of its frame, so a dump at t is the dump of a run
// of t seconds.
TEST(SimulationDumps, ADumpStepWritesTheDumpOfItsMomentAndOneAfterTheEndIsAWarning) {
    SimTest::TempDir dir;
    LogCapture log;
    const auto file = [&dir](const char* name) { return (dir / name).string(); };
    std::string sameAsARunOfAQuarter;
    {
        Sim::SimOptions options = FixtureOptions(15);
        Sim::Simulation sim(options);
        sim.Start();
        ASSERT_TRUE(sim.Run(nullptr));
        sameAsARunOfAQuarter = Sim::DumpWriter::Text(sim.Dump());
    }
    Sim::SimOptions options = FixtureOptions(30);
    // The steps are out of time order, and the one that never runs comes first, so its warning
    // names steps[0]: the number is the place in the file. Dumps are written by time, and the two
    // at 0.25 s in the order of the file.
    options.input = Sim::InputScript::Parse(R"({ "steps": [
        { "at": 9, "dump": ")" + file("never.json") +
                                                R"(" },
        { "at": 0.25, "dump": ")" + file("quarter.json") +
                                                R"(" },
        { "at": 0.25, "dump": ")" + file("quarter-again.json") +
                                                R"(" },
        { "at": 0, "dump": ")" + file("start.json") +
                                                R"(" } ] })",
                                            "input.json");
    Sim::Simulation sim(options);
    sim.Start();
    // Read before Run is called, so this file can come from nothing but Start.
    EXPECT_EQ(Json::parse(SimTest::ReadText(dir / "start.json"))["frame"], 0)
        << "a dump at 0 is written at start";
    ASSERT_TRUE(sim.Run(nullptr));
    EXPECT_THAT(sim.WrittenDumps(),
                testing::ElementsAre(file("start.json"), file("quarter.json"), file("quarter-again.json")));
    // The texts must match byte for byte, which also requires that two runs with the same options
    // play out the same.
    EXPECT_EQ(SimTest::ReadText(dir / "quarter.json"), sameAsARunOfAQuarter);
    EXPECT_EQ(SimTest::ReadText(dir / "quarter-again.json"), sameAsARunOfAQuarter);
    EXPECT_FALSE(std::filesystem::exists(dir / "never.json"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "input steps[0] at 9.000 s: the run ended at 0.500 s, before this "
                                        "dump to " +
                                            file("never.json")));
}

// 260 frames of 0.5 s make 130 s, so lines are due at 60 s (frame 120) and 120 s (frame 240), and
// the last ten seconds add none.
TEST(SimulationProgress, ALineEverySimulatedMinute) {
    Sim::SimOptions options = FixtureOptions(260);
    options.frameTime = 0.5;
    Sim::Simulation sim(options);
    sim.Start();
    std::ostringstream progress;
    ASSERT_TRUE(sim.Run(&progress));
    EXPECT_EQ(progress.str(), "hotel-sim: frame 120  time 60.0 s  state GamePlayState  cash 100\n"
                              "hotel-sim: frame 240  time 120.0 s  state GamePlayState  cash 100\n");
}

TEST(HotelProbe, FollowsTheLiveModelAndThePlayerDuringPlay) {
    Sim::Simulation sim(FixtureOptions(10));
    sim.Start();
    ASSERT_TRUE(sim.Run(nullptr));
    const auto* play = PlayState();
    ASSERT_NE(play, nullptr);
    // Not saved: only the live model knows.
    play->Manager()->Model.Cash = 321;
    play->Manager()->Model.InventoryTypes.push_back(Game::Domain::InventoryType::ToiletPaper);
    // The third coordinate has more digits than the dump keeps: 2.123456 is written as 2.1235.
    play->Player()->View().transform().SetPosition({1.0f, 0.0f, 2.123456f});
    play->Player()->View().transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    // Progress, unlike the model, is taken from the store, so changing the key is enough to make
    // the dump show 4.
    Platform::KeyValueStore::Current().SetInt("HotelProgress1", 4);

    const Json dump = sim.Dump();
    EXPECT_EQ(dump["model"], Json::parse(R"({"Cash": 321, "Hotel": 1, "InventoryTypes": [1]})"));
    EXPECT_EQ(dump["player"],
              Json::parse(
                  R"({"state": "PlayerIdleState", "position": [1.0, 0.0, 2.1235], "yaw": 90.0, "carried": 1,
                 "trail": {"active": false, "target": null}, "stack": ["ToiletPaper"]})"));
    EXPECT_EQ(dump["hotel"]["progress"], 4);
    // 10 frames are 0.167 s, which the progress line rounds to one decimal.
    EXPECT_EQ(sim.ProgressLine(), "frame 10  time 0.2 s  state GamePlayState  cash 321");
}

TEST(HotelProbe, ListsThePlacesAndSpotsOfTheGameManagerDuringPlay) {
    // Outlive the run: the game manager does not own what it lists.
    // Far from the player, who would take a spot at its feet.
    Platform::GameObject toiletObject("WC");
    // The spot is a child without an offset of its own, so it takes this position too, and the
    // dump lists it at (20, 0, 0).
    toiletObject.transform().SetPosition({20.0f, 0.0f, 0.0f});
    Platform::GameObject& spotObject = toiletObject.AddChild(std::make_unique<Platform::GameObject>("Spot"));
    Game::Config::ToiletConfig config;
    config.Number = 1;
    config.Area = 1;
    Game::Level::ItemController spot(spotObject.transform(), 1.0f, Game::Level::ItemType::Clean);

    Sim::Simulation sim(FixtureOptions(10));
    sim.Start();
    ASSERT_TRUE(sim.Run(nullptr));
    Game::GameManager& manager = *PlayState()->Manager();
    Game::Config::GameConfig gameConfig;
    // The toilet's controller gets its manager and configuration from this context. The manager is
    // the running game's own, so what is added to it shows up in the dump.
    Injection::Context context;
    context.Install(&manager, &gameConfig);
    Game::Level::ToiletController toilet(ToiletTest::AddToiletView(toiletObject, config), context);
    manager.Toilets.push_back(&toilet);
    manager.AddItem(&spot);
    const Json dump = sim.Dump();
    ASSERT_EQ(dump["entities"].size(), 1u);
    EXPECT_EQ(dump["entities"][0]["id"], "Hotel1WC1");
    EXPECT_EQ(dump["items"], Json::parse(R"([ { "type": "Clean", "area": 0, "position": [20.0, 0.0, 0.0],
                                                "duration": 0.0, "owner": "Hotel1WC1" } ])"));
    // Both are taken out by hand before the test ends. The toilet is declared after the simulation
    // and so destroyed before it, and the manager would otherwise be left with a pointer to a dead
    // object.
    manager.RemoveItem(&spot);
    manager.Toilets.clear();
}

// A name without a namespace, such as int, comes back unchanged.
TEST(HotelProbe, NamesClassesWithoutTheirNamespaces) {
    EXPECT_EQ(Sim::HotelProbe::ShortName(typeid(Game::States::GamePlayState)), "GamePlayState");
    EXPECT_EQ(Sim::HotelProbe::ShortName(typeid(int)), "int");
}

} // namespace
