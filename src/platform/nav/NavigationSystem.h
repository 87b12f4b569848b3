#pragma once

#include "platform/engine/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace Platform {

class NavMeshAgent;
class NavigationSystem;
class Shape;

// Put by the navigation system on every object that carries an obstacle shape, so that the
// system hears when the object is switched on or off or destroyed. It has no designer fields and
// is not saved.
class NavMeshObstacleLink final : public Component {
public:
    NavMeshObstacleLink() = default;
    ~NavMeshObstacleLink() override;

    // One of the object's obstacle shapes was enabled or disabled.
    void ShapeSwitched();

protected:
    void OnEnable() override { ShapeSwitched(); }
    void OnDisable() override { ShapeSwitched(); }

private:
    friend class NavigationSystem;
    NavigationSystem* _system = nullptr;
    // The system's obstacle entries of this object's shapes, and its place among the links.
    std::vector<std::size_t> _entries;
    std::size_t _linkIndex = 0;
};

// Holds the navigation mesh of the loaded scenes and walks the agents. Walkable shapes
// (active or not) make the floor; obstacle shapes block it while they are active and enabled.
// An obstacle is looked at again only when its object or shape is switched, and the mesh
// changes in the next Update. Agents move after the components' Update, by the scaled frame time;
// only those with a path are visited, in the order they registered in.
class NavigationSystem final : public EngineSystem {
public:
    NavigationSystem();
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    int Priority() const override { return 300; }
    void Update() override;

    const NavMeshSettings& Settings() const { return _settings; }
    // Used by the next Rebuild.
    void SetSettings(const NavMeshSettings& settings) { _settings = settings; }

    // Builds the mesh from the shapes of every loaded scene and re-plans walking agents.
    // False when nothing is walkable (the mesh is then empty).
    bool Rebuild();
    bool HasMesh() const { return !_mesh->Empty(); }
    NavMesh& Mesh() { return *_mesh; }
    const NavMesh& Mesh() const { return *_mesh; }
    // Obstacle shapes found by the last Rebuild, and how many of them block now.
    int ObstacleCount() const { return static_cast<int>(_obstacles.size()); }
    int ActiveObstacleCount() const;
    // Enabled agents, and those of them with a path: the ones each Update advances.
    int AgentCount() const { return static_cast<int>(_agents.size()); }
    int AgentsWithPathCount() const { return _withPathCount; }

    // Keeps a directly moved character on the mesh: the position after moving by `delta`,
    // slid along walls and obstacles. Without a mesh it moves freely.
    glm::vec3 Move(const glm::vec3& from, const glm::vec3& delta) const;
    std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance) const;

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacleLink;

    struct ObstacleEntry {
        Shape* shape = nullptr; // null once its object is destroyed
        NavMeshObstacleLink* link = nullptr;
        NavMesh::ObstacleId id = NavMesh::NoObstacle;
    };

    // The agent's place in the list of agents, or its end.
    std::vector<NavMeshAgent*>::iterator FindAgent(const NavMeshAgent& agent);
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    // Sets or clears the agent's bit among those with a path.
    void SetMoving(NavMeshAgent& agent, bool moving);
    // Advances the agents whose bit is set, in the order of the list. An advance only moves its
    // own object (transforms call nobody back), so no agent comes or goes during the walk.
    void AdvanceAgents(float deltaTime);
    void Forget(NavMeshObstacleLink& link);
    void DetachLinks();
    // The obstacles of a link are looked at in the next Update.
    void Changed(const NavMeshObstacleLink& link);
    // Brings one obstacle in line with its shape's state.
    void SyncObstacle(ObstacleEntry& entry);
    // The obstacles that were switched since the last Update, in the order of the entries.
    void SyncChangedObstacles();
    void ReplanAgents();

    NavMeshSettings _settings;
    std::unique_ptr<NavMesh> _mesh;
    std::vector<ObstacleEntry> _obstacles;
    std::vector<NavMeshObstacleLink*> _links;
    // Entries to look at in the next Update, in any order and maybe twice.
    std::vector<std::size_t> _changed;
    // Every enabled agent, in registration order (so sorted by the agents' numbers).
    std::vector<NavMeshAgent*> _agents;
    std::uint64_t _nextRegistration = 1;
    // A bit for each agent of the list, set while it has a path; words of 64 agents.
    std::vector<std::uint64_t> _withPath;
    int _withPathCount = 0;
};

// The navigation system of the running engine.
class Navigation {
public:
    static NavigationSystem& System();
    // Called after a scene loads (and by tests that build scenes in code).
    static bool Rebuild();
    static glm::vec3 Move(const glm::vec3& from, const glm::vec3& delta);
    static std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance);
};

} // namespace Platform
