/*
 * Checks how Platform::Instantiate copies object trees: from a live object, from a prefab template
 * and from a single component. The fixture supplies the engine and a shared journal in which Probe
 * components note their lifecycle hooks, so both the remapping of pointers and the order of hooks
 * can be compared exactly. Objects are wired up first, then copied, and the copy is inspected
 * beside its source.
 */
#include "SceneTestSupport.h"

#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Platform::GameObject;
using SceneTest::Probe;
using testing::ElementsAre;

class InstantiateTest : public SceneTest::SceneFixture {};

TEST_F(InstantiateTest, CopyRemapsReferencesInsideTheTreeAndKeepsThoseOutside) {
    GameObject& outside = GameObject::Create("Outside");
    GameObject& original = GameObject::Create("Room");
    original.transform().SetLocalPosition({1, 2, 3});
    GameObject& bed = GameObject::Create("Bed", &original.transform());
    // Switched off before it gets components, so the copy has an inactive branch whose hooks must
    // not run.
    bed.SetActive(false);
    auto& shape = bed.AddComponent<Platform::Shape>();
    shape.Size = {2, 1, 1};
    auto& probe = original.AddComponent<Probe>();
    auto& bedProbe = bed.AddComponent<Probe>();
    bedProbe.SetEnabled(false);
    probe.Label = "room";
    probe.Count = 5;
    probe.Feeling = SceneTest::Mood::Busy;
    probe.Rows = {{1, 2.0f, {7}}, {3, 4.0f, {}}};
    probe.Target = &outside;
    probe.Anchor = &bed.transform();
    probe.Floor = &shape;
    probe.Buddy = &bedProbe;
    probe.Points = {&bed.transform(), &outside.transform()};
    // Closes a loop between parent and child: the copy has to resolve one reference down the tree
    // and one up it, whichever object is made first.
    bedProbe.Buddy = &probe;
    // Setup on live objects may already have written hooks; from here the journal holds the copy's
    // alone.
    journal.clear();

    GameObject& copy = Platform::Instantiate(original);
    GameObject* copiedBed = copy.Find("Bed");
    ASSERT_NE(copiedBed, nullptr);
    ASSERT_NE(copiedBed, &bed);
    const Probe& cp = *copy.GetComponent<Probe>();
    EXPECT_EQ(cp.Label, "room");
    EXPECT_EQ(cp.Count, 5);
    EXPECT_EQ(cp.Feeling, SceneTest::Mood::Busy);
    ASSERT_EQ(cp.Rows.size(), 2u);
    EXPECT_THAT(cp.Rows[0].Steps, ElementsAre(7));
    EXPECT_EQ(copy.transform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_FALSE(copiedBed->ActiveSelf());
    EXPECT_FALSE(copiedBed->GetComponent<Probe>()->Enabled());
    EXPECT_EQ(copiedBed->GetComponent<Platform::Shape>()->Size, glm::vec3(2, 1, 1));

    EXPECT_EQ(cp.Target, &outside) << "outside the copied tree: kept";
    EXPECT_EQ(cp.Anchor, &copiedBed->transform());
    EXPECT_EQ(cp.Floor, copiedBed->GetComponent<Platform::Shape>());
    EXPECT_EQ(cp.Buddy, copiedBed->GetComponent<Probe>());
    EXPECT_EQ(copiedBed->GetComponent<Probe>()->Buddy, &cp);
    EXPECT_THAT(cp.Points, ElementsAre(&copiedBed->transform(), &outside.transform()));

    EXPECT_EQ(probe.Anchor, &bed.transform()) << "the original is unchanged";
    EXPECT_EQ(&copy.GetScene()->RootObjects().back()->transform(), &copy.transform());
    EXPECT_THAT(journal, ElementsAre("room.Awake", "room.OnEnable")) << "the inactive bed waits";
}

TEST_F(InstantiateTest, TemplatesCopyIntoLiveObjectsAwakeningTheWholeCopyFirst) {
    const GameObject& room = Platform::Prefab::Load("Room");
    GameObject& parent = GameObject::Create("Floor2");
    parent.transform().SetLocalPosition({0, 3, 0});

    // The pose is in world space. With the parent at (0, 3, 0) the copy must land at (4, 3, 0);
    // taken as a local offset it would end at (4, 6, 0). The quaternion lists w first, so this is
    // no rotation.
    GameObject& copy =
        Platform::Instantiate(room, glm::vec3(4, 3, 0), glm::quat(1, 0, 0, 0), &parent.transform());
    EXPECT_EQ(copy.Parent(), &parent);
    EXPECT_LT(glm::distance(copy.transform().Position(), glm::vec3(4, 3, 0)), 1e-4f);
    EXPECT_TRUE(copy.IsLive());
    EXPECT_FALSE(room.IsLive());
    EXPECT_THAT(journal, ElementsAre("room.Awake", "door.Awake", "room.OnEnable", "door.OnEnable"));
    GameObject* door = copy.Find("Door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetComponent<Probe>()->Target, door)
        << "the nested template's reference follows the copy";
    EXPECT_EQ(copy.GetComponent<Probe>()->Buddy, door->GetComponent<Probe>());

    // A copy of a component gives back the copied component.
    Probe& doorCopy = Platform::Instantiate(*door->GetComponent<Probe>());
    EXPECT_NE(&doorCopy, door->GetComponent<Probe>());
    // The door's probe targets its own object, which is inside what is copied, so the reference
    // moves to the new object.
    EXPECT_EQ(doorCopy.Target, &doorCopy.gameObject());
    EXPECT_EQ(doorCopy.gameObject().Parent(), nullptr);
}

TEST_F(InstantiateTest, AnUnregisteredComponentTypeCannotBeCopied) {
    struct Unlisted : Platform::Component {};
    GameObject& original = GameObject::Create("Odd");
    original.AddComponent<Unlisted>();
    // Counted after the original exists, so an equal count after the throw shows that no half-made
    // copy stayed in the scene.
    const std::size_t roots = engine->ActiveScene().RootCount();
    EXPECT_THROW(Platform::Instantiate(original), std::logic_error);
    EXPECT_EQ(engine->ActiveScene().RootCount(), roots);
}

} // namespace
