/*
 * Runs scenes through SceneManager's loads and unloads and checks both the state afterwards and
 * the order of events on the way. An asynchronous call only hands out an operation; a later
 * engine->Step() carries it out, and then the operation tells success, scene and problems. Listen
 * feeds hooks and notifications into the same journal that receives the components' life-cycle
 * calls, so one list shows how they interleave. Tests clear that journal after set-up so that it
 * holds only the steps being checked.
 */
#include "SceneTestSupport.h"

#include "platform/log/Log.h"
#include "platform/resources/ContentError.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Platform::LoadSceneMode;
using Platform::Scene;
using Platform::SceneManager;
using testing::ElementsAre;
using testing::HasSubstr;

class SceneManagerTest : public SceneTest::SceneFixture {
protected:
    // The callbacks capture this, so they are taken out here, while the journal they write to
    // still exists: this body runs before the base class is torn down. It also runs for tests that
    // have already removed some callbacks, so removing an owner that is no longer registered has
    // to be harmless.
    ~SceneManagerTest() override {
        if (engine) {
            SceneManager::RemoveSceneLoaded(this);
            SceneManager::RemoveLoadedHook(this);
            SceneManager::RemoveUnloadingHook(this);
            SceneManager::RemoveLoadFailed(this);
        }
    }
    // Every notification and hook, in order, into the journal.
    void Listen() {
        // The first argument is the owner key by which the callback is removed later; the lambda
        // captures the same pointer to reach the journal.
        SceneManager::AddLoadedHook(this, [this](Scene& s) { journal.push_back("hook " + s.Name()); });
        SceneManager::AddSceneLoaded(this, [this](Scene& s, LoadSceneMode mode) {
            journal.push_back("loaded " + s.Name() +
                              (mode == LoadSceneMode::Additive ? " additive" : " single"));
        });
        SceneManager::AddUnloadingHook(this,
                                       [this](Scene& s) { journal.push_back("unloading " + s.Name()); });
        // A failed load has no scene and so no name; the build index identifies it.
        SceneManager::AddLoadFailed(this, [this](const Platform::SceneOperation& op) {
            journal.push_back("failed " + std::to_string(op.BuildIndex()));
        });
    }
};

TEST_F(SceneManagerTest, AsyncLoadCompletesOnALaterFrameThenNotifies) {
    EXPECT_EQ(SceneManager::BuildSceneCount(), 4);
    Scene& start = SceneManager::LoadScene(0);
    EXPECT_EQ(start.Name(), "start");
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    Listen();
    journal.clear();

    // No mode is given, and the notification below says additive, so that is the default here.
    const auto op = SceneManager::LoadSceneAsync(1);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(SceneManager::SceneCount(), 1) << "nothing happens inside the call";
    EXPECT_TRUE(journal.empty());

    engine->Step();
    ASSERT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Succeeded());
    ASSERT_NE(op->GetScene(), nullptr);
    Scene& hotel = *op->GetScene();
    EXPECT_EQ(hotel.Name(), "hotel");
    EXPECT_EQ(hotel.BuildIndex(), 1);
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_EQ(&SceneManager::GetSceneAt(0), &start);
    EXPECT_EQ(&SceneManager::GetSceneAt(1), &hotel);
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(1), &hotel);
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(2), nullptr);
    EXPECT_EQ(&SceneManager::GetActiveScene(), &start) << "an additive load leaves the active scene";
    ASSERT_EQ(hotel.RootObjects().size(), 4u);
    EXPECT_EQ(hotel.RootObjects()[0]->Name(), "Level");

    // Live first, then the hooks, then the notification; Start before the first Update.
    const auto hook = std::find(journal.begin(), journal.end(), "hook hotel");
    ASSERT_NE(hook, journal.end());
    // std::find returns the end of its range when nothing matches, so a result equal to hook means
    // that lobby.Start did not come before the hook. The next line is the reverse: door.OnEnable
    // did.
    EXPECT_EQ(std::find(journal.begin(), hook, "lobby.Start"), hook);
    EXPECT_NE(std::find(journal.begin(), hook, "door.OnEnable"), hook);
    EXPECT_EQ(*(hook + 1), "loaded hotel additive");
    EXPECT_EQ(journal.back(), "door.Start");

    // Removed by owner: no more notifications.
    SceneManager::RemoveSceneLoaded(this);
    SceneManager::RemoveLoadedHook(this);
    journal.clear();
    // Build index 0 is already loaded. The count of 3 below shows that loading it again adds
    // another scene instead of reusing the first.
    SceneManager::LoadSceneAsync(0);
    engine->Step();
    EXPECT_EQ(SceneManager::SceneCount(), 3);
    EXPECT_THAT(journal, ElementsAre("boot.Awake", "boot.OnEnable", "boot.Start"));
}

TEST_F(SceneManagerTest, UnloadCompletesOnALaterFrameAndDestroysTheScene) {
    SceneManager::LoadScene(0);
    Scene& hotel = SceneManager::LoadScene(1, LoadSceneMode::Additive);
    engine->Step();
    Listen();
    journal.clear();

    const auto byScene = SceneManager::UnloadSceneAsync(hotel);
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    // This frame destroys the scene, so the reference hotel must not be used from here on; the
    // later unload goes by build index.
    engine->Step();
    EXPECT_TRUE(byScene->Succeeded());
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(1), nullptr);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "unloading hotel");
    // One entry for each of the hotel's two Room instances.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "room.OnDestroy"), 2);

    // Unloading what is no longer loaded fails, logged, and leaves the rest.
    Platform::LogCapture log;
    const auto again = SceneManager::UnloadSceneAsync(1);
    engine->Step();
    EXPECT_TRUE(again->IsDone());
    EXPECT_FALSE(again->Succeeded());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "build index 1: it is not loaded"));
    EXPECT_EQ(SceneManager::SceneCount(), 1);

    // Single mode replaces every loaded scene.
    journal.clear();
    SceneManager::LoadSceneAsync(1, LoadSceneMode::Single);
    engine->Step();
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneAt(0).Name(), "hotel");
    EXPECT_EQ(&SceneManager::GetActiveScene(), &SceneManager::GetSceneAt(0));
    // The old scene's unloading is the first entry, ahead of any Awake in the new hotel.
    EXPECT_EQ(journal.front(), "unloading start");
}

TEST_F(SceneManagerTest, ABrokenSceneIsLoggedAndReportedAsAFailureWithNothingLoaded) {
    SceneManager::LoadScene(0);
    Listen();
    journal.clear();
    Platform::LogCapture log;
    std::vector<std::string> completed;
    const auto op = SceneManager::LoadSceneAsync(2);
    op->OnCompleted([&](const Platform::SceneOperation& done) {
        completed.push_back(done.Succeeded() ? "ok" : "failed");
    });
    // A bad index does not throw at the call; it gives an operation that fails in the Step below,
    // like the broken scene.
    const auto outOfRange = SceneManager::LoadSceneAsync(9);
    engine->Step();

    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Succeeded());
    EXPECT_EQ(op->GetScene(), nullptr);
    EXPECT_THAT(op->Problems(),
                ElementsAre(HasSubstr("broken_scene.json: Lobby: Probe.Count"),
                            HasSubstr("broken_scene.json: Lobby: Probe.Target: dangling reference 'ghost'")));
    // Two problems from the broken scene plus one for index 9 make 3.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 3u) << "one line per problem, both operations";
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "broken_scene.json: Lobby: Probe.Target"));
    EXPECT_THAT(outOfRange->Problems(),
                ElementsAre(HasSubstr("build index 9 is out of range (4 scenes in build.json)")));
    EXPECT_THAT(completed, ElementsAre("failed"));
    // The failures come in the order of the requests. boot.Start belongs to scene 0, which has had
    // no frame since it was loaded.
    EXPECT_THAT(journal, ElementsAre("failed 2", "failed 9", "boot.Start")) << "no lobby object went live";
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    // The synchronous call throws instead of returning a failed operation. Even in Single mode the
    // old scene must survive, so the new file has to be checked before anything is unloaded.
    EXPECT_THROW(SceneManager::LoadScene(2, LoadSceneMode::Single), Platform::SceneLoadError);
    EXPECT_EQ(SceneManager::SceneCount(), 1) << "a failed single load keeps the loaded scenes";
}

TEST_F(SceneManagerTest, ObjectsThatDestroyEachOtherOnDestroyUnloadCleanly) {
    SceneManager::LoadScene(0);
    Scene& mutual = SceneManager::LoadScene(3, LoadSceneMode::Additive);
    engine->Step();
    // One object already queued for destruction when the scene goes.
    Platform::GameObject::Destroy(*mutual.RootObjects()[1]->Find("B1"));
    SceneManager::UnloadSceneAsync(mutual);
    engine->Step();
    // The scene is gone by this second frame, so a leftover entry in the destruction queue would
    // show up here.
    engine->Step();
    EXPECT_EQ(SceneManager::SceneCount(), 1);

    // The same straight through the engine, with a destroy queued in the same frame.
    Scene& again = SceneManager::LoadScene(3, LoadSceneMode::Additive);
    Platform::GameObject::Destroy(*again.RootObjects()[0]);
    // Goes past SceneManager, which must still report one scene fewer afterwards.
    engine->DestroyScene(again);
    engine->Step();
    EXPECT_EQ(SceneManager::SceneCount(), 1);
}

} // namespace
