// The frame's calls as the game sees them while components come, go and are switched during a
// frame, and the kept active flags and world poses after the changes that must clear them.

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

namespace {

using Platform::Engine;
using Platform::GameObject;
using testing::ElementsAre;

using Journal = std::vector<std::string>;

// Writes its Start, Update, LateUpdate and FixedUpdate into a journal, and runs an action the
// test gives it inside one of them.
class Probe : public Platform::Component {
public:
    Probe(Journal* journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onLate;

protected:
    void Start() override {
        Note("Start");
        Run(onStart);
    }
    void Update() override {
        Note("Update");
        Run(onUpdate);
    }
    void LateUpdate() override {
        Note("Late");
        Run(onLate);
    }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    static void Run(std::function<void()>& action) {
        if (action) {
            auto once = std::move(action);
            action = nullptr;
            once();
        }
    }
    void Note(const char* hook) { _journal->push_back(_tag + "." + hook); }
    Journal* _journal;
    std::string _tag;
};

// Lets its Update sleep on request.
class Sleeper : public Probe {
public:
    using Probe::Probe;
    void Sleep(bool asleep) { SetUpdateAsleep(asleep); }
    void SleepLate(bool asleep) { SetLateUpdateAsleep(asleep); }
};

// Overrides only Update, through a base that overrides nothing, and privately.
class QuietBase : public Platform::Component {};
class PrivateUpdater : public QuietBase {
public:
    int updates = 0;

private:
    void Update() override { ++updates; }
};

// Overrides only LateUpdate; Update is the base's.
class LateOnly : public Platform::Component {
public:
    int lates = 0;

protected:
    void LateUpdate() override { ++lates; }
};

class FrameOrder : public testing::Test {
protected:
    Probe& Make(const std::string& tag, Platform::Transform* parent = nullptr) {
        return GameObject::Create(tag, parent).AddComponent<Probe>(&journal, tag);
    }
    // The Update lines of one frame.
    Journal Frame() {
        journal.clear();
        engine.Step();
        Journal updates;
        for (const std::string& line : journal) {
            if (line.ends_with(".Update") || line.ends_with(".Start")) {
                updates.push_back(line);
            }
        }
        return updates;
    }

    Journal journal; // outlives the engine, whose shutdown still writes to it
    Engine engine;
};

TEST_F(FrameOrder, UpdatesFollowCreationOrderWhateverOrderTheyAreSwitchedBackOnIn) {
    Probe& a = Make("a");
    Make("b");
    Probe& c = Make("c");
    EXPECT_THAT(Frame(), ElementsAre("a.Start", "b.Start", "c.Start", "a.Update", "b.Update", "c.Update"));

    a.SetEnabled(false);
    c.gameObject().SetActive(false);
    EXPECT_THAT(Frame(), ElementsAre("b.Update"));
    c.gameObject().SetActive(true);
    a.SetEnabled(true);
    EXPECT_THAT(Frame(), ElementsAre("a.Update", "b.Update", "c.Update")) << "no second Start either";
}

TEST_F(FrameOrder, SwitchingDuringThePassCountsForWhatIsStillToCome) {
    Probe& a = Make("a");
    Probe& b = Make("b");
    Probe& c = Make("c");
    Probe& d = Make("d");
    Frame();
    a.SetEnabled(false);
    d.SetEnabled(false);
    Frame();

    // b switches a (already passed) and d (still to come) back on, and c (still to come) off.
    b.onUpdate = [&] {
        a.SetEnabled(true);
        d.SetEnabled(true);
        c.SetEnabled(false);
    };
    EXPECT_THAT(Frame(), ElementsAre("b.Update", "d.Update"));
    EXPECT_THAT(Frame(), ElementsAre("a.Update", "b.Update", "d.Update"));

    // A parent switched off during the pass stops its children at once.
    Probe& child = Make("e", &d.transform());
    Frame();
    a.onUpdate = [&] { d.gameObject().SetActive(false); };
    EXPECT_THAT(Frame(), ElementsAre("a.Update", "b.Update"));
    EXPECT_FALSE(child.IsActiveAndEnabled());
}

TEST_F(FrameOrder, ComponentsMadeInStartStartInTheSamePassThoseMadeInUpdateInTheNextFrame) {
    Probe& a = Make("a");
    a.onStart = [&] { Make("fromStart"); };
    Make("b").onUpdate = [&] { Make("fromUpdate"); };
    EXPECT_THAT(Frame(), ElementsAre("a.Start", "b.Start", "fromStart.Start", "a.Update", "b.Update",
                                     "fromStart.Update"));
    EXPECT_THAT(Frame(), ElementsAre("fromUpdate.Start", "a.Update", "b.Update", "fromStart.Update",
                                     "fromUpdate.Update"));

    // A component switched on during Start whose place comes before the one starting waits for
    // the next frame's Start, and gets no Update before it.
    Probe& early = Make("early");
    early.SetEnabled(false);
    Frame();
    Make("late").onStart = [&] { early.SetEnabled(true); };
    EXPECT_THAT(Frame(), ElementsAre("late.Start", "a.Update", "b.Update", "fromStart.Update",
                                     "fromUpdate.Update", "late.Update"));
    EXPECT_THAT(Frame(), ElementsAre("early.Start", "a.Update", "b.Update", "fromStart.Update",
                                     "fromUpdate.Update", "early.Update", "late.Update"));
}

TEST_F(FrameOrder, AnObjectDestroyedDuringUpdateFinishesTheFrameAndIsGoneInTheNext) {
    Probe& a = Make("a");
    Probe& b = Make("b");
    Make("c", &b.transform());
    Frame();
    a.onUpdate = [&] { GameObject::Destroy(b.gameObject()); };
    journal.clear();
    engine.Step();
    EXPECT_THAT(journal, ElementsAre("a.Update", "b.Update", "c.Update", "a.Late", "b.Late", "c.Late",
                                     "b.OnDestroy", "c.OnDestroy"));
    EXPECT_THAT(Frame(), ElementsAre("a.Update"));

    // Destroying itself in its own Update, and a scene destroyed in the middle of the pass.
    Probe& self = Make("self");
    Frame();
    self.onUpdate = [&] { GameObject::Destroy(self.gameObject()); };
    EXPECT_THAT(Frame(), ElementsAre("a.Update", "self.Update"));
    EXPECT_THAT(Frame(), ElementsAre("a.Update"));

    Platform::Scene& other = engine.CreateScene("Other", 1);
    auto root = std::make_unique<GameObject>("root");
    root->AddComponent<Probe>(&journal, "gone");
    other.AddRoot(std::move(root));
    Frame();
    a.onUpdate = [&] { engine.DestroyScene(other); };
    EXPECT_THAT(Frame(), ElementsAre("a.Update"));
}

TEST_F(FrameOrder, ASleepingUpdateIsSkippedUntilWokenAndWakesInItsPlace) {
    Probe& a = Make("a");
    auto& s = GameObject::Create("s").AddComponent<Sleeper>(&journal, "s");
    Make("c");
    s.Sleep(true);
    EXPECT_THAT(Frame(), ElementsAre("a.Start", "s.Start", "c.Start", "a.Update", "c.Update"))
        << "it starts all the same";
    journal.clear();
    engine.Step();
    EXPECT_THAT(journal, ElementsAre("a.Update", "c.Update", "a.Late", "s.Late", "c.Late"))
        << "the other hooks go on";

    a.onUpdate = [&] { s.Sleep(false); };
    EXPECT_THAT(Frame(), ElementsAre("a.Update", "s.Update", "c.Update"));
    // Disabled and enabled again while asleep, it stays asleep.
    s.Sleep(true);
    s.SetEnabled(false);
    s.SetEnabled(true);
    EXPECT_THAT(Frame(), ElementsAre("a.Update", "c.Update"));
}

TEST_F(FrameOrder, ASleepingLateUpdateIsSkippedUntilWokenAndWakesInItsPlace) {
    const auto lates = [&] {
        journal.clear();
        engine.Step();
        Journal out;
        for (const std::string& line : journal) {
            if (line.ends_with(".Late")) {
                out.push_back(line);
            }
        }
        return out;
    };
    Probe& a = Make("a");
    auto& s = GameObject::Create("s").AddComponent<Sleeper>(&journal, "s");
    Probe& c = Make("c");
    s.SleepLate(true);
    journal.clear();
    engine.Step();
    EXPECT_THAT(journal, ElementsAre("a.Start", "s.Start", "c.Start", "a.Update", "s.Update", "c.Update",
                                     "a.Late", "c.Late"))
        << "it starts and updates all the same";

    // Woken in the pass by one before it: called in that pass, in its place.
    a.onLate = [&] { s.SleepLate(false); };
    EXPECT_THAT(lates(), ElementsAre("a.Late", "s.Late", "c.Late"));
    // Asleep again in its own LateUpdate: called no more, the ones after it still are.
    s.onLate = [&] { s.SleepLate(true); };
    EXPECT_THAT(lates(), ElementsAre("a.Late", "s.Late", "c.Late"));
    EXPECT_THAT(lates(), ElementsAre("a.Late", "c.Late"));
    // Woken in the pass by one after it: its place was passed, so from the next frame on.
    c.onLate = [&] { s.SleepLate(false); };
    EXPECT_THAT(lates(), ElementsAre("a.Late", "c.Late"));
    EXPECT_THAT(lates(), ElementsAre("a.Late", "s.Late", "c.Late"));
    // Woken during Update: called in that frame's pass.
    s.SleepLate(true);
    EXPECT_THAT(lates(), ElementsAre("a.Late", "c.Late"));
    a.onUpdate = [&] { s.SleepLate(false); };
    EXPECT_THAT(lates(), ElementsAre("a.Late", "s.Late", "c.Late"));

    // Disabled and enabled again while asleep, it stays asleep; woken while disabled, it is
    // called once enabled again.
    s.SleepLate(true);
    s.SetEnabled(false);
    s.SetEnabled(true);
    EXPECT_THAT(lates(), ElementsAre("a.Late", "c.Late"));
    s.gameObject().SetActive(false);
    s.SleepLate(false);
    EXPECT_THAT(lates(), ElementsAre("a.Late", "c.Late"));
    s.gameObject().SetActive(true);
    EXPECT_THAT(lates(), ElementsAre("a.Late", "s.Late", "c.Late"));
    // Its Update sleeps on its own.
    s.Sleep(true);
    EXPECT_THAT(Frame(), ElementsAre("a.Update", "c.Update"));
    EXPECT_THAT(lates(), ElementsAre("a.Late", "s.Late", "c.Late"));
}

TEST_F(FrameOrder, AComponentAsleepBeforeItStartsIsNotCalledUntilWoken) {
    auto& s = GameObject::Create("s").AddComponent<Sleeper>(&journal, "s");
    s.SleepLate(true);
    s.Sleep(true);
    journal.clear();
    engine.Step();
    EXPECT_THAT(journal, ElementsAre("s.Start"));
    s.SleepLate(false);
    s.Sleep(false);
    journal.clear();
    engine.Step();
    EXPECT_THAT(journal, ElementsAre("s.Update", "s.Late"));
}

TEST_F(FrameOrder, HooksRunForEveryClassThatHasThemHoweverItWasAdded) {
    GameObject& object = GameObject::Create("o");
    auto& privately = object.AddComponent<PrivateUpdater>();
    auto& late = object.AddComponent<LateOnly>();
    // Added without its type: every hook is called, and the base's do nothing.
    auto& untyped = static_cast<PrivateUpdater&>(object.AddComponent(std::make_unique<PrivateUpdater>()));
    engine.StepFrames(3);
    EXPECT_EQ(privately.updates, 3);
    EXPECT_EQ(untyped.updates, 3);
    EXPECT_EQ(late.lates, 3);
}

TEST_F(FrameOrder, ActiveInHierarchyFollowsSwitchesAndMoves) {
    GameObject& top = GameObject::Create("top");
    GameObject& middle = GameObject::Create("middle", &top.transform());
    GameObject& leaf = GameObject::Create("leaf", &middle.transform());
    GameObject& off = GameObject::Create("off", &middle.transform());
    off.SetActive(false);
    GameObject& offChild = GameObject::Create("offChild", &off.transform());
    GameObject& elsewhere = GameObject::Create("elsewhere");
    Probe& probe = leaf.AddComponent<Probe>(&journal, "leaf");
    Frame();

    top.SetActive(false);
    EXPECT_FALSE(middle.ActiveInHierarchy());
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    off.SetActive(true);
    EXPECT_FALSE(offChild.ActiveInHierarchy()) << "an ancestor is still off";
    top.SetActive(true);
    EXPECT_TRUE(offChild.ActiveInHierarchy());
    off.SetActive(false);
    EXPECT_FALSE(offChild.ActiveInHierarchy());
    EXPECT_TRUE(leaf.ActiveInHierarchy());

    // Moved under an inactive object and back, and a detached tree joining a live parent.
    elsewhere.SetActive(false);
    middle.transform().SetParent(&elsewhere.transform());
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    EXPECT_THAT(Frame(), ElementsAre());
    middle.transform().SetParent(&top.transform());
    EXPECT_TRUE(leaf.ActiveInHierarchy());
    EXPECT_TRUE(probe.IsActiveAndEnabled());
    EXPECT_THAT(Frame(), ElementsAre("leaf.Update"));

    auto detached = std::make_unique<GameObject>("detached");
    detached->SetActive(false);
    GameObject& inner = detached->AddChild(std::make_unique<GameObject>("inner"));
    EXPECT_FALSE(inner.ActiveInHierarchy());
    GameObject& joined = off.AddChild(std::move(detached));
    joined.SetActive(true);
    EXPECT_FALSE(inner.ActiveInHierarchy()) << "under 'off'";
    off.SetActive(true);
    EXPECT_TRUE(inner.ActiveInHierarchy());
}

// The world pose worked out from scratch by walking up the parents.
glm::mat4 FromScratch(const Platform::Transform& t) {
    const Platform::Transform* parent = t.Parent();
    return parent != nullptr ? FromScratch(*parent) * t.LocalMatrix() : t.LocalMatrix();
}
glm::quat RotationFromScratch(const Platform::Transform& t) {
    const Platform::Transform* parent = t.Parent();
    return parent != nullptr ? RotationFromScratch(*parent) * t.LocalRotation() : t.LocalRotation();
}

TEST(KeptWorldPose, MatchesTheWorkedOutPoseAfterEveryKindOfChange) {
    Engine engine;
    std::vector<Platform::Transform*> nodes;
    nodes.push_back(&GameObject::Create("n0").transform());
    for (int i = 1; i < 8; ++i) {
        nodes.push_back(
            &GameObject::Create("n" + std::to_string(i), nodes[static_cast<std::size_t>(i / 2)]).transform());
    }
    std::mt19937 random(11);
    auto pick = [&] {
        return nodes[std::uniform_int_distribution<std::size_t>(0, nodes.size() - 1)(random)];
    };
    auto value = [&] { return std::uniform_real_distribution<float>(-3.0f, 3.0f)(random); };
    for (int step = 0; step < 400; ++step) {
        Platform::Transform& t = *pick();
        switch (step % 7) {
        case 0:
            t.SetLocalPosition({value(), value(), value()});
            break;
        case 1:
            t.SetLocalEulerAngles({30.0f * value(), 60.0f * value(), 10.0f * value()});
            break;
        case 2:
            t.SetLocalScale({1.0f + 0.08f * value(), 1.1f, 0.9f});
            break;
        case 3:
            t.SetPosition({value(), value(), value()});
            break;
        case 4:
            t.SetRotation(Platform::Transform::FromEuler({0.0f, 90.0f * value(), 0.0f}));
            break;
        case 5: {
            Platform::Transform& other = *pick();
            bool ancestor = false;
            for (const Platform::Transform* p = &other; p != nullptr; p = p->Parent()) {
                ancestor = ancestor || p == &t;
            }
            if (!ancestor) {
                t.SetParent(&other, step % 2 == 0);
            }
            break;
        }
        default:
            t.SetParent(nullptr);
            break;
        }
        for (const Platform::Transform* n : nodes) {
            const glm::mat4 expected = FromScratch(*n);
            const glm::vec3 position(expected[3]);
            const float tolerance = 1e-4f * (1.0f + glm::length(position));
            SCOPED_TRACE(testing::Message() << "step " << step << ", " << n->gameObject().Name());
            ASSERT_LT(glm::distance(n->Position(), position), tolerance);
            ASSERT_LT(
                glm::distance(n->TransformPoint({1, 2, 3}), glm::vec3(expected * glm::vec4(1, 2, 3, 1))),
                tolerance);
            ASSERT_LT(glm::distance(n->InverseTransformPoint(position), glm::vec3(0.0f)), tolerance);
            ASSERT_GT(std::abs(glm::dot(n->Rotation(), RotationFromScratch(*n))), 1.0f - 1e-5f);
        }
    }
}

} // namespace
