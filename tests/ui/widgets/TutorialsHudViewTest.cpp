/*
 * Checks the tutorial overlay that shows a numbered step once and remembers it in the key-value
 * store. The fixture loads the overlay from JSON into a running scene and opens a store in a
 * temporary folder. Tests ask for steps with ShowTutorialIndex, then read the panel's text, the
 * trigger probe's counter and the stored "Tutorial" keys. The overlay is reached through a shared
 * Instance, so the last tests also follow who holds that place and how scene events call the same
 * methods by name.
 */
#include "ui/widgets/TutorialsHudView.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/TempFolder.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEvent.h"
#include "ui/widgets/WidgetComponents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Game::UI::TutorialsHudView;

// Counts the starts of the dialogue trigger wired to it in the scene.
class TriggerProbe : public Platform::Component, public Platform::SceneCallable {
public:
    int starts = 0;
    // Returning false tells the caller that the method name is unknown here, so a misspelt wiring
    // does not raise the counter.
    bool CallFromScene(std::string_view method, const Platform::SceneArgument&) override {
        if (method != "StartDialogue") {
            return false;
        }
        ++starts;
        return true;
    }
};

constexpr const char* OverlayScene = R"({ "objects": [ { "name": "Tutorials", "components": [
    { "type": "TutorialsHudView", "fields": {
        "_dialogueManager": [ { "Text": "Walk with the stick" }, { "Text": "Build the reception" },
                              { "Text": "Serve your first guest" } ],
        "_dialogueTrigger": [ { "Target": "probe", "Method": "StartDialogue" } ],
        "_panel": "panel", "_dialogueText": "text", "_okButton": "ok" } },
    { "type": "TriggerProbe", "id": "probe" } ],
  "children": [ { "name": "Panel", "id": "panel", "active": false, "children": [
      { "name": "Text", "components": [ { "type": "Text", "id": "text" } ] },
      { "name": "Ok", "components": [ { "type": "Button", "id": "ok" } ] } ] } ] } ] })";

// Registers the components before the fixture's members load the overlay.
struct Registered {
    Registered() {
        Game::UI::RegisterWidgetComponents();
        Platform::ComponentRegistry::Instance().Register<TriggerProbe>("TriggerProbe");
    }
};

class TutorialsHudViewTest : public ::testing::Test {
protected:
    // The body runs after the members are initialized, so the overlay is already in the scene when
    // the store opens. The store is installed globally, hence the uninstall in the destructor
    // before the folder member goes away.
    TutorialsHudViewTest() { OpenStore(); }
    ~TutorialsHudViewTest() override { Platform::KeyValueStore::Uninstall(); }

    // Also called in the middle of a test to imitate a restart: the folder is the same, so the new
    // store finds what the old one wrote.
    void OpenStore() {
        Platform::KeyValueStore::Install(Platform::KeyValueStore::Open(Platform::DataFolder(folder.Path())));
    }

    Platform::GameObject& AddOverlay(const char* name) {
        auto roots = Platform::SceneFile::Parse(OverlayScene, "tutorials.json");
        roots.front()->SetName(name);
        return engine.ActiveScene().AddRoot(std::move(roots.front()));
    }

    // Member order matters. The types must be registered and the engine must exist before
    // AddOverlay runs, and the references below are taken from the root it returns. They dangle
    // once a test destroys that root.
    Registered registered;
    StorageTest::TempFolder folder;
    Platform::Engine engine;
    Platform::GameObject& root = AddOverlay("Tutorials");
    TutorialsHudView& overlay = *root.GetComponent<TutorialsHudView>();
    TriggerProbe& probe = *root.GetComponent<TriggerProbe>();
    // The panel starts inactive in the scene text, so these lookups depend on Find reaching
    // inactive objects and their children.
    Platform::GameObject& panel = *root.Find("Panel");
    Platform::Text& text = *root.Find("Panel/Text")->GetComponent<Platform::Text>();
    Platform::Button& ok = *root.Find("Panel/Ok")->GetComponent<Platform::Button>();
};

TEST_F(TutorialsHudViewTest, ShowsAStepOnceAndItsOkButtonClosesIt) {
    ASSERT_EQ(TutorialsHudView::Instance(), &overlay);
    overlay.ShowTutorialIndex(1, true);
    EXPECT_TRUE(overlay.IsShowing());
    EXPECT_EQ(text.GetText(), "Build the reception");
    EXPECT_EQ(probe.starts, 1);
    EXPECT_EQ(overlay.CurrentIndex(), 1);
    EXPECT_EQ(Platform::KeyValueStore::Current().GetInt("Tutorial1"), 1);

    // The test stops time itself, so the 1.0 checked after the click can come only from the
    // button's handling.
    Platform::Time::SetTimeScale(0.0f);
    ASSERT_TRUE(ok.Click());
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1.0f);

    // Asked again: nothing shows and the trigger stays quiet.
    overlay.ShowTutorialIndex(1, false);
    EXPECT_FALSE(overlay.IsShowing());
    EXPECT_EQ(probe.starts, 1);

    // Other steps are their own.
    overlay.ShowTutorialIndex(2, false);
    EXPECT_EQ(text.GetText(), "Serve your first guest");
    EXPECT_EQ(probe.starts, 2);

    using Request = TutorialsHudView::Request;
    // Requests are recorded with their flag even when refused: the second call for step 1 showed
    // nothing, yet it is listed as {1, false}.
    EXPECT_EQ(overlay.Requests(), (std::vector<Request>{{1, true}, {1, false}, {2, false}}));
}

TEST_F(TutorialsHudViewTest, AShownStepStaysShownAcrossRestarts) {
    overlay.ShowTutorialIndex(0, false);
    // On the disk at once, so a kill right after the step does not show it again.
    EXPECT_FALSE(Platform::KeyValueStore::Current().HasPendingChanges());
    // Opens a second store from the same file, so the value is read from the disk and not from the
    // installed store's memory.
    EXPECT_EQ(Platform::KeyValueStore(Platform::KeyValueStore::Current().File()).GetInt("Tutorial0"), 1);
    overlay.OkButtonHideTutorial();
    Platform::KeyValueStore::Uninstall();
    OpenStore();

    overlay.ShowTutorialIndex(0, false);
    EXPECT_FALSE(overlay.IsShowing());
    EXPECT_EQ(probe.starts, 1);
    EXPECT_EQ(overlay.CurrentIndex(), 0);
}

TEST_F(TutorialsHudViewTest, AStepWithoutTextIsReportedAndNotMarkedShown) {
    Platform::LogCapture log;
    // The scene has three texts, with indices 0 to 2, so 7 lies past the end. Leaving the key
    // unset means a text added later could still be shown.
    overlay.ShowTutorialIndex(7, true);
    EXPECT_FALSE(overlay.IsShowing());
    EXPECT_EQ(probe.starts, 0);
    EXPECT_FALSE(Platform::KeyValueStore::Current().HasKey("Tutorial7"));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "no dialogue for step 7"));
    // A negative index takes the same path and adds one more warning, which makes two in the
    // capture.
    overlay.ShowTutorialIndex(-1, true);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 2u);
}

TEST_F(TutorialsHudViewTest, OnlyTheFirstOverlayIsLive) {
    Platform::GameObject& spare = AddOverlay("SpareTutorials");
    auto& second = *spare.GetComponent<TutorialsHudView>();
    EXPECT_EQ(TutorialsHudView::Instance(), &overlay);
    EXPECT_FALSE(second.Enabled());

    Platform::GameObject::Destroy(root);
    // The destroyed root is given a frame to go before Instance is read. The spare overlay is
    // still in the scene but does not move up, so the result is null.
    engine.Step();
    EXPECT_EQ(TutorialsHudView::Instance(), nullptr);

    // A new overlay may take over once the old one is gone.
    Platform::GameObject& next = AddOverlay("NextTutorials");
    EXPECT_EQ(TutorialsHudView::Instance(), next.GetComponent<TutorialsHudView>());
}

TEST_F(TutorialsHudViewTest, TheSceneCanWireItsMethods) {
    Platform::PersistentCall show;
    show.Target = &overlay;
    show.Method = "ShowTutorialIndex";
    // Selects which stored argument is passed on, here IntArgument, so the call asks for step 2
    // and the 0.0f given to Invoke is not used as the index.
    show.Argument = Platform::PersistentArgument::Int;
    show.IntArgument = 2;
    show.Invoke(0.0f);
    EXPECT_TRUE(overlay.IsShowing());

    Platform::PersistentCall hide;
    hide.Target = &overlay;
    hide.Method = "OkButtonHideTutorial";
    hide.Invoke(0.0f);
    EXPECT_FALSE(overlay.IsShowing());
}

} // namespace
