// The app-quit notification: who hears it, in which order, and that it comes once, with every
// scene still live, also from an engine that ends without being told to quit.

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Platform::Engine;
using Platform::GameObject;
using testing::ElementsAre;

using Journal = std::vector<std::string>;

class Quitter : public Platform::Component {
public:
    Quitter(Journal* journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}
    std::function<void()> onQuit;

protected:
    void OnApplicationQuit() override {
        _journal->push_back(_tag + (gameObject().GetScene() != nullptr ? " quit" : " quit detached"));
        if (onQuit) {
            onQuit();
        }
    }
    void OnDestroy() override { _journal->push_back(_tag + " destroyed"); }

private:
    Journal* _journal;
    std::string _tag;
};

class AppQuit : public testing::Test {
protected:
    Quitter& Make(const std::string& tag, Platform::Transform* parent = nullptr) {
        return GameObject::Create(tag, parent).AddComponent<Quitter>(&journal, tag);
    }

    Journal journal; // outlives the engine, whose end still writes to it
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

TEST_F(AppQuit, EnabledActiveComponentsHearItOnceInHierarchyOrderBeforeAnySceneGoes) {
    Quitter& a = Make("a");
    Make("a1", &a.transform());
    Make("b");
    Make("off").SetEnabled(false);
    Quitter& hidden = Make("hidden");
    Make("under hidden", &hidden.transform());
    hidden.gameObject().SetActive(false);
    Platform::Scene& second = engine->CreateScene("Second", 1);
    second.AddRoot(std::make_unique<GameObject>("c")).AddComponent<Quitter>(&journal, "c");
    engine->Step();

    engine->Quit();
    EXPECT_THAT(journal, ElementsAre("a quit", "a1 quit", "b quit", "c quit"));
    EXPECT_TRUE(engine->HasQuit());

    journal.clear();
    engine->Quit();
    engine.reset();
    for (const std::string& line : journal) {
        EXPECT_TRUE(line.ends_with("destroyed")) << "no second quit: " << line;
    }
}

TEST_F(AppQuit, AnEngineThatEndsUntoldTellsItsComponentsFirst) {
    Make("a");
    engine->Step();
    engine.reset();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "a quit") << "the scenes are still live";
    EXPECT_EQ(journal.back(), "a destroyed");
}

// Who hears it is fixed when it begins: a handler that switches another component off keeps it
// from hearing it, and one that switches a new object on does not add it.
TEST_F(AppQuit, AHandlerThatSwitchesOthersChangesOnlyWhetherTheyAreStillOn) {
    Quitter& a = Make("a");
    Quitter& b = Make("b");
    Quitter& later = Make("later");
    later.gameObject().SetActive(false);
    engine->Step();
    a.onQuit = [&] {
        b.SetEnabled(false);
        later.gameObject().SetActive(true);
    };
    engine->Quit();
    EXPECT_THAT(journal, ElementsAre("a quit"));
}

TEST_F(AppQuit, AHandlerThatThrowsIsLoggedAndTheOthersStillHearIt) {
    Make("a").onQuit = [] { throw std::runtime_error("cannot save"); };
    Make("b");
    engine->Step();
    const Platform::LogCapture log;
    engine->Quit();
    EXPECT_THAT(journal, ElementsAre("a quit", "b quit"));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Exception, "cannot save"));
}

} // namespace
