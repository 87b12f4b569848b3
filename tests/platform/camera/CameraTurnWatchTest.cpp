#include "platform/camera/CameraTurnWatch.h"
#include "platform/camera/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Platform::Camera;
using Platform::CameraTurnWatch;
using Platform::Engine;
using Platform::GameObject;

struct Sleeper {
    CameraTurnWatch::Ticket ticket;
    int wakes = 0;
    void OnWake() { ++wakes; }
};

Camera& MakeCamera(const glm::vec3& position, const glm::vec3& euler) {
    GameObject& o = GameObject::Create("Camera");
    o.transform().SetPosition(position);
    o.transform().SetEulerAngles(euler);
    return o.AddComponent<Camera>();
}

class CameraTurnWatchTest : public ::testing::Test {
protected:
    // Puts every sleeper to sleep for what the main camera shows now.
    void SleepAll() {
        const Camera* main = Camera::Main();
        const glm::quat seen = main != nullptr ? main->transform().Rotation() : glm::quat(1, 0, 0, 0);
        for (auto& s : sleepers) {
            if (s == nullptr) {
                continue;
            }
            watch.Sleep<&Sleeper::OnWake>(s->ticket, s.get(), main, seen);
        }
    }
    std::vector<int> Wakes() const {
        std::vector<int> wakes;
        for (const auto& s : sleepers) {
            wakes.push_back(s->wakes);
        }
        return wakes;
    }

    Engine engine;
    Camera& camera = MakeCamera({0, 12, -8}, {50, 0, 0});
    CameraTurnWatch& watch = CameraTurnWatch::Current();
    std::vector<std::unique_ptr<Sleeper>> sleepers;
};

TEST_F(CameraTurnWatchTest, AMovingCameraWakesNobodyATurningOneWakesEveryoneOnce) {
    for (int i = 0; i < 3; ++i) {
        sleepers.push_back(std::make_unique<Sleeper>());
    }
    engine.Step(); // the watch's first look
    SleepAll();
    for (int frame = 0; frame < 10; ++frame) {
        camera.transform().SetPosition({frame * 0.5f, 12.0f, -8.0f + frame});
        engine.Step();
    }
    EXPECT_EQ(Wakes(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(watch.Sleepers(), 3u);

    // A wobble in the last bits of the rotation is no turn.
    glm::quat wobble = camera.transform().Rotation();
    wobble.x += 1e-7f;
    camera.transform().SetRotation(wobble);
    engine.Step();
    EXPECT_EQ(Wakes(), (std::vector<int>{0, 0, 0}));

    camera.transform().SetEulerAngles({50, 45, 0});
    engine.Step();
    EXPECT_EQ(Wakes(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(watch.Sleepers(), 0u);
    EXPECT_FALSE(sleepers[0]->ticket.Asleep());
    engine.StepFrames(3);
    EXPECT_EQ(Wakes(), (std::vector<int>{1, 1, 1})) << "woken once, not again until they sleep again";
}

TEST_F(CameraTurnWatchTest, SleepersThatLeaveOrGoAreNotWokenAndTheOthersAre) {
    for (int i = 0; i < 5; ++i) {
        sleepers.push_back(std::make_unique<Sleeper>());
    }
    engine.Step();
    SleepAll();
    sleepers[1]->ticket.Leave();
    sleepers[4].reset(); // the last one
    sleepers[0].reset(); // one whose place another takes
    EXPECT_EQ(watch.Sleepers(), 2u);
    SleepAll(); // sleeping again keeps the one place
    EXPECT_EQ(watch.Sleepers(), 3u);
    sleepers[1]->ticket.Leave();
    EXPECT_EQ(watch.Sleepers(), 2u);

    camera.transform().SetEulerAngles({60, 0, 0});
    engine.Step();
    EXPECT_EQ(sleepers[1]->wakes, 0);
    EXPECT_EQ(sleepers[2]->wakes, 1);
    EXPECT_EQ(sleepers[3]->wakes, 1);
}

TEST_F(CameraTurnWatchTest, AnotherMainCameraOrAStaleSleeperWakesThem) {
    sleepers.push_back(std::make_unique<Sleeper>());
    engine.Step();

    // Settled for a rotation the watch did not see (the camera turned after its look).
    camera.transform().SetEulerAngles({50, 90, 0});
    SleepAll();
    camera.transform().SetEulerAngles({50, 0, 0}); // and back before the next look
    engine.Step();
    EXPECT_EQ(sleepers[0]->wakes, 1);

    // Another camera, turned otherwise, that becomes main; one turned alike would change nothing.
    engine.Step();
    SleepAll();
    Camera& other = MakeCamera({5, 12, -8}, {30, 180, 0});
    Camera& alike = MakeCamera({-5, 12, -8}, {50, 0, 0});
    engine.Step();
    EXPECT_EQ(sleepers[0]->wakes, 1) << "the first camera is still main";
    alike.SetMainCamera(true);
    engine.Step();
    EXPECT_EQ(sleepers[0]->wakes, 1) << "the main camera is turned as the first one";
    other.SetMainCamera(true);
    alike.SetEnabled(false);
    engine.Step();
    EXPECT_EQ(sleepers[0]->wakes, 2);

    // The main camera switched off: the first one is main again.
    SleepAll();
    other.SetEnabled(false);
    engine.Step();
    EXPECT_EQ(sleepers[0]->wakes, 3);

    // No camera at all, then one again.
    camera.SetEnabled(false);
    engine.Step();
    SleepAll();
    engine.Step();
    EXPECT_EQ(sleepers[0]->wakes, 3);
    camera.SetEnabled(true);
    engine.Step();
    EXPECT_EQ(sleepers[0]->wakes, 4);
}

TEST(CameraTurnWatch, SleepersOutlivingTheEngineAreLetGo) {
    Sleeper sleeper;
    {
        Engine engine;
        MakeCamera({0, 1, 0}, {0, 0, 0});
        CameraTurnWatch::Current().Sleep<&Sleeper::OnWake>(sleeper.ticket, &sleeper, Camera::Main(),
                                                           glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(sleeper.ticket.Asleep());
    }
    EXPECT_FALSE(sleeper.ticket.Asleep());
    sleeper.ticket.Leave();
    EXPECT_EQ(sleeper.wakes, 0);
}

} // namespace
