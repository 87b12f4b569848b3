/*
 * Exercises a pool that copies a scene template, hands the copies out by component type and takes
 * them back for reuse. MakePool() builds a scene text around the wanted count, storage parent and
 * template component, makes it live, and returns the pool, which has filled itself by then. Idle
 * objects wait in a queue, inactive; Get() takes from its front and activates, Release()
 * deactivates and puts at its back. The tests follow object identity and sibling order under the
 * parents to see which object went where.
 */
#include "ui/hud/ComponentPoolFactory.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Game::UI::ComponentPoolFactory;
using Platform::GameObject;
using testing::ElementsAre;

// A pooled thing: the component the pool's callers ask for.
class Note : public Platform::Component {};

class ComponentPoolFactoryTest : public testing::Test {
protected:
    // The registry has to know both names before a scene text that uses them is parsed.
    ComponentPoolFactoryTest() {
        Platform::ComponentRegistry::Instance().Register<ComponentPoolFactory>("ComponentPoolFactory");
        Platform::ComponentRegistry::Instance().Register<Note>("Note");
    }

    // A live scene with a template "Note" (a Note at local x = 2), a content parent, a storage parent
    // and the pool; `storage` says whether the pool gets the storage parent.
    ComponentPoolFactory& MakePool(int count, bool storage, const std::string& templateComponent = "Note") {
        // The count goes into the text unchecked, so a value out of range gets as far as the
        // loader, and a pool without storage has an explicit null there.
        const std::string text = R"({ "objects": [
            { "name": "Template", "id": "template", "active": false, "transform": { "position": [2, 0, 0] },
              "components": [ { "type": ")" +
                                 templateComponent +
                                 R"(" } ] },
            { "name": "Content", "id": "content" },
            { "name": "Storage", "id": "storage", "transform": { "position": [0, 50, 0] } },
            { "name": "Pool", "components": [ { "type": "ComponentPoolFactory", "fields": {
                "_template": "template", "_count": )" +
                                 std::to_string(count) + R"(, "_content": "content", "_poolStorage": )" +
                                 (storage ? "\"storage\"" : "null") + R"( } } ] } ] })";
        Platform::Scene& scene = engine.ActiveScene();
        scene.AddRoots(Platform::SceneFile::Parse(text, "pool.json"));
        // Reached only when the file was accepted; a refused one throws above and leaves both
        // pointers as they were.
        content = &scene.FindRoot("Content")->transform();
        storageParent = &scene.FindRoot("Storage")->transform();
        return *scene.FindRoot("Pool")->GetComponent<ComponentPoolFactory>();
    }

    // Lists direct children in sibling order, which the tests compare with the order of handing
    // out.
    static std::vector<GameObject*> Children(const Platform::Transform& parent) {
        std::vector<GameObject*> out;
        for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
            out.push_back(&parent.GetChild(i).gameObject());
        }
        return out;
    }

    Platform::Engine engine;
    Platform::Transform* content = nullptr;
    Platform::Transform* storageParent = nullptr;
};

TEST_F(ComponentPoolFactoryTest, StartsWithItsCountIdleAndHandsThemOutFirstInFirstOut) {
    ComponentPoolFactory& pool = MakePool(3, false);

    const std::vector<GameObject*> made = Children(*content);
    ASSERT_EQ(made.size(), 3u);
    for (GameObject* object : made) {
        EXPECT_FALSE(object->ActiveSelf());
    }
    // Counts the objects in use; the three idle ones do not show here.
    EXPECT_EQ(pool.CountInstances(), 0);

    Note* a = pool.Get<Note>();
    Note* b = pool.Get<Note>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(&a->gameObject(), made[0]);
    EXPECT_EQ(&b->gameObject(), made[1]);
    EXPECT_TRUE(a->gameObject().ActiveSelf());
    EXPECT_EQ(pool.CountInstances(), 2);

    // Released ones queue up behind the one that was never handed out.
    pool.Release(*a);
    EXPECT_FALSE(a->gameObject().ActiveSelf());
    EXPECT_EQ(&pool.Get<Note>()->gameObject(), made[2]);
    EXPECT_EQ(&pool.Get<Note>()->gameObject(), made[0]);

    // With nothing idle, a fresh copy of the template is made under the content.
    Note* fresh = pool.Get<Note>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(Children(*content).size(), 4u);
    // The copy keeps the template's local placement, x = 2.
    EXPECT_EQ(fresh->transform().LocalPosition(), glm::vec3(2, 0, 0));
    // In use are b, made[2], made[0] and the fresh one.
    EXPECT_EQ(pool.CountInstances(), 4);
}

TEST_F(ComponentPoolFactoryTest, ContentAsksForACountFromZeroToTheMaximum) {
    // Ties the constant to the 1000 written out in the expected message and to the 1001 tried
    // below.
    static_assert(ComponentPoolFactory::MaxCount == 1000);
    // The nearest values on either side of the range, and one far outside it.
    for (const int count : {-1, 1001, 100000}) {
        try {
            // Expected to throw while the file loads; coming back from it is the failure.
            MakePool(count, false);
            ADD_FAILURE() << "a pool of " << count << " was made";
        } catch (const Platform::SceneLoadError& e) {
            EXPECT_THAT(e.Problems(),
                        ElementsAre("pool.json: Pool: ComponentPoolFactory._count: " + std::to_string(count) +
                                    " is out of range: it must be from 0 to 1000"));
        }
    }
    // A refused file adds nothing; the largest count is made.
    EXPECT_EQ(Children(*MakePool(ComponentPoolFactory::MaxCount, false).Content()).size(), 1000u);
}

TEST_F(ComponentPoolFactoryTest, GetAtSiblingIndexZeroPutsTheObjectFirst) {
    ComponentPoolFactory& pool = MakePool(3, false);
    Note* a = pool.Get<Note>();
    Note* b = pool.Get<Note>();
    // An index places the object among its siblings. Without one, c would have stayed third,
    // behind a and b.
    Note* c = pool.Get<Note>(0);
    EXPECT_THAT(Children(*content), ElementsAre(&c->gameObject(), &a->gameObject(), &b->gameObject()));
}

TEST_F(ComponentPoolFactoryTest, ReleasingTwiceOrReleasingAStrangerDoesNothing) {
    ComponentPoolFactory& pool = MakePool(2, false);
    Note* a = pool.Get<Note>();
    pool.Release(*a);
    // The object is idle already, so it must not enter the queue again.
    pool.Release(*a);
    Note& stranger = GameObject::Create("Stranger").AddComponent<Note>();
    pool.Release(stranger);

    // The object never handed out, then a, once. The stranger did not join them and was not
    // deactivated either.
    EXPECT_EQ(pool.Idle().size(), 2u);
    EXPECT_TRUE(stranger.gameObject().ActiveSelf());
    // Had `a` been queued twice, two Gets would hand out the same object.
    Note* first = pool.Get<Note>();
    Note* second = pool.Get<Note>();
    EXPECT_NE(first, second);
    EXPECT_EQ(pool.CountInstances(), 2);
}

// Warming counts what the pool holds, in use and idle: it makes only the missing objects, keeps
// the idle ones first in line, and leaves the objects in use alone.
TEST_F(ComponentPoolFactoryTest, ReserveMakesOnlyWhatThePoolLacks) {
    ComponentPoolFactory& pool = MakePool(2, false);
    Note* inUse = pool.Get<Note>();
    // Remembered before warming, to show that new objects line up behind it.
    const Platform::GameObject* idle = pool.Idle().front();
    // The pool holds two, one in use and one idle, so it makes three more and has four idle.
    pool.Reserve(5);
    EXPECT_EQ(pool.CountInstances(), 1);
    EXPECT_EQ(pool.Idle().size(), 4u);
    EXPECT_EQ(pool.Idle().front(), idle) << "the idle object is handed out first still";
    EXPECT_TRUE(inUse->gameObject().ActiveSelf());
    for (const Platform::GameObject* object : pool.Idle()) {
        EXPECT_FALSE(object->ActiveSelf());
    }
    // It holds five by now; asking for fewer does not destroy the surplus.
    pool.Reserve(3);
    EXPECT_EQ(pool.Idle().size(), 4u) << "it holds more than asked already";
}

TEST_F(ComponentPoolFactoryTest, AStorageParentHoldsIdleObjectsUntilTheyAreHandedOutAgain) {
    ComponentPoolFactory& pool = MakePool(2, true);
    // With a storage parent the idle objects start out there and leave the content empty.
    EXPECT_EQ(Children(*content).size(), 0u);
    EXPECT_EQ(Children(*storageParent).size(), 2u);

    Note* a = pool.Get<Note>();
    EXPECT_EQ(a->transform().Parent(), content);
    // A placement unlike the template's, so that keeping it and resetting it can be told apart.
    a->transform().SetLocalPosition({1, 2, 3});
    pool.Release(*a);
    // Parked with its local placement, not its world placement.
    EXPECT_EQ(a->transform().Parent(), storageParent);
    // Storage stands at y = 50, so keeping the world placement would have given a local (1, -48,
    // 3).
    EXPECT_EQ(a->transform().LocalPosition(), glm::vec3(1, 2, 3));

    // Takes both objects, so that the release below has more than one to bring back.
    pool.Get<Note>();
    pool.Get<Note>();
    pool.ReleaseAllInstances();
    EXPECT_EQ(pool.CountInstances(), 0);
    EXPECT_EQ(Children(*storageParent).size(), 2u);

    // The queue is emptied at once, but the objects themselves are gone only after the next frame.
    pool.Dispose();
    EXPECT_TRUE(pool.Idle().empty());
    engine.Step();
    EXPECT_EQ(Children(*storageParent).size(), 0u);
}

TEST_F(ComponentPoolFactoryTest, AskingForAComponentTheTemplateLacksAnswersNoneAndLosesNothing) {
    // The template carries an Image and no Note, so the request below can never be met.
    ComponentPoolFactory& pool = MakePool(1, false, "Image");
    Platform::LogCapture log;
    EXPECT_EQ(pool.Get<Note>(), nullptr);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
    // The object taken for the failed request is idle again, not lost to the pool.
    EXPECT_EQ(pool.Idle().size(), 1u);
    // The same pool still serves a request for the component that its template does have.
    EXPECT_NE(pool.Get<Platform::Image>(), nullptr);
}

} // namespace
