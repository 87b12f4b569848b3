/*
 * Checks path planning, walking agents and character movement on a navigation mesh made from the
 * shapes in a scene. Helpers place floors, walls and walkers; Navigation::Rebuild turns the shapes
 * into the mesh, so it is called after placing them and before asking for paths. Later changes to
 * a wall reach the mesh through stepped frames, which is why the engine steps between a change and
 * its check. PathLength asks the mesh directly, while WalkToEnd drives an agent frame by frame.
 * Expected lengths are set so that a straight way and a detour cannot be confused.
 */
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Shape.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Platform::Engine;
using Platform::GameObject;
using Platform::Navigation;
using Platform::NavMeshAgent;
using Platform::NavPathStatus;
using Platform::Shape;
using Platform::ShapeKind;

constexpr float Reach = 0.05f; // how close the game needs a walker to come
// The middle of a walker keeps this far from walls and floor edges: a wall reaching 0.2 to each
// side blocks out to 0.45.
constexpr float Radius = 0.25f;
// The borders of the mesh are rounded to cells, so the limits below allow one or two of them,
// 0.125 or 0.25.
constexpr float Cell = 0.125f;

// With a parent, center is a local position, so the parent's place and scale act on it; without
// one it is a world position. The yaw is set as a local angle either way. Size is the full extent:
// a box 12 long reaches 6 to each side of its center. The returned reference does not own the
// object.
GameObject& MakeShape(const std::string& name, glm::vec3 center, glm::vec3 size, bool walkable, bool obstacle,
                      float yawDegrees = 0.0f, Platform::Transform* parent = nullptr,
                      ShapeKind kind = ShapeKind::Box) {
    GameObject& object = GameObject::Create(name, parent);
    if (parent != nullptr) {
        object.transform().SetLocalPosition(center);
    } else {
        object.transform().SetPosition(center);
    }
    object.transform().SetLocalEulerAngles({0.0f, yawDegrees, 0.0f});
    Shape& shape = object.AddComponent<Shape>();
    shape.Kind = kind;
    shape.Size = size;
    shape.Walkable = walkable;
    shape.Obstacle = obstacle;
    return object;
}

// A floor whose top is the plane y = 0.
GameObject& Floor(float width, float depth, glm::vec3 at = {0.0f, 0.0f, 0.0f}) {
    // One unit thick and centred half a unit down, so the top lies at -0.5 + 0.5 = 0 while at.y is
    // 0.
    return MakeShape("Floor", at + glm::vec3(0.0f, -0.5f, 0.0f), {width, 1.0f, depth}, true, false);
}

// A wall standing on the floor, two units high.
GameObject& Wall(glm::vec3 center, float length, float thickness, float yawDegrees = 0.0f) {
    // The y of center is ignored: a height of 2 around y = 1 puts the foot of the wall at 0.
    return MakeShape("Wall", {center.x, 1.0f, center.z}, {length, 2.0f, thickness}, false, true, yawDegrees);
}

// Speed is in units per second: at 3.5 and frames of 1/60 s a walker covers about 0.058 a frame.
NavMeshAgent& Walker(glm::vec3 at, float speed = 3.5f) {
    GameObject& object = GameObject::Create("Walker");
    object.transform().SetPosition(at);
    NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
    agent.Speed = speed;
    return agent;
}

// Sums the legs of the planned path up to its last corner. An invalid path gives -1, which fails
// both kinds of check made on the result: being above a positive length and being near one. A
// partial path gives the length to where it ends, so the number alone does not prove that `to` was
// reached.
float PathLength(glm::vec3 from, glm::vec3 to) {
    // FindPath writes into a buffer that the caller has sized; CornerCount then tells how many
    // entries hold the path.
    std::vector<glm::vec3> corners(128);
    const Platform::NavPath path = Navigation::System().Mesh().FindPath(from, to, corners);
    if (path.Status == NavPathStatus::Invalid) {
        return -1.0f;
    }
    // Adds nothing if the first corner is the start itself.
    float length = glm::distance(from, corners[0]);
    for (int i = 1; i < path.CornerCount; ++i) {
        length +=
            glm::distance(corners[static_cast<std::size_t>(i - 1)], corners[static_cast<std::size_t>(i)]);
    }
    return length;
}

// Steps frames until the agent has no path; calls `check` with its position every frame.
bool WalkToEnd(Engine& engine, NavMeshAgent& agent, int maxFrames,
               const std::function<void(glm::vec3)>& check = nullptr) {
    // The condition also runs the check, and does so before asking for the path, so the position
    // where the path ended is checked too. Callers assert the result, so maxFrames has to leave
    // room for the longest walk expected.
    return engine.StepUntil(
        [&] {
            if (check) {
                check(agent.transform().Position());
            }
            return !agent.HasPath();
        },
        maxFrames);
}

// A 20 x 20 floor split by a wall 12 long across the middle (x in [-6, 6], z in [-0.2, 0.2]).
class WalledFloor : public ::testing::Test {
protected:
    // Runs once the members exist, so the shapes go into this fixture's engine. Floor and wall
    // both have to stand before Rebuild, which makes the mesh that the tests start from.
    void SetUp() override {
        Floor(20.0f, 20.0f);
        wall = &Wall({0.0f, 0.0f, 0.0f}, 12.0f, 0.4f);
        ASSERT_TRUE(Navigation::Rebuild());
    }
    // Inside the wall or closer to it than the agent radius (less a cell of rounding).
    static bool TooCloseToWall(glm::vec3 p) {
        // With the numbers put in: x within 6.125 and z within 0.325 of the middle of the wall.
        return std::abs(p.x) < 6.0f + Radius - Cell && std::abs(p.z) < 0.2f + Radius - Cell;
    }

    Engine engine;
    // Does not own the wall; after a test has destroyed the wall, the pointer must not be used.
    GameObject* wall = nullptr;
};

// The way round passes an end of the wall near x = 6.25, first at z = -0.45 and then at 0.45: legs
// of about 7.7, 0.9 and 7.3, some 16 units against 10 straight ahead.
TEST_F(WalledFloor, AgentSentAroundTheWallArrivesExactlyAtItsDestination) {
    const glm::vec3 start(0.0f, 0.0f, -5.0f);
    const glm::vec3 target(0.5f, 0.0f, 5.0f);
    NavMeshAgent& agent = Walker(start);
    ASSERT_TRUE(agent.SetDestination(target));
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    EXPECT_GT(agent.RemainingDistance(), glm::distance(start, target) + 5.0f)
        << "the path goes round the wall";
    EXPECT_EQ(agent.Destination(), target);

    bool touched = false;
    // 600 frames at 3.5 units a second allow 35 units, about twice the way. One bad position in
    // any frame is enough to set `touched` for good.
    ASSERT_TRUE(WalkToEnd(engine, agent, 600, [&](glm::vec3 p) { touched = touched || TooCloseToWall(p); }));
    EXPECT_FALSE(touched) << "the agent cut through the wall";
    const glm::vec3 end = agent.transform().Position();
    EXPECT_LE(glm::distance(end, target), Reach);
    // Compared exactly: the last step has to be cut to what is left of the way, as whole steps of
    // about 0.058 would run past the target.
    EXPECT_EQ(end, target) << "the last step lands on the destination";
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f)) << "standing still once arrived";
}

// The destination is set only once. The walker has to take up both changes without being told: the
// wall going and the wall coming back.
TEST_F(WalledFloor, DeactivatedWallLetsPathsGoStraightAndWalkersReplanWhenItChanges) {
    const glm::vec3 start(0.0f, 0.0f, -5.0f);
    const glm::vec3 target(0.0f, 0.0f, 5.0f);
    NavMeshAgent& agent = Walker(start, 2.0f);
    ASSERT_TRUE(agent.SetDestination(target));
    // Half a second at speed 2 is one unit of the way: already on the detour and still well before
    // the wall.
    engine.StepFrames(30);
    const float around = agent.RemainingDistance();
    const glm::vec3 midway = agent.transform().Position();
    EXPECT_GT(around, glm::distance(midway, target) + 3.0f);

    wall->SetActive(false);
    engine.Step(); // the system sees the wall gone and re-plans the walker
    EXPECT_EQ(Navigation::System().ActiveObstacleCount(), 0);
    const glm::vec3 now = agent.transform().Position();
    // The remaining way equals the straight line from where the walker stands now, so the path was
    // planned anew from there and not from the start.
    EXPECT_NEAR(agent.RemainingDistance(), glm::distance(now, target), 0.01f);
    EXPECT_NEAR(PathLength(start, target), 10.0f, 0.01f);

    wall->SetActive(true);
    engine.Step();
    const glm::vec3 later = agent.transform().Position();
    EXPECT_GT(agent.RemainingDistance(), glm::distance(later, target) + 3.0f) << "the wall is back";
    ASSERT_TRUE(WalkToEnd(engine, agent, 900));
    EXPECT_EQ(agent.transform().Position(), target);
}

// FindPath has to answer by the mesh and the buffer of the present call, whatever was asked
// before. The same question is put again unchanged, then with a small and a full buffer, then
// after the wall has changed.
TEST_F(WalledFloor, AWayAskedAgainIsPlannedAlikeUntilTheWallsChange) {
    const glm::vec3 start(0.0f, 0.0f, -5.0f);
    const glm::vec3 target(0.0f, 0.0f, 5.0f);
    Platform::NavMesh& mesh = Navigation::System().Mesh();
    std::vector<glm::vec3> first(128);
    const Platform::NavPath planned = mesh.FindPath(start, target, first);
    ASSERT_EQ(planned.Status, NavPathStatus::Complete);
    ASSERT_GT(planned.CornerCount, 2) << "around the wall";

    // Asked again, with a buffer holding other corners: the same path, corner for corner.
    std::vector<glm::vec3> again(128, glm::vec3(99.0f));
    // The 99s lie far outside the floor, which ends at 10, so a corner that the call did not write
    // would show in the comparison.
    const Platform::NavPath repeated = mesh.FindPath(start, target, again);
    EXPECT_EQ(repeated.Status, planned.Status);
    EXPECT_EQ(repeated.CornerCount, planned.CornerCount);
    EXPECT_EQ(repeated.End, planned.End);
    EXPECT_EQ(repeated.Truncated, planned.Truncated);
    // Only the first CornerCount entries belong to the path; what follows them in the buffer is
    // not compared.
    for (int i = 0; i < planned.CornerCount; ++i) {
        EXPECT_EQ(again[static_cast<std::size_t>(i)], first[static_cast<std::size_t>(i)]) << "corner " << i;
    }

    // A buffer of two corners cuts the path short; a full buffer afterwards gets the whole path.
    std::vector<glm::vec3> two(2);
    // The small buffer is asked about before the full one: if the short answer were kept and given
    // again, the next call would come back truncated.
    EXPECT_TRUE(mesh.FindPath(start, target, two).Truncated);
    std::vector<glm::vec3> full(128);
    const Platform::NavPath whole = mesh.FindPath(start, target, full);
    EXPECT_FALSE(whole.Truncated);
    EXPECT_EQ(whole.CornerCount, planned.CornerCount);

    // The wall comes down and goes up again: each time the way is planned on the mesh as it is.
    const float around = PathLength(start, target);
    // Lies between the straight 10 and the detour of about 16.4, so it tells the two apart.
    EXPECT_GT(around, 13.0f);
    wall->SetActive(false);
    engine.Step();
    EXPECT_NEAR(PathLength(start, target), 10.0f, 0.01f) << "straight through where the wall stood";
    wall->SetActive(true);
    engine.Step();
    EXPECT_NEAR(PathLength(start, target), around, 0.01f) << "around the wall again";
}

// Besides the wall object's own switch, that of its shape and that of a parent decide whether it
// blocks, and each has to take effect on the mesh with the next frame.
TEST_F(WalledFloor, SwitchingTheWallShapeOrAParentReachesTheMeshInTheNextFrame) {
    const glm::vec3 from(0.0f, 0.0f, -5.0f);
    const glm::vec3 to(0.0f, 0.0f, 5.0f);
    Platform::Shape& shape = *wall->GetComponent<Platform::Shape>();
    shape.SetEnabled(false);
    engine.Step();
    EXPECT_EQ(Navigation::System().ActiveObstacleCount(), 0);
    EXPECT_NEAR(PathLength(from, to), 10.0f, 0.01f);
    shape.SetEnabled(true);
    engine.Step();
    EXPECT_EQ(Navigation::System().ActiveObstacleCount(), 1);
    EXPECT_GT(PathLength(from, to), 15.0f);

    // Switched off and on again within one frame: nothing to change.
    shape.SetEnabled(false);
    shape.SetEnabled(true);
    engine.Step();
    EXPECT_EQ(Navigation::System().ActiveObstacleCount(), 1);

    // A wall under a holder that is switched off, as a bought area drops its walls.
    GameObject& holder = GameObject::Create("Holder");
    wall->transform().SetParent(&holder.transform());
    // The wall's own switch stays on; it stops blocking only because its parent is off.
    holder.SetActive(false);
    engine.Step();
    EXPECT_EQ(Navigation::System().ActiveObstacleCount(), 0);
    holder.SetActive(true);
    engine.Step();
    EXPECT_EQ(Navigation::System().ActiveObstacleCount(), 1);
}

// Pushes a bare point in small steps, with no agent involved. Unhindered, 100 steps of 0.05 would
// take z from -1 to 4, straight through the wall.
TEST_F(WalledFloor, CharacterMovedAgainstTheWallSlidesAlongItAndStaysOnTheMesh) {
    glm::vec3 p(0.0f, 0.0f, -1.0f);
    for (int i = 0; i < 100; ++i) {
        p = Navigation::Move(p, {0.01f, 0.0f, 0.05f});
        // The mesh ends at about z = -0.45; one cell of rounding lets p come as far as -0.325.
        ASSERT_LE(p.z, -(0.2f + Radius) + Cell) << "frame " << i;
        // The mesh is found within 0.001 of p, so the result of one move is a valid start for the
        // next.
        ASSERT_TRUE(Navigation::SamplePosition(p, 1e-3f).has_value()) << "off the mesh at frame " << i;
        ASSERT_EQ(p.y, 0.0f);
    }
    // All 100 steps of 0.01 have to survive, also those made while the wall holds z back.
    EXPECT_NEAR(p.x, 1.0f, 0.01f) << "the sideways part of the push is kept";

    // The floor's outer edge holds too.
    glm::vec3 q(-3.0f, 0.0f, 9.0f);
    for (int i = 0; i < 50; ++i) {
        q = Navigation::Move(q, {0.0f, 0.0f, 0.1f});
    }
    // Unhindered, q would end at z = 14. The edge at 10 less the radius gives 9.75, and two cells
    // of rounding allow it to stop as early as 9.5.
    EXPECT_LE(q.z, 10.0f - Radius);
    EXPECT_GE(q.z, 10.0f - Radius - 2.0f * Cell);
    EXPECT_TRUE(Navigation::SamplePosition(q, 1e-3f).has_value());
}

TEST_F(WalledFloor, DestroyedWallStopsBlockingAndUnloadedScenesAreForgotten) {
    GameObject::Destroy(*wall);
    engine.StepFrames(2); // gone at the end of the first frame, off the mesh in the next
    EXPECT_EQ(Navigation::System().ActiveObstacleCount(), 0);
    EXPECT_NEAR(PathLength({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 5.0f}), 10.0f, 0.01f);

    // A second scene whose wall goes with it when the scene is unloaded.
    Platform::Scene& hotel = engine.CreateScene("Hotel", 1);
    GameObject& root = hotel.AddRoot(std::make_unique<GameObject>("Root"));
    MakeShape("Wall2", {0.0f, 1.0f, 0.0f}, {12.0f, 2.0f, 0.4f}, false, true, 0.0f, &root.transform());
    ASSERT_TRUE(Navigation::Rebuild());
    // The first wall is gone for good, so the one obstacle counted here is Wall2.
    EXPECT_EQ(Navigation::System().ActiveObstacleCount(), 1);
    EXPECT_GT(PathLength({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 5.0f}), 15.0f);
    // No Rebuild follows: taking the unloaded wall off the mesh is left to the next frame.
    engine.DestroyScene(hotel);
    engine.Step();
    EXPECT_EQ(Navigation::System().ActiveObstacleCount(), 0);
    EXPECT_NEAR(PathLength({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 5.0f}), 10.0f, 0.01f);
}

// One agent goes through its switches in turn. Each part starts from the state that the part
// before left behind, so their order matters.
TEST_F(WalledFloor, AgentControls) {
    NavMeshAgent& agent = Walker({-5.0f, 0.0f, -5.0f}, 3.0f);
    Platform::Transform& body = agent.transform();

    // Walking +X: faces +X and moves at its speed.
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, -5.0f}));
    engine.StepFrames(10);
    EXPECT_NEAR(body.Forward().x, 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(agent.Velocity()), 3.0f, 1e-3f);
    // Ten frames of 1/60 s at speed 3 make 0.5 units.
    EXPECT_NEAR(body.Position().x, -5.0f + 0.5f, 1e-3f);

    // Stopped: holds still and keeps the path; released: goes on.
    agent.IsStopped = true;
    const glm::vec3 held = body.Position();
    engine.StepFrames(10);
    EXPECT_EQ(body.Position(), held);
    EXPECT_TRUE(agent.HasPath());
    agent.IsStopped = false;
    engine.Step();
    EXPECT_GT(body.Position().x, held.x);

    // Without rotation updates the walker keeps its facing.
    agent.UpdateRotation = false;
    // The way back is exactly opposite, so even a small turn towards it would pull Forward().x
    // below 1.
    ASSERT_TRUE(agent.SetDestination({-5.0f, 0.0f, -5.0f}));
    engine.StepFrames(5);
    EXPECT_NEAR(body.Forward().x, 1.0f, 1e-4f) << "still facing +X while walking -X";

    // Disabled: the path is dropped and new destinations are refused.
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.SetDestination({5.0f, 0.0f, 5.0f}));
    const glm::vec3 parked = body.Position();
    engine.StepFrames(5);
    EXPECT_EQ(body.Position(), parked);

    // Enabled again it walks; a warp puts it down exactly and drops the path.
    agent.SetEnabled(true);
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 5.0f}));
    EXPECT_TRUE(agent.Warp({3.0f, 0.0f, -3.0f}));
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(body.Position(), glm::vec3(3.0f, 0.0f, -3.0f));
    // One more frame shows that no step of the dropped path is still taken after the warp.
    engine.Step();
    EXPECT_EQ(body.Position(), glm::vec3(3.0f, 0.0f, -3.0f));
}

// The count of agents with a path has to follow each way of gaining or losing one. The second
// agent shows that a change to one leaves the other's place alone.
TEST_F(WalledFloor, OnlyAgentsWithAPathAreAdvancedAndTheListFollowsEveryChangeOfPath) {
    Platform::NavigationSystem& nav = Navigation::System();
    NavMeshAgent& agent = Walker({-5.0f, 0.0f, -5.0f}, 3.0f);
    NavMeshAgent& other = Walker({5.0f, 0.0f, -5.0f}, 3.0f);
    Platform::Transform& body = agent.transform();
    EXPECT_EQ(nav.AgentCount(), 2);
    EXPECT_EQ(nav.AgentsWithPathCount(), 0);

    // Given a path it walks until it arrives, then leaves the list with no velocity.
    ASSERT_TRUE(agent.SetDestination({-4.0f, 0.0f, -5.0f}));
    // Counted as soon as the destination is accepted, before any frame has run.
    EXPECT_EQ(nav.AgentsWithPathCount(), 1);
    // One unit at speed 3 takes 20 frames, so 60 leave ample room.
    ASSERT_TRUE(WalkToEnd(engine, agent, 60));
    EXPECT_EQ(body.Position(), glm::vec3(-4.0f, 0.0f, -5.0f));
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(nav.AgentsWithPathCount(), 0);

    // A new path puts it back; a path to where it stands puts it on and off in one frame.
    ASSERT_TRUE(agent.SetDestination({-3.0f, 0.0f, -5.0f}));
    ASSERT_TRUE(other.SetDestination(other.transform().Position()));
    EXPECT_EQ(nav.AgentsWithPathCount(), 2);
    engine.Step();
    // `other` was already at its destination and is done after one frame; `agent` has covered only
    // 0.05 of its one unit.
    EXPECT_EQ(nav.AgentsWithPathCount(), 1);
    EXPECT_GT(body.Position().x, -4.0f);

    // Stopped it keeps its path and stands with no velocity.
    agent.IsStopped = true;
    engine.Step();
    const glm::vec3 held = body.Position();
    engine.StepFrames(3);
    EXPECT_EQ(body.Position(), held);
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(nav.AgentsWithPathCount(), 1);
    agent.IsStopped = false;

    // A path dropped, warped away, refused or lost with the component: off the list each time.
    agent.ResetPath();
    EXPECT_EQ(nav.AgentsWithPathCount(), 0);
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 5.0f}));
    EXPECT_TRUE(agent.Warp({-5.0f, 0.0f, -5.0f}));
    EXPECT_EQ(nav.AgentsWithPathCount(), 0);
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 5.0f}));
    agent.SetEnabled(false);
    EXPECT_EQ(nav.AgentCount(), 1);
    EXPECT_EQ(nav.AgentsWithPathCount(), 0);
    agent.SetEnabled(true);
    // The old path went when the component was disabled, so enabling it again is not enough and a
    // new destination is needed.
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 5.0f}));
    agent.gameObject().SetActive(false);
    EXPECT_EQ(nav.AgentsWithPathCount(), 0);
    agent.gameObject().SetActive(true);

    // Destroyed while walking, beside another walker: gone from both lists, the other walks on.
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 5.0f}));
    ASSERT_TRUE(other.SetDestination({5.0f, 0.0f, 5.0f}));
    engine.Step();
    GameObject::Destroy(agent.gameObject());
    // The destroyed agent goes at the end of this frame, so the counts are read only after it.
    engine.Step();
    EXPECT_EQ(nav.AgentCount(), 1);
    EXPECT_EQ(nav.AgentsWithPathCount(), 1);
    EXPECT_TRUE(WalkToEnd(engine, other, 600));
    EXPECT_EQ(nav.AgentsWithPathCount(), 0);
}

// Every third of the 150 agents gets a path: 0, 3 and so on up to 147, which makes 50. If agents
// leaving moved the others' places but not their paths, the wrong ones would walk, and the last
// loop would see it.
TEST_F(WalledFloor, AgentsLeavingAmongManyKeepTheOthersPathsToTheirOwners) {
    // More agents than one word of bits, some walking; agents leave below, among and above them.
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 150; ++i) {
        // A row along z = -8 with x from -9 to 5.9, clear of the wall and of the floor's edges.
        agents.push_back(&Walker({-9.0f + 0.1f * static_cast<float>(i), 0.0f, -8.0f}, 1.0f));
    }
    const auto walking = [](int i) { return i % 3 == 0; };
    for (int i = 0; i < 150; ++i) {
        if (walking(i)) {
            ASSERT_TRUE(agents[static_cast<std::size_t>(i)]->SetDestination(
                agents[static_cast<std::size_t>(i)]->transform().Position() + glm::vec3(0.0f, 0.0f, 5.0f)));
        }
    }
    // Takes out the last agent, the neighbours 63 and 64 on either side of a multiple of 64, two
    // others in between, and the first. All but 63 and 0 were standing.
    for (const int leaving : {149, 70, 63, 64, 10, 0}) {
        agents[static_cast<std::size_t>(leaving)]->SetEnabled(false);
    }
    EXPECT_EQ(Navigation::System().AgentCount(), 144);
    EXPECT_EQ(Navigation::System().AgentsWithPathCount(), 50 - 2); // 0 and 63 walked
    // 30 frames at speed 1 cover 0.5 of the 5 units, so no walker has arrived and each one left
    // shows a z above -8.
    engine.StepFrames(30);
    for (int i = 0; i < 150; ++i) {
        // Disabled agents still exist, so their pointers stay good; they have to stand where they
        // were placed.
        const NavMeshAgent& agent = *agents[static_cast<std::size_t>(i)];
        const bool moves = walking(i) && agent.IsActiveAndEnabled();
        EXPECT_EQ(agent.transform().Position().z > -8.0f, moves) << "agent " << i;
    }
}

// The way round the wall has more than two corners, so with this setting one plan cannot hold it
// and the agent gets it in pieces. The end of a piece must lead to further planning and not count
// as arrival.
TEST_F(WalledFloor, AgentsOnAPathCutShortStayOnTheListUntilTheyArrive) {
    // A copy is changed and handed back, so the other settings keep their values.
    Platform::NavMeshSettings settings = Navigation::System().Settings();
    settings.MaxCorners = 2;
    Navigation::System().SetSettings(settings);
    // SetUp has already built a mesh with the settings as they were, so it is built again with the
    // new ones.
    ASSERT_TRUE(Navigation::Rebuild());
    NavMeshAgent& agent = Walker({0.0f, 0.0f, -5.0f}, 3.5f);
    ASSERT_TRUE(agent.SetDestination({0.0f, 0.0f, 5.0f}));
    int frames = 0;
    // Stepped by hand, because the count is checked before every frame. 600 frames allow 35 units,
    // about twice the way.
    while (agent.HasPath() && frames < 600) {
        // Would be 0 in some frame if the agent left the list between two pieces.
        EXPECT_EQ(Navigation::System().AgentsWithPathCount(), 1) << "frame " << frames;
        engine.Step();
        ++frames;
    }
    EXPECT_LT(glm::distance(agent.transform().Position(), glm::vec3(0.0f, 0.0f, 5.0f)), 1e-4f);
    EXPECT_EQ(Navigation::System().AgentsWithPathCount(), 0);
}

// A walker carried by another walker's object shows which of the two moved first in a frame: the
// carried one lands exactly on its destination only if the carrier moved before it.
TEST(NavigationOrder, AgentsWithAPathAdvanceInTheOrderTheyRegisteredIn) {
    struct Case {
        const char* name;
        bool carrierRegistersFirst;
        bool carrierGetsItsPathFirst;
        bool carrierEnabledAgain; // registers anew, after the other
    };
    // The order in which the paths are given varies too, to show that it has no say: only the
    // order of registration decides, and enabling the carrier again puts it last.
    const Case cases[] = {
        {"carrier registered first", true, false, false},
        {"carrier registered first, path given last", true, true, false},
        {"carried registered first", false, true, false},
        {"carried registered first, path given last", false, false, false},
        {"carrier registered first, then enabled again", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an engine of its own, so no agents from the case before take part in the
        // order.
        Engine engine;
        Floor(20.0f, 20.0f);
        ASSERT_TRUE(Navigation::Rebuild());
        GameObject& carrierObject = GameObject::Create("Carrier");
        carrierObject.transform().SetPosition({-5.0f, 0.0f, 5.0f});
        GameObject& carriedObject = GameObject::Create("Carried", &carrierObject.transform());
        // This puts the carried object at (-5, 0, 1) in the world, one unit from its goal along
        // +X, the direction in which the carrier walks too.
        carriedObject.transform().SetLocalPosition({0.0f, 0.0f, -4.0f});
        NavMeshAgent* carrier = nullptr;
        NavMeshAgent* carried = nullptr;
        if (c.carrierRegistersFirst) {
            carrier = &carrierObject.AddComponent<NavMeshAgent>();
            carried = &carriedObject.AddComponent<NavMeshAgent>();
        } else {
            carried = &carriedObject.AddComponent<NavMeshAgent>();
            carrier = &carrierObject.AddComponent<NavMeshAgent>();
        }
        carrier->Speed = 1.0f;
        carried->Speed = 3.0f;
        for (NavMeshAgent* agent : {carrier, carried}) {
            // If the carrier turned to face +X, it would swing the carried object round with it,
            // four units out.
            agent->UpdateRotation = false;
        }
        if (c.carrierEnabledAgain) {
            carrier->SetEnabled(false);
            carrier->SetEnabled(true);
        }
        const bool carrierFirst = c.carrierRegistersFirst && !c.carrierEnabledAgain;
        const glm::vec3 goal(-4.0f, 0.0f, 1.0f);
        if (c.carrierGetsItsPathFirst) {
            ASSERT_TRUE(carrier->SetDestination({5.0f, 0.0f, 5.0f}));
            ASSERT_TRUE(carried->SetDestination(goal));
        } else {
            ASSERT_TRUE(carried->SetDestination(goal));
            ASSERT_TRUE(carrier->SetDestination({5.0f, 0.0f, 5.0f}));
        }
        // The carried agent gains 3/60 by its own step and 1/60 by the carrier's, 4/60 in all, so
        // one unit takes about 15 frames. The carrier has 10 units to walk at speed 1 and is still
        // on its way then.
        ASSERT_TRUE(WalkToEnd(engine, *carried, 60));
        ASSERT_TRUE(carrier->HasPath());
        // Read at the end of the frame of arrival, before the carrier can take another step and
        // blur the difference.
        const float past = carriedObject.transform().Position().x - goal.x;
        if (carrierFirst) {
            EXPECT_NEAR(past, 0.0f, 1e-5f);
        } else {
            EXPECT_NEAR(past, 1.0f / 60.0f, 1e-4f) << "carried on by the carrier's step after arriving";
        }
    }
}

TEST_F(WalledFloor, SpotsSlightlyAboveTheFloorAreReachedExactlyHigherOnesAtTheFloorBelow) {
    NavMeshAgent& agent = Walker({-3.0f, 0.0f, -3.0f}, 10.0f);
    const glm::vec3 spot(3.0f, 0.2f, -3.0f); // within the rounding of floor heights
    ASSERT_TRUE(agent.SetDestination(spot));
    ASSERT_TRUE(WalkToEnd(engine, agent, 300));
    EXPECT_EQ(agent.transform().Position(), spot);

    // The same floor with a target one unit up: x and z are kept, and the height becomes that of
    // the floor.
    const glm::vec3 high(-3.0f, 1.0f, -3.0f);
    ASSERT_TRUE(agent.SetDestination(high));
    ASSERT_TRUE(WalkToEnd(engine, agent, 300));
    EXPECT_EQ(agent.transform().Position(), glm::vec3(-3.0f, 0.0f, -3.0f));
}

TEST_F(WalledFloor, DestinationsOffTheMeshEndAtTheNearestReachablePoint) {
    // Beyond the floor's edge: the nearest point of the mesh.
    NavMeshAgent& agent = Walker({0.0f, 0.0f, 5.0f}, 10.0f);
    ASSERT_TRUE(agent.SetDestination({2.0f, 0.0f, 30.0f}));
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    ASSERT_TRUE(WalkToEnd(engine, agent, 600));
    const glm::vec3 edge = agent.transform().Position();
    EXPECT_NEAR(edge.x, 2.0f, 0.01f);
    // Means z between 9.5 and 9.75: the floor's edge at 10 less the radius, with up to two cells
    // of rounding.
    EXPECT_NEAR(edge.z, 10.0f - Radius - Cell, Cell);
    // Destination() gives the point where the walk really ends, not the z = 30 that was asked for.
    EXPECT_EQ(agent.Destination(), edge);

    // Inside a closed pen: as close as the walls allow, reported as partial.
    Wall({5.0f, 0.0f, -3.0f}, 4.0f, 0.4f);
    Wall({5.0f, 0.0f, -7.0f}, 4.0f, 0.4f);
    // Turned along Z and 4.4 long, the side walls reach 0.2 past the centre lines of the other
    // two, so the corners of the pen are closed.
    Wall({3.0f, 0.0f, -5.0f}, 4.4f, 0.4f, 90.0f);
    Wall({7.0f, 0.0f, -5.0f}, 4.4f, 0.4f, 90.0f);
    ASSERT_TRUE(Navigation::Rebuild());
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, -5.0f}));
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Partial);
    ASSERT_TRUE(WalkToEnd(engine, agent, 600));
    const glm::vec3 outside = agent.transform().Position();
    // The centre lines of the walls lie 2 from the target, so more than that means outside. The
    // outer faces are at 2.2 and the radius adds 0.25, which makes about 2.45 likely; the limit
    // below is 2.6 + 0.25 + 0.25 = 3.1.
    EXPECT_GT(glm::distance(outside, glm::vec3(5.0f, 0.0f, -5.0f)), 2.0f);
    EXPECT_LT(glm::distance(outside, glm::vec3(5.0f, 0.0f, -5.0f)), 2.6f + Radius + 2.0f * Cell);
}

// Walls of several kinds, each of which must block the straight way between two points.
struct BlockCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    glm::vec3 center;
    glm::vec3 size;
    float yawDegrees;
    ShapeKind kind;
    glm::vec3 from;
    glm::vec3 to;
    float minLength;    // the detour is at least this long
    glm::vec3 freeFrom; // a straight way that stays open
    glm::vec3 freeTo;
};

// GoogleTest finds this through the argument's type and prints the name; without it a failing case
// would be shown as raw bytes.
void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

class BlockingShapes : public ::testing::TestWithParam<BlockCase> {};

// A case needs both halves: the detour shows that the shape blocks, and the free way shows that it
// blocks no more than it should.
TEST_P(BlockingShapes, BlockTheirWholeFootprint) {
    const BlockCase& c = GetParam();
    Engine engine;
    Floor(40.0f, 40.0f);
    MakeShape("Obstacle", c.center, c.size, false, true, c.yawDegrees, nullptr, c.kind);
    ASSERT_TRUE(Navigation::Rebuild());
    // For the wall of 34 around x = -3, which runs from the floor's edge at -20 to 14, the only
    // way leads past 14.25: twice 29.4 plus 0.9, near 60 against the limit of 55.
    EXPECT_GT(PathLength(c.from, c.to), c.minLength);
    EXPECT_NEAR(PathLength(c.freeFrom, c.freeTo), glm::distance(c.freeFrom, c.freeTo), 0.01f);
}

// The free ways would catch a wrong footprint. Without its turn, the quarter-turned wall would
// cross the way at x = -3. An upright box around the diagonal wall would reach 5.09 to each side
// and cover (-4, 0, -4), which lies on that case's free way. The pillar has a radius of 1.5, so
// the detour is only about 10.6 against 10 straight ahead, hence the close limit of 10.2.
INSTANTIATE_TEST_SUITE_P(Navigation, BlockingShapes,
                         ::testing::Values(
                             // Turned a quarter: the 12-long wall runs along Z.
                             BlockCase{"QuarterTurnedWall",
                                       {0, 1, 0},
                                       {12, 2, 0.4f},
                                       90.0f,
                                       ShapeKind::Box,
                                       {-5, 0, 0},
                                       {5, 0, 0},
                                       15.0f,
                                       {-3, 0, -5},
                                       {-3, 0, 5}},
                             // 34 long, across many tiles, with a gap at x > 14.
                             BlockCase{"WallAcrossManyTiles",
                                       {-3, 1, 0},
                                       {34, 2, 0.4f},
                                       0.0f,
                                       ShapeKind::Box,
                                       {-15, 0, -3},
                                       {-15, 0, 3},
                                       55.0f,
                                       {16, 0, -5},
                                       {16, 0, 5}},
                             // A 16 x 16 block, wider than a tile both ways.
                             BlockCase{"WideBlock",
                                       {0, 1, 0},
                                       {16, 2, 16},
                                       0.0f,
                                       ShapeKind::Box,
                                       {0, 0, -12},
                                       {0, 0, 12},
                                       30.0f,
                                       {10, 0, -12},
                                       {10, 0, 12}},
                             // Turned 45 degrees: runs along x = -z.
                             BlockCase{"DiagonalWall",
                                       {0, 1, 0},
                                       {14, 2, 0.4f},
                                       45.0f,
                                       ShapeKind::Box,
                                       {-4, 0, -4},
                                       {4, 0, 4},
                                       15.0f,
                                       {-2, 0, -6},
                                       {-6, 0, -2}},
                             // A round pillar.
                             BlockCase{"Pillar",
                                       {0, 1, 0},
                                       {3, 2, 3},
                                       0.0f,
                                       ShapeKind::Cylinder,
                                       {0, 0, -5},
                                       {0, 0, 5},
                                       10.2f,
                                       {3, 0, -5},
                                       {3, 0, 5}}),
                         [](const auto& param) { return std::string(param.param.name); });

// Walkable shapes whose top, after their world transform, is floor.
struct FloorCase {
    const char* name;
    // Called inside the test, because the parameters are listed before the test has made its
    // engine.
    std::function<void()> build;
    glm::vec3 onMesh;  // sampled exactly, height included
    glm::vec3 offMesh; // nowhere near the floor
};

void PrintTo(const FloorCase& c, std::ostream* os) {
    *os << c.name;
}

class WalkableShapes : public ::testing::TestWithParam<FloorCase> {};

TEST_P(WalkableShapes, MakeFloorOfTheirTopFace) {
    const FloorCase& c = GetParam();
    Engine engine;
    c.build();
    ASSERT_TRUE(Navigation::Rebuild());
    const auto on = Navigation::SamplePosition(c.onMesh, 0.01f);
    ASSERT_TRUE(on.has_value());
    EXPECT_EQ(*on, c.onMesh);
    // The mesh ends one radius inside the shape's edge. For the upside-down box that is x = 2.75,
    // so the point at 3.5 is 0.75 away and a search of 0.3 must not find it.
    EXPECT_FALSE(Navigation::SamplePosition(c.offMesh, 0.3f).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Navigation, WalkableShapes,
    ::testing::Values(
        FloorCase{"UnderMovedAndScaledParent",
                  [] {
                      GameObject& parent = GameObject::Create("Parent");
                      parent.transform().SetPosition({100.0f, 0.0f, 0.0f});
                      // Size 5 times scale 2 gives 10 units, x from 95 to 105. The sampled x = 104
                      // is on the floor only if the scale counts; without it the floor would end
                      // at 102.5.
                      parent.transform().SetLocalScale({2.0f, 1.0f, 2.0f});
                      MakeShape("Floor", {0.0f, -0.5f, 0.0f}, {5.0f, 1.0f, 5.0f}, true, false, 0.0f,
                                &parent.transform());
                  },
                  {104.0f, 0.0f, 4.0f},
                  {94.0f, 0.0f, 0.0f}},
        FloorCase{"TurnedStrip",
                  [] {
                      // Turned by 45 degrees the strip runs along x = -z. Both points are about
                      // 3.5 from its middle: one along it, where it reaches 6, the other across,
                      // where it reaches only 1.
                      MakeShape("Floor", {0, -0.5f, 0}, {12, 1, 2}, true, false, 45.0f);
                  },
                  {2.5f, 0.0f, -2.5f},
                  {2.5f, 0.0f, 2.5f}},
        FloorCase{"UpsideDownBox",
                  [] {
                      GameObject& floor = MakeShape("Floor", {0, -0.5f, 0}, {6, 1, 6}, true, false);
                      // The former bottom face is now the top. It still lies at y = 0, because the
                      // box turns about its own centre.
                      floor.transform().SetEulerAngles({180.0f, 0.0f, 0.0f});
                  },
                  {2.0f, 0.0f, 2.0f},
                  {3.5f, 0.0f, 0.0f}},
        FloorCase{
            "RoundFloor",
            [] {
                // The second point tells a disc from a square: (2.7, 2.7) is 3.8 from the middle,
                // beyond the radius of 3, yet inside a 6 x 6 square.
                MakeShape("Floor", {0, -0.5f, 0}, {6, 1, 6}, true, false, 0.0f, nullptr, ShapeKind::Cylinder);
            },
            {2.0f, 0.0f, 0.0f},
            {2.7f, 0.0f, 2.7f}},
        FloorCase{"RaisedPlatform",
                  [] {
                      Floor(10.0f, 10.0f);
                      // The stage rises from the floor to y = 1. The floor beneath it is covered,
                      // so the same spot at y = 0 is no longer on the mesh.
                      MakeShape("Stage", {0, 0.5f, 0}, {4, 1, 4}, true, false);
                  },
                  {0.5f, 1.0f, 0.5f},
                  {0.5f, 0.0f, 0.5f}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(NavigationWithoutMesh, RefusesPathsAndLetsCharactersMoveFreely) {
    Engine engine;
    MakeShape("Wall", {0, 1, 0}, {4, 2, 0.4f}, false, true);
    EXPECT_FALSE(Navigation::Rebuild()) << "nothing is walkable";
    NavMeshAgent& agent = Walker({0.0f, 0.0f, -2.0f});
    EXPECT_FALSE(agent.SetDestination({0.0f, 0.0f, 2.0f}));
    EXPECT_FALSE(agent.HasPath());
    // The result is simply start plus step: without a mesh nothing holds the character back.
    EXPECT_EQ(Navigation::Move({1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.5f}), glm::vec3(1.0f, 0.0f, 1.5f));
    EXPECT_FALSE(Navigation::SamplePosition({0.0f, 0.0f, 0.0f}, 10.0f).has_value());
    // Frames also have to run with an agent present and no mesh to walk on.
    engine.StepFrames(3);
}

TEST(NavigationBadShapes, AreSkippedOrRefusedInsteadOfHangingTheBuild) {
    Engine engine;
    // Made before the build, so that the warning is caught.
    Platform::LogCapture log;
    GameObject& giant = Floor(1e7f, 1e7f);
    EXPECT_FALSE(Navigation::Rebuild());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "too large"));

    // Takes the giant out of the next build, which would otherwise be refused again.
    giant.GetComponent<Shape>()->Walkable = false;
    Floor(10.0f, 10.0f);
    const float nan = std::nanf("");
    MakeShape("BrokenWall", {0, 1, 0}, {nan, 2, 0.4f}, false, true);
    MakeShape("BrokenFloor", {nan, 0, 0}, {4, 1, 4}, true, false);
    // A shape with a NaN in its size or position is left out by itself; the ordinary floor still
    // gives a mesh.
    EXPECT_TRUE(Navigation::Rebuild());
    // The straight 4 + 4 units: the broken wall blocks nothing.
    EXPECT_NEAR(PathLength({0, 0, -4}, {0, 0, 4}), 8.0f, 0.01f);
}

} // namespace

namespace {

// A 72 x 72 floor, given three times over as a floor's stacked looks are, with 15 x 15 pillars
// on a 4-unit grid: far more walls and tiles than the tile cache takes in one batch.
TEST(NavigationManyWalls, StandingAtTheBuildAllBlockAndAllComeDownWhenTheirSceneGoes) {
    Engine engine;
    Floor(72.0f, 72.0f);
    ASSERT_TRUE(Navigation::Rebuild());
    // The count for a single floor. Floors lying in the same place have to merge into the same
    // polygons and not add their own.
    const int singleFloorPolygons = Navigation::System().Mesh().PolygonCount();
    Floor(72.0f, 72.0f);
    Floor(72.0f, 72.0f);
    ASSERT_TRUE(Navigation::Rebuild());
    EXPECT_EQ(Navigation::System().Mesh().PolygonCount(), singleFloorPolygons);

    Platform::Scene& hotel = engine.CreateScene("Hotel", 1);
    // The pillars hang under one root in a second scene, so unloading that scene takes them all
    // away while the floors stay.
    GameObject& root = hotel.AddRoot(std::make_unique<GameObject>("Root"));
    std::vector<glm::vec3> pillars;
    for (int i = 0; i < 15; ++i) {
        for (int j = 0; j < 15; ++j) {
            const glm::vec3 at(-28.0f + 4.0f * static_cast<float>(i), 0.0f,
                               -28.0f + 4.0f * static_cast<float>(j));
            // Both coordinates run from -28 to 28, well inside the floor's 36, and the places are
            // kept for sampling after the pillars are gone.
            pillars.push_back(at);
            MakeShape("Pillar", at + glm::vec3(0.0f, 1.0f, 0.0f), {0.6f, 2.0f, 0.6f}, false, true, 0.0f,
                      &root.transform(), ShapeKind::Cylinder);
        }
    }
    ASSERT_TRUE(Navigation::Rebuild());
    EXPECT_GT(Navigation::System().Mesh().TileCount(), 64);
    EXPECT_EQ(Navigation::System().ActiveObstacleCount(), 225);
    int blocked = 0;
    int openBetween = 0;
    // A pillar of radius 0.3 blocks out to 0.3 + 0.25 = 0.55 from its middle, so a search of 0.05
    // finds nothing there. The point 2 further along both axes is 2.8 away and has to be open.
    for (const glm::vec3& at : pillars) {
        blocked += Navigation::SamplePosition(at, 0.05f).has_value() ? 0 : 1;
        openBetween +=
            Navigation::SamplePosition(at + glm::vec3(2.0f, 0.0f, 2.0f), 0.05f).has_value() ? 1 : 0;
    }
    EXPECT_EQ(blocked, 225);
    EXPECT_EQ(openBetween, 225);

    // The scene goes without a new build: every pillar comes down in the next frame.
    engine.DestroyScene(hotel);
    // This one frame has to bring down all 225, however many the tile cache takes at a time.
    engine.Step();
    EXPECT_EQ(Navigation::System().ActiveObstacleCount(), 0);
    int open = 0;
    for (const glm::vec3& at : pillars) {
        open += Navigation::SamplePosition(at, 0.05f).has_value() ? 1 : 0;
    }
    EXPECT_EQ(open, 225);
}

} // namespace
