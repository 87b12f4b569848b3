/*
 * Exercises the engine's object model: lifecycle hooks, hierarchy queries, transform arithmetic
 * and its kept world poses, seeded random draws, and the frame clock. Tests that need a scene
 * build an Engine first, because static calls such as GameObject::Create and Time::DeltaTime reach
 * it without being handed it. Components are then attached and Engine::Step runs frames, after
 * which a journal or a counter shows which hooks ran. Expected values are worked out by hand or by
 * a second, plainer calculation.
 */
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/resources/ContentError.h"
#include "platform/resources/ContentProblems.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using Platform::Engine;
using Platform::GameObject;
using testing::ElementsAre;

// Writes every hook it receives into a shared journal.
class Recorder : public Platform::Component {
public:
    // The journal is borrowed, not owned, and must outlive the component, since OnDisable and
    // OnDestroy write to it too.
    Recorder(std::vector<std::string>* journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}
    bool throwOnUpdate = false;
    int updates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    // Counts frames instead of noting them, so the journal stays short enough to compare whole.
    // The count goes up before the throw, so a failing update is counted as well.
    void Update() override {
        ++updates;
        if (throwOnUpdate) {
            throw std::runtime_error("boom in " + _tag);
        }
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { _journal->push_back(_tag + "." + hook); }
    std::vector<std::string>* _journal;
    std::string _tag;
};

TEST(ObjectLifecycle, TreeJoiningASceneAwakesAllBeforeEnablingAndStartsBeforeFirstUpdate) {
    std::vector<std::string> journal; // outlives the engine, whose shutdown still writes to it
    Engine engine;
    auto root = std::make_unique<GameObject>("root");
    root->AddComponent<Recorder>(&journal, "a");
    auto child = std::make_unique<GameObject>("child");
    child->AddComponent<Recorder>(&journal, "b");
    // Added before the active child and still absent from the first journal below: an inactive
    // object does not even get Awake when its tree joins the scene.
    auto& hidden = root->AddChild(std::make_unique<GameObject>("hidden"));
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>(&journal, "h");
    root->AddChild(std::move(child));
    EXPECT_TRUE(journal.empty()) << "a detached tree runs no hooks";

    engine.ActiveScene().AddRoot(std::move(root));
    EXPECT_THAT(journal, ElementsAre("a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"));
    journal.clear();
    engine.Step();
    EXPECT_THAT(journal, ElementsAre("a.Start", "b.Start"));
    journal.clear();

    // Awake was only put off. Activation runs it and OnEnable inside this call, with no Step
    // needed.
    hidden.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("h.Awake", "h.OnEnable"));
}

TEST(ObjectLifecycle, DeactivatingAParentDisablesTheSubtreeAndStopsUpdates) {
    std::vector<std::string> journal; // outlives the engine, whose shutdown still writes to it
    Engine engine;
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    auto& rec = child.AddComponent<Recorder>(&journal, "c");
    engine.Step();
    EXPECT_EQ(rec.updates, 1);
    journal.clear();
    // OnDisable reaches the child at once, within the call. The child's own flag stays true, while
    // its state in the hierarchy also depends on its parents.
    parent.SetActive(false);
    EXPECT_THAT(journal, ElementsAre("c.OnDisable"));
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    engine.Step();
    EXPECT_EQ(rec.updates, 1);
}

TEST(ObjectLifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    std::vector<std::string> journal; // outlives the engine, whose shutdown still writes to it
    Engine engine;
    GameObject& obj = GameObject::Create("doomed");
    obj.AddComponent<Recorder>(&journal, "d");
    GameObject::Create("kid", &obj.transform()).AddComponent<Recorder>(&journal, "k");
    engine.Step();
    journal.clear();
    GameObject::Destroy(obj);
    GameObject::Destroy(obj); // twice is harmless
    EXPECT_EQ(engine.ActiveScene().RootCount(), 1u);
    EXPECT_TRUE(journal.empty());
    engine.Step();
    // Each object is disabled and destroyed before its child's turn comes, unlike joining a scene,
    // where the Awake calls all precede the enabling. One entry of each kind also shows that the
    // second Destroy added nothing.
    EXPECT_THAT(journal, ElementsAre("d.OnDisable", "d.OnDestroy", "k.OnDisable", "k.OnDestroy"));
    EXPECT_EQ(engine.ActiveScene().RootCount(), 0u);
}

TEST(ObjectLifecycle, AnExceptionFromUpdateIsLoggedAndTheFrameGoesOn) {
    std::vector<std::string> journal;
    Engine engine;
    Platform::LogCapture log;
    auto& first = GameObject::Create("first").AddComponent<Recorder>(&journal, "first");
    auto& second = GameObject::Create("second").AddComponent<Recorder>(&journal, "second");
    // Two log entries after two steps show that the throwing component is not switched off, and
    // second still gets both of its updates.
    first.throwOnUpdate = true;
    engine.Step();
    engine.Step();
    EXPECT_EQ(second.updates, 2);
    EXPECT_EQ(log.Count(Platform::LogLevel::Exception), 2u);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Exception, "boom in first"));
}

TEST(Hierarchy, ComponentsInChildrenComeInHierarchyOrderWithOrWithoutInactive) {
    std::vector<std::string> journal; // outlives the engine, whose shutdown still writes to it
    Engine engine;
    GameObject& root = GameObject::Create("root");
    GameObject& a = GameObject::Create("a", &root.transform());
    GameObject& a1 = GameObject::Create("a1", &a.transform());
    GameObject& b = GameObject::Create("b", &root.transform());
    // Added in the order a1, b, a, so the expected a, a1, b follows the tree, parent before child,
    // and not the order of adding.
    auto& ra1 = a1.AddComponent<Recorder>(&journal, "a1");
    auto& rb = b.AddComponent<Recorder>(&journal, "b");
    auto& ra = a.AddComponent<Recorder>(&journal, "a");
    a.SetActive(false);

    EXPECT_THAT(root.GetComponentsInChildren<Recorder>(), ElementsAre(&rb));
    EXPECT_THAT(root.GetComponentsInChildren<Recorder>(true), ElementsAre(&ra, &ra1, &rb));
    EXPECT_EQ(root.Find("a/a1"), &a1);
    EXPECT_EQ(root.Find("a/missing"), nullptr);
    EXPECT_EQ(a1.Path(), "root/a/a1");

    b.transform().SetAsFirstSibling();
    EXPECT_EQ(&root.Child(0), &b);
    EXPECT_EQ(b.transform().GetSiblingIndex(), 0);
}

TEST(TransformMath, EulerAnglesRoundTripAndPositiveYawTurnsForwardTowardPlusX) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;
    };
    // Forward starts as +Z. For (30, 45, 10) it is x = cos 30 * sin 45 = 0.6124, y = -sin 30 =
    // -0.5 and z = cos 30 * cos 45 = 0.6124; the roll of 10 turns about the forward axis and
    // changes nothing. Positive pitch looks down.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},    {{0, 90, 0}, {1, 0, 0}},  {{0, 180, 0}, {0, 0, -1}},
        {{0, 270, 0}, {-1, 0, 0}}, {{90, 0, 0}, {0, -1, 0}}, {{30, 45, 10}, {0.6124f, -0.5f, 0.6124f}},
    };
    for (const Case& c : cases) {
        Engine engine;
        Platform::Transform& t = GameObject::Create("t").transform();
        t.SetEulerAngles(c.euler);
        const glm::vec3 f = t.Forward();
        EXPECT_NEAR(f.x, c.forward.x, 1e-3f) << c.euler.y;
        EXPECT_NEAR(f.y, c.forward.y, 1e-3f);
        EXPECT_NEAR(f.z, c.forward.z, 1e-3f);
        const glm::vec3 back = t.EulerAngles();
        EXPECT_NEAR(back.x, c.euler.x, 1e-2f);
        // At a pitch of 90 degrees yaw and roll turn about the same line, so many pairs describe
        // one rotation and only the pitch can be compared.
        if (c.euler.x < 89.0f) {
            EXPECT_NEAR(back.y, c.euler.y, 1e-2f);
            EXPECT_NEAR(back.z, c.euler.z, 1e-2f);
        }
    }
}

TEST(TransformMath, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    Engine engine;
    Platform::Transform& parent = GameObject::Create("p").transform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Platform::Transform& child = GameObject::Create("c").transform();
    child.SetPosition({10, 0, 4});

    // Worked backwards: the world offset from the parent is (0, 0, 4). Undoing the 90 degree yaw
    // gives (-4, 0, 0), and dividing by the scale of 2 gives the local (-2, 0, 0).
    child.SetParent(&parent);
    EXPECT_NEAR(glm::distance(child.Position(), glm::vec3(10, 0, 4)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(child.LocalPosition(), glm::vec3(-2, 0, 0)), 0.0f, 1e-4f);

    Platform::Transform& other = GameObject::Create("o").transform();
    other.SetLocalPosition({1, 0, 0});
    // With false the local values are kept and the world pose moves: (1, 0, 0) is scaled to (2, 0,
    // 0), turned to (0, 0, -2), then shifted by the parent to (10, 0, -2).
    other.SetParent(&parent, false);
    EXPECT_NEAR(glm::distance(other.Position(), glm::vec3(10, 0, -2)), 0.0f, 1e-4f);
    EXPECT_THROW(parent.SetParent(&child), std::logic_error);
}

struct FreshPose {
    glm::mat4 matrix;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 lossyScale;
};

// The world pose worked out from the local values up the parents, with nothing kept.
FreshPose Fresh(const Platform::Transform& t) {
    if (const Platform::Transform* parent = t.Parent()) {
        const FreshPose above = Fresh(*parent);
        // Results are compared for exact equality, so the order of these products matters:
        // regrouping them can change the last bits. The 1 in the fourth component lets the
        // parent's translation apply to the point. Scales multiply component by component, without
        // regard to rotation.
        return {above.matrix * t.LocalMatrix(), glm::vec3(above.matrix * glm::vec4(t.LocalPosition(), 1.0f)),
                above.rotation * t.LocalRotation(), above.lossyScale * t.LocalScale()};
    }
    return {t.LocalMatrix(), t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
}

// Three transforms in a chain under a turned, scaled root. After every change the poses kept are
// checked bit for bit against poses worked out afresh, reading the position alone first (it is
// kept on its own) and the whole pose after.
TEST(TransformCache, KeptWorldPosesFollowEveryChangeAndSetsThatChangeNothingKeepThem) {
    Engine engine;
    Platform::Transform& root = GameObject::Create("root").transform();
    Platform::Transform& mid = GameObject::Create("mid", &root).transform();
    Platform::Transform& leaf = GameObject::Create("leaf", &mid).transform();
    root.SetPosition({1.0f, 2.0f, 3.0f});
    root.SetEulerAngles({0.0f, 30.0f, 0.0f});
    root.SetLocalScale({2.0f, 1.0f, 2.0f});
    mid.SetLocalPosition({0.0f, 0.0f, 1.0f});
    mid.SetLocalEulerAngles({10.0f, 0.0f, 0.0f});
    leaf.SetLocalPosition({1.0f, 0.5f, 0.0f});
    const glm::quat turn = Platform::Transform::FromEuler({0.0f, 75.0f, 5.0f});

    struct Step {
        const char* name;
        std::function<void()> apply;
    };
    // The steps run in this order on the same three transforms, each starting from what the one
    // before left behind.
    const Step steps[] = {
        {"world position",
         [&] {
             mid.SetPosition({4.0f, 1.0f, -2.0f});
         }},
        {"world rotation", [&] { mid.SetRotation(turn); }},
        {"both at once",
         [&] {
             mid.SetPositionAndRotation({-3.0f, 0.0f, 2.5f}, glm::inverse(turn));
         }},
        {"both at once, as they are", [&] { mid.SetPositionAndRotation(mid.Position(), mid.Rotation()); }},
        {"local values as they are",
         [&] {
             mid.SetLocalPosition(mid.LocalPosition());
             mid.SetLocalRotation(mid.LocalRotation());
             root.SetLocalScale(root.LocalScale());
             root.SetLocalEulerAngles(root.LocalEulerAngles());
         }},
        {"the root moved",
         [&] {
             root.SetLocalPosition({0.0f, 0.0f, -7.0f});
         }},
        {"the root turned", [&] { root.SetRotation(turn); }},
        {"the root scaled",
         [&] {
             root.SetLocalScale({1.0f, 3.0f, 0.5f});
         }},
        {"a leaf at the root",
         [&] {
             leaf.SetPositionAndRotation({2.0f, 2.0f, 2.0f}, turn);
         }},
        {"reparented", [&] { leaf.SetParent(&root); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.apply();
        for (const Platform::Transform* t : {&root, &mid, &leaf}) {
            // Fresh asks for local values and parents alone, so it does not read the world poses
            // before they are checked below.
            const FreshPose fresh = Fresh(*t);
            EXPECT_EQ(t->Position(), fresh.position) << t->gameObject().Name();
            EXPECT_EQ(t->LocalToWorldMatrix(), fresh.matrix) << t->gameObject().Name();
            EXPECT_EQ(t->Rotation(), fresh.rotation) << t->gameObject().Name();
            EXPECT_EQ(t->LossyScale(), fresh.lossyScale) << t->gameObject().Name();
        }
    }
}

TEST(TransformCache, SettingPositionAndRotationAtOnceGivesWhatSettingThemInTurnGives) {
    Engine engine;
    const glm::vec3 position(3.0f, -1.0f, 0.25f);
    const glm::quat rotation = Platform::Transform::FromEuler({20.0f, 110.0f, 0.0f});
    for (const bool parented : {false, true}) {
        SCOPED_TRACE(parented ? "under a parent" : "a root");
        Platform::Transform& parent = GameObject::Create("parent").transform();
        parent.SetPosition({1.0f, 0.0f, 2.0f});
        parent.SetEulerAngles({0.0f, -40.0f, 15.0f});
        parent.SetLocalScale({1.5f, 1.5f, 0.5f});
        Platform::Transform& once = GameObject::Create("once", parented ? &parent : nullptr).transform();
        Platform::Transform& inTurn = GameObject::Create("inTurn", parented ? &parent : nullptr).transform();
        // Exact equality is asked for here too, so both routes must agree down to the rounding,
        // even under a turned parent with uneven scale.
        once.SetPositionAndRotation(position, rotation);
        inTurn.SetPosition(position);
        inTurn.SetRotation(rotation);
        EXPECT_EQ(once.LocalPosition(), inTurn.LocalPosition());
        EXPECT_EQ(once.LocalRotation(), inTurn.LocalRotation());
        EXPECT_EQ(once.LocalToWorldMatrix(), inTurn.LocalToWorldMatrix());
    }
}

TEST(RandomSource, OneSeedGivesOneSequenceAndRangesKeepTheirEnds) {
    // Mixes whole numbers, floats and sphere points, 150 values in all, so a kind of draw that
    // ignored the seed would show up.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(static_cast<float>(Platform::Random::Range(0, 10)));
            out.push_back(Platform::Random::Range(-1.0f, 1.0f));
            out.push_back(Platform::Random::InsideUnitSphere().x);
        }
        return out;
    };
    Platform::Random::Seed(7);
    const auto a = draw();
    Platform::Random::Seed(7);
    EXPECT_EQ(a, draw());
    Platform::Random::Seed(8);
    EXPECT_NE(a, draw());
    for (int i = 0; i < 1000; ++i) {
        // The upper end is left out for whole numbers, so 3 to 5 gives 3 or 4. An empty range such
        // as 5 to 5 returns its lower end.
        const int v = Platform::Random::Range(3, 5);
        EXPECT_TRUE(v == 3 || v == 4);
    }
    EXPECT_EQ(Platform::Random::Range(5, 5), 5);
}

TEST(FrameLoop, TwoHeadlessRunsWithOneSeedGiveTheSameTicksAndDraws) {
    auto run = [] {
        // The seed goes in through the options and the engine ends with each call, so the second
        // run matches the first only if nothing that matters carries over between engines.
        Engine engine({.virtualClock = true, .frameTime = 1.0 / 60.0, .seed = 42});
        std::vector<std::int64_t> trace;
        for (int i = 0; i < 120; ++i) {
            engine.Step();
            trace.push_back(Platform::Time::SystemTickCount());
            trace.push_back(Platform::Random::Range(0, 1000000));
        }
        return trace;
    };
    const auto first = run();
    EXPECT_EQ(first, run());
    // Ticks and draws alternate, so the last tick is second from the end. Ticks are milliseconds,
    // and 2000 needs the fractions kept: cutting each 16.67 ms frame to 16 would give 1920.
    EXPECT_EQ(first[first.size() - 2], 2000); // 120 frames of 1/60 s
}

TEST(FrameLoop, TimeScaleScalesFrameTimeAndFixedStepsFollowIt) {
    Engine engine;
    struct FixedCounter : Platform::Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto& counter = GameObject::Create("f").AddComponent<FixedCounter>();
    engine.Step(0.1);
    EXPECT_FLOAT_EQ(Platform::Time::DeltaTime(), 0.1f);
    EXPECT_EQ(counter.steps, 5);
    // A negative scale is held at zero, so time can stop but not run backwards.
    Platform::Time::SetTimeScale(-2.0f);
    EXPECT_EQ(Platform::Time::TimeScale(), 0.0f);
    Platform::Time::SetTimeScale(0.5f);
    // The five steps in 0.1 s above mean a fixed step of 0.02 s. At half scale 0.1 s becomes 0.05
    // s, and 0.05 / 0.02 = 2.5, which takes the count from 5 to 7.
    engine.Step(0.1);
    EXPECT_FLOAT_EQ(Platform::Time::DeltaTime(), 0.05f);
    EXPECT_EQ(counter.steps, 7); // 2.5 more steps: 2 now, the half carries over
}

} // namespace

namespace {

TEST(FrameLoop, ContentErrorsFromHooksAreKeptForTheProgramsToReport) {
    Platform::Engine engine;
    Platform::LogCapture log;
    struct BadLoader : Platform::Component {
        void Start() override {
            throw Platform::ContentError({"assets/GameConfig.json: PlayerWalkSpeed: expected a number"});
        }
    };
    Platform::GameObject::Create("loader").AddComponent<BadLoader>();
    EXPECT_FALSE(Platform::ContentProblems::Any());
    engine.Step();
    ASSERT_EQ(Platform::ContentProblems::All().size(), 1u);
    EXPECT_NE(Platform::ContentProblems::All()[0].find("PlayerWalkSpeed"), std::string::npos);
    // The first engine is still alive here, so it is the construction of a new one that empties
    // the list.
    Platform::Engine fresh;
    EXPECT_FALSE(Platform::ContentProblems::Any()) << "a new engine starts clean";
}

} // namespace
