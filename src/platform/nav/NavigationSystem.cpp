/*
 * Builds the navigation mesh from the scenes' shapes, keeps its obstacles in step with them, and
 * advances the agents that have a path. Rebuild collects the shapes and gives each object with an
 * obstacle a link holding indices into `_obstacles`. When something is switched or destroyed, the
 * link queues those indices in `_changed`; Update drains the queue into the mesh, plans again if
 * the mesh reports a change, and then moves the agents. `_withPath` runs parallel to `_agents`,
 * one bit per position, and each agent's `_moving` repeats its bit, so the list, the bits and the
 * count have to change together.
 */
#include "platform/nav/NavigationSystem.h"

#include "platform/nav/NavMeshAgent.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Shape.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace Platform {

namespace {

// A round end becomes a polygon with this many corners. It is also the capacity of UpmostFace, so
// no larger face can be offered.
constexpr int DiskSegments = 16;

// Looks up through the parents, since an object below a destroyed one goes with it even if it is
// not marked itself.
bool PendingDestroy(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        if (o->IsDestroyed()) {
            return true;
        }
    }
    return false;
}

// Of a solid's faces, keeps the one whose outward normal points most upward.
struct UpmostFace {
    std::array<glm::vec3, DiskSegments> corners{};
    std::size_t count = 0;
    // Below the lowest possible value of -1, so the first face with an area is taken, even one
    // that points down.
    float up = -2.0f;

    template <std::size_t N>
    void Offer(const std::array<glm::vec3, N>& face, std::size_t n, const glm::vec3& solidCenter) {
        glm::vec3 faceCenter(0.0f);
        for (std::size_t i = 0; i < n; ++i) {
            faceCenter += face[i];
        }
        faceCenter /= static_cast<float>(n);
        // The winding of the corners doesn't matter here: the normal is turned to point away from
        // the solid's centre, which also covers mirrored transforms. A face without area has no
        // direction and is skipped. For a box rolled by 30 degrees the candidates reach 0.87 and
        // 0.5, and the first is kept.
        glm::vec3 normal = glm::cross(face[1] - face[0], face[2] - face[0]);
        if (glm::dot(normal, faceCenter - solidCenter) < 0.0f) {
            normal = -normal;
        }
        const float length = glm::length(normal);
        if (!(length > 1e-8f)) {
            return;
        }
        const float faceUp = normal.y / length;
        if (faceUp > up) {
            up = faceUp;
            count = n;
            std::copy_n(face.begin(), n, corners.begin());
        }
    }
};

// The walkable top of a shape in world space: the box face, or the cylinder end, that faces
// most upward. Capsules are taken as cylinders.
void AddWalkableTop(const Shape& shape, NavMeshGeometry& geometry) {
    const glm::mat4 m = shape.transform().LocalToWorldMatrix();
    const auto world = [&m](const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.0f)); };
    const glm::vec3 h = 0.5f * glm::abs(shape.Size);
    const glm::vec3 center = world(glm::vec3(0.0f));
    UpmostFace best;
    if (shape.Kind == ShapeKind::Box) {
        for (int axis = 0; axis < 3; ++axis) {
            // The other two axes in cyclic order: for axis 1 (Y) they are 2 (Z) and 0 (X). The
            // sign tables then go round the face, so its outline doesn't cross itself.
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            for (const float side : {1.0f, -1.0f}) {
                std::array<glm::vec3, 4> face{};
                const float su[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
                const float sv[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
                for (std::size_t k = 0; k < 4; ++k) {
                    glm::vec3 local(0.0f);
                    local[axis] = side * h[axis];
                    local[u] = su[k] * h[u];
                    local[v] = sv[k] * h[v];
                    face[k] = world(local);
                }
                best.Offer(face, 4, center);
            }
        }
    } else {
        for (const float side : {1.0f, -1.0f}) {
            std::array<glm::vec3, DiskSegments> disk{};
            for (std::size_t k = 0; k < DiskSegments; ++k) {
                const float a =
                    2.0f * glm::pi<float>() * static_cast<float>(k) / static_cast<float>(DiskSegments);
                disk[k] = world({h.x * std::cos(a), side * h.y, h.z * std::sin(a)});
            }
            best.Offer(disk, DiskSegments, center);
        }
    }
    // The count stays 0 when every face was without area, as for a shape scaled to nothing; such a
    // shape adds no floor.
    if (best.count >= 3) {
        geometry.AddConvexPolygon(std::span<const glm::vec3>(best.corners.data(), best.count));
    }
}

// A wall as the mesh blocks it: centred on its object, sized by its world scale, turned by the
// object's yaw.
NavObstacleShape ObstacleOf(const Shape& shape) {
    const Transform& t = shape.transform();
    const glm::vec3 half = 0.5f * glm::abs(shape.Size * t.LossyScale());
    const glm::quat rotation = t.Rotation();
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    // Yaw is read from where the forward axis points on the ground, ignoring pitch and roll. When
    // that axis is nearly vertical it has no ground direction, and the right axis is used instead:
    // a turn by yaw takes it to (cos, 0, -sin), hence the minus sign.
    float yaw = 0.0f;
    if (forward.x * forward.x + forward.z * forward.z > 1e-6f) {
        yaw = std::atan2(forward.x, forward.z);
    } else {
        const glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
        yaw = std::atan2(-right.z, right.x);
    }
    NavObstacleShape out;
    out.Center = t.Position();
    if (shape.Kind == ShapeKind::Box) {
        out.ShapeKind = NavObstacleShape::Kind::Box;
        out.HalfExtents = half;
        out.Yaw = yaw;
    } else {
        out.ShapeKind = NavObstacleShape::Kind::Cylinder;
        // The larger half width becomes the radius, so halves of 0.5 and 0.8 block a circle of
        // 0.8.
        out.HalfExtents = {std::max(half.x, half.z), half.y, std::max(half.x, half.z)};
    }
    return out;
}

} // namespace

NavMeshObstacleLink::~NavMeshObstacleLink() {
    if (_system != nullptr) {
        _system->Forget(*this);
    }
}

void NavMeshObstacleLink::ShapeSwitched() {
    if (_system != nullptr) {
        _system->Changed(*this);
    }
}

namespace Detail {
void ObstacleShapeSwitched(Shape& shape) {
    // An object has no link until a build has found an obstacle on it; before that there is no
    // entry to update.
    if (NavMeshObstacleLink* link = shape.GetComponent<NavMeshObstacleLink>()) {
        link->ShapeSwitched();
    }
}
} // namespace Detail

// Relies on `_settings` being declared before `_mesh`. The mesh pointer is set here and replaced
// in Rebuild, so other methods use it without a null check.
NavigationSystem::NavigationSystem() : _mesh(std::make_unique<NavMesh>(_settings)) {
    _agents.reserve(256);
    _withPath.reserve(64);
    _changed.reserve(256);
}

NavigationSystem::~NavigationSystem() {
    DetachLinks();
    // Agents may outlive the system; with the pointer null, their destructors don't call back into
    // it.
    for (NavMeshAgent* agent : _agents) {
        agent->_system = nullptr;
        agent->_moving = false;
        agent->ClearPath();
    }
}

// Links and the change queue hold indices into `_obstacles`, so the three are emptied together.
// The link components stay on their objects, and the next build takes them up again.
void NavigationSystem::DetachLinks() {
    for (NavMeshObstacleLink* link : _links) {
        link->_system = nullptr;
        link->_entries.clear();
    }
    _links.clear();
    _obstacles.clear();
    _changed.clear();
}

bool NavigationSystem::Rebuild() {
    DetachLinks();
    _mesh = std::make_unique<NavMesh>(_settings);

    std::vector<Shape*> shapes;
    const Engine* engine = Engine::TryCurrent();
    if (engine != nullptr) {
        for (const auto& scene : engine->Scenes()) {
            for (GameObject* root : scene->RootObjects()) {
                root->GetComponentsInChildren(shapes, true);
            }
        }
    }
    NavMeshGeometry geometry;
    int pieces = 0;
    // The walls standing now go into the first build of the tiles.
    std::vector<NavObstacleShape> standing;
    for (Shape* shape : shapes) {
        if (PendingDestroy(shape->gameObject())) {
            continue;
        }
        if (shape->Walkable) {
            AddWalkableTop(*shape, geometry);
        }
        if (shape->Obstacle) {
            const NavObstacleShape obstacle = ObstacleOf(*shape);
            // Room for every wall to stand at once, twice over in case walls move or grow.
            pieces += 2 * _mesh->PieceCount(obstacle);
            if (shape->IsActiveAndEnabled()) {
                standing.push_back(obstacle);
            }
        }
    }
    const bool built = _mesh->Build(geometry, pieces, standing);
    if (built) {
        // Counts on the build numbering the standing walls 0, 1, 2 in the order given, so this
        // loop must skip and order shapes just as the one above. With walls A on, B off and C on,
        // A gets 0, B gets NoObstacle and C gets 1.
        NavMesh::ObstacleId nextStanding = 0;
        for (Shape* shape : shapes) {
            if (!shape->Obstacle || PendingDestroy(shape->gameObject())) {
                continue;
            }
            GameObject& object = shape->gameObject();
            NavMeshObstacleLink* link = object.GetComponent<NavMeshObstacleLink>();
            if (link == nullptr) {
                link = &object.AddComponent<NavMeshObstacleLink>();
            }
            // True for the first obstacle shape of an object; further ones only add entries to the
            // same link. The pointer is set after AddComponent, so an OnEnable run inside that
            // call queues nothing.
            if (link->_system != this) {
                link->_system = this;
                link->_linkIndex = _links.size();
                _links.push_back(link);
            }
            link->_entries.push_back(_obstacles.size());
            _obstacles.push_back(ObstacleEntry{
                shape, link, shape->IsActiveAndEnabled() ? nextStanding++ : NavMesh::NoObstacle});
        }
    }
    // Runs after a failed build too: with an empty mesh, Plan drops the path and the target of
    // each walking agent.
    ReplanAgents();
    return built;
}

int NavigationSystem::ActiveObstacleCount() const {
    return static_cast<int>(std::count_if(_obstacles.begin(), _obstacles.end(), [](const ObstacleEntry& e) {
        return e.id != NavMesh::NoObstacle;
    }));
}

// Compares the state wanted now with the one in the mesh, so repeated calls do nothing, and
// neither does a wall switched off and on between two updates. The shape is measured when it is
// put up, so one moved while it was off returns at its new place. A destroyed shape is null and
// therefore comes down.
void NavigationSystem::SyncObstacle(ObstacleEntry& entry) {
    const bool wanted = entry.shape != nullptr && entry.shape->IsActiveAndEnabled();
    const bool standing = entry.id != NavMesh::NoObstacle;
    if (wanted == standing) {
        return;
    }
    if (wanted) {
        entry.id = _mesh->AddObstacle(ObstacleOf(*entry.shape));
    } else {
        _mesh->RemoveObstacle(entry.id);
        entry.id = NavMesh::NoObstacle;
    }
}

void NavigationSystem::Changed(const NavMeshObstacleLink& link) {
    _changed.insert(_changed.end(), link._entries.begin(), link._entries.end());
}

void NavigationSystem::SyncChangedObstacles() {
    // In entry order, as a look at every obstacle would go.
    std::sort(_changed.begin(), _changed.end());
    _changed.erase(std::unique(_changed.begin(), _changed.end()), _changed.end());
    for (const std::size_t index : _changed) {
        SyncObstacle(_obstacles[index]);
    }
    _changed.clear();
}

void NavigationSystem::ReplanAgents() {
    for (NavMeshAgent* agent : _agents) {
        agent->Replan();
    }
}

void NavigationSystem::Update() {
    // Switches reach the mesh before it applies its changes, and agents plan again before they
    // move, so this frame's step already follows the new mesh.
    if (!_changed.empty()) {
        SyncChangedObstacles();
    }
    // Obstacles of destroyed objects came down already; the mesh takes both in now.
    if (_mesh->ApplyObstacleChanges()) {
        ReplanAgents();
    }
    AdvanceAgents(Time::DeltaTime());
}

void NavigationSystem::AdvanceAgents(float deltaTime) {
    // Agents without a path would only have their velocity set to 0, which it is already.
    for (std::size_t w = 0; w < _withPath.size(); ++w) {
        // Works on a copy of the word, so clearing a finished agent's bit below doesn't disturb
        // the walk. The lowest set bit is taken and removed each time: bit 3 of word 1 is agent
        // 67. HasPath is asked after the advance, because a cut path may have been continued
        // inside it.
        std::uint64_t bits = _withPath[w];
        while (bits != 0) {
            const std::size_t i = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            bits &= bits - 1;
            NavMeshAgent* agent = _agents[i];
            agent->Advance(deltaTime);
            if (!agent->HasPath()) {
                _withPath[w] &= ~(std::uint64_t{1} << (i % 64));
                agent->_moving = false;
                --_withPathCount;
            }
        }
    }
}

void NavigationSystem::SetMoving(NavMeshAgent& agent, bool moving) {
    // Keeps the count right when the same state is reported twice, and saves the search.
    if (agent._moving == moving) {
        return;
    }
    const auto it = FindAgent(agent);
    if (it == _agents.end()) {
        return;
    }
    agent._moving = moving;
    const auto i = static_cast<std::size_t>(it - _agents.begin());
    if (moving) {
        _withPath[i / 64] |= std::uint64_t{1} << (i % 64);
        ++_withPathCount;
    } else {
        _withPath[i / 64] &= ~(std::uint64_t{1} << (i % 64));
        --_withPathCount;
    }
}

std::vector<NavMeshAgent*>::iterator NavigationSystem::FindAgent(const NavMeshAgent& agent) {
    // The list is in registration order, so it is sorted by the numbers.
    const auto it = std::lower_bound(
        _agents.begin(), _agents.end(), agent._registration,
        [](const NavMeshAgent* a, std::uint64_t registration) { return a->_registration < registration; });
    // The search gives the first agent with this number or a higher one, so the pointer has to be
    // compared: an agent that was never registered has number 0, and one that left keeps its old
    // number.
    return it != _agents.end() && *it == &agent ? it : _agents.end();
}

void NavigationSystem::Register(NavMeshAgent& agent) {
    if (FindAgent(agent) != _agents.end()) {
        return;
    }
    agent._registration = _nextRegistration++;
    _agents.push_back(&agent);
    // One word is enough for one new agent: the 65th adds the second. Words are not given back
    // when agents leave.
    if (_withPath.size() * 64 < _agents.size()) {
        _withPath.push_back(0);
    }
    if (agent.HasPath()) {
        SetMoving(agent, true);
    }
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
    const auto it = FindAgent(agent);
    if (it == _agents.end()) {
        return;
    }
    if (agent._moving) {
        agent._moving = false;
        --_withPathCount;
    }
    const auto k = static_cast<std::size_t>(it - _agents.begin());
    _agents.erase(it);
    // The agent's bit goes, and those above it move down one place with the agents.
    std::size_t w = k / 64;
    // Example with k = 2 and the word 11101: below is 01, above is 1100, and the result 1101 has
    // agents 3 and 4 at places 2 and 3. The right shift is split in two because for k % 64 = 63 a
    // single shift would be by 64, which C++ leaves undefined.
    const std::uint64_t below = _withPath[w] & ((std::uint64_t{1} << (k % 64)) - 1);
    const std::uint64_t above = ((_withPath[w] >> (k % 64)) >> 1) << (k % 64);
    _withPath[w] = below | above;
    // Each later word hands its lowest bit to the top of the one before, so agent 64 becomes agent
    // 63.
    for (; w + 1 < _withPath.size(); ++w) {
        _withPath[w] |= (_withPath[w + 1] & 1) << 63;
        _withPath[w + 1] >>= 1;
    }
}

void NavigationSystem::Forget(NavMeshObstacleLink& link) {
    // The object goes: its obstacles come down at the next update, and it is not looked at
    // again. Until then the mesh is left alone, so a scene torn down before the next build
    // (a hotel change) rebuilds no tiles.
    for (const std::size_t index : link._entries) {
        // The entry is blanked, not erased, as other links hold indices into the list. Its id
        // stays, for SyncObstacle needs it to take the wall down.
        ObstacleEntry& entry = _obstacles[index];
        entry.link = nullptr;
        entry.shape = nullptr;
    }
    Changed(link);
    // The last link fills the gap and learns its new index, so removal needs no search. The order
    // of the links carries no meaning.
    if (link._linkIndex < _links.size() && _links[link._linkIndex] == &link) {
        _links[link._linkIndex] = _links.back();
        _links[link._linkIndex]->_linkIndex = link._linkIndex;
        _links.pop_back();
    }
}

glm::vec3 NavigationSystem::Move(const glm::vec3& from, const glm::vec3& delta) const {
    // The mesh is empty before the first build and after one that found no floor.
    return _mesh->Empty() ? from + delta : _mesh->MoveAlongSurface(from, delta);
}

std::optional<glm::vec3> NavigationSystem::SamplePosition(const glm::vec3& point, float maxDistance) const {
    return _mesh->SamplePosition(point, maxDistance);
}

// Looked up on every call, so nothing here holds on to the system of an engine that has ended.
NavigationSystem& Navigation::System() {
    return Engine::Current().System<NavigationSystem>();
}

bool Navigation::Rebuild() {
    return System().Rebuild();
}

glm::vec3 Navigation::Move(const glm::vec3& from, const glm::vec3& delta) {
    return System().Move(from, delta);
}

std::optional<glm::vec3> Navigation::SamplePosition(const glm::vec3& point, float maxDistance) {
    return System().SamplePosition(point, maxDistance);
}

} // namespace Platform
