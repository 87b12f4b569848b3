/*
 * Turns local position, rotation and scale into world poses and back, and moves objects within the
 * hierarchy. World() builds a pose from the parent's pose, recursing upward and storing the result
 * in `_world` at each level, while world-space setters go the other way through the parent's
 * inverse matrix or rotation. Local changes must end in Invalidate(), or stale poses stay in use
 * here and below. Parent and order changes edit the owning list that SiblingList() picks, and
 * SetParent() then brings live and active state in line with the new place.
 */
#include "platform/scene/Transform.h"

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

namespace {

// fmod keeps the sign of its input, so -30 stays -30 and gains 360 to become 330, while 725
// becomes 5. A tiny negative angle plus 360 can round to exactly 360, which the last line turns
// into 0 to keep the result below 360.
float NormalizeDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) {
        d += 360.0f;
    }
    // Values a hair below 360 come from rounding of an angle of 0.
    return d >= 359.9999f ? 0.0f : d;
}

// Equal bit for bit: 0 and -0 differ, a NaN equals itself. Setting a value that compares so
// changes no result worked out from it.
template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

// Returns the list that owns the object: its parent's children, or its scene's roots. The choice
// follows the current parent, so a call before and a call after `_parent` changes give different
// lists.
std::vector<std::unique_ptr<GameObject>>& Transform::SiblingList(GameObject& object) {
    if (object.Parent() != nullptr) {
        return object.Parent()->_children;
    }
    if (object.GetScene() == nullptr) {
        throw std::logic_error("Transform: '" + object.Name() + "' has no parent and no scene");
    }
    return object.GetScene()->_roots;
}

// A point is scaled first, then rotated, then moved, because the rightmost factor acts first.
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

const Transform::WorldPose& Transform::World() const {
    if (_world.valid) {
        return _world;
    }
    // The same products, in the same order, as walking up the parents every time. A position
    // asked for alone since the last change was worked out the same way and is kept.
    if (const Transform* parent = Parent()) {
        const WorldPose& above = parent->World();
        _world.matrix = above.matrix * LocalMatrix();
        if (!_world.positionValid) {
            _world.position = glm::vec3(above.matrix * glm::vec4(_localPosition, 1.0f));
        }
        _world.rotation = above.rotation * _localRotation;
        // Scales multiply per axis with no regard to rotation, so this can't express the skew of a
        // turned child under an unevenly scaled parent; the matrix does.
        _world.lossyScale = above.lossyScale * _localScale;
    } else {
        _world.matrix = LocalMatrix();
        _world.position = _localPosition;
        _world.rotation = _localRotation;
        _world.lossyScale = _localScale;
    }
    _world.valid = true;
    _world.positionValid = true;
    _world.inverseValid = false;
    return _world;
}

// Calling the parent's World() also keeps the rule Invalidate() relies on: whatever is kept here
// has a full pose kept above it.
glm::vec3 Transform::WorkOutPosition() const {
    // As World() works it out.
    if (const Transform* parent = Parent()) {
        _world.position = glm::vec3(parent->World().matrix * glm::vec4(_localPosition, 1.0f));
    } else {
        _world.position = _localPosition;
    }
    _world.positionValid = true;
    return _world.position;
}

const glm::mat4& Transform::WorldInverse() const {
    // World() has to run before the flag is tested, since rebuilding the pose clears inverseValid.
    // `pose` refers to `_world` itself.
    const WorldPose& pose = World();
    if (!pose.inverseValid) {
        _world.inverse = glm::inverse(pose.matrix);
        _world.inverseValid = true;
    }
    return _world.inverse;
}

void Transform::Invalidate() {
    // Only a transform whose whole pose is kept may have poses kept below it.
    const bool below = _world.valid;
    _world.valid = false;
    _world.inverseValid = false;
    _world.positionValid = false;
    if (!below) {
        return;
    }
    for (const auto& child : gameObject()._children) {
        child->_transform->Invalidate();
    }
}

void Transform::AssignLocalPosition(const glm::vec3& position) {
    if (!SameBits(position, _localPosition)) {
        _localPosition = position;
        Invalidate();
    }
}

void Transform::AssignLocalRotation(const glm::quat& rotation) {
    if (!SameBits(rotation, _localRotation)) {
        _localRotation = rotation;
        Invalidate();
    }
}

void Transform::AssignLocal(const glm::vec3& position, const glm::quat& rotation) {
    if (SameBits(position, _localPosition) && SameBits(rotation, _localRotation)) {
        return;
    }
    _localPosition = position;
    _localRotation = rotation;
    Invalidate();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    if (SameBits(s, _localScale)) {
        return;
    }
    _localScale = s;
    Invalidate();
}

// Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) is stored as local (2, 0,
// 0).
void Transform::SetPosition(const glm::vec3& world) {
    const Transform* parent = Parent();
    AssignLocalPosition(parent != nullptr ? parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* parent = Parent();
    AssignLocalRotation(glm::normalize(parent != nullptr ? glm::inverse(parent->Rotation()) * world : world));
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    // Both are worked out from the parent alone, so setting one first changes nothing of the other.
    const Transform* parent = Parent();
    if (parent == nullptr) {
        AssignLocal(position, glm::normalize(rotation));
        return;
    }
    AssignLocal(parent->InverseTransformPoint(position),
                glm::normalize(glm::inverse(parent->Rotation()) * rotation));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(World().matrix * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldInverse() * glm::vec4(world, 1.0f));
}

void Transform::LookAt(const glm::vec3& target) {
    const glm::vec3 dir = target - Position();
    const float len = glm::length(dir);
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (len <= 0.0f) {
        return;
    }
    const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
    // A positive turn about X tips forward (+Z) downward, hence the minus: direction (0, 1, 1)
    // gives pitch -45. The clamp keeps rounding from pushing asin out of its domain.
    const float pitch = -glm::degrees(std::asin(std::clamp(dir.y / len, -1.0f, 1.0f)));
    SetEulerAngles({pitch, yaw, 0.0f});
}

Transform* Transform::Parent() const {
    GameObject* parent = gameObject().Parent();
    return parent != nullptr ? &parent->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject& self = gameObject();
    GameObject* newParent = parent != nullptr ? &parent->gameObject() : nullptr;
    if (newParent == self.Parent()) {
        return;
    }
    // The walk starts at the new parent itself, so parenting an object to itself is caught as well
    // as parenting it under a descendant.
    for (GameObject* o = newParent; o != nullptr; o = o->Parent()) {
        if (o == &self) {
            throw std::logic_error("Transform::SetParent: '" + self.Name() + "' cannot be its own ancestor");
        }
    }
    // World values and state are read while the old parent still applies; after the move they
    // would describe the new place.
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const glm::vec3 scale = LossyScale();
    const bool wasActive = self.ActiveInHierarchy();
    const bool wasLive = self.IsLive();

    Scene* scene = newParent != nullptr ? newParent->GetScene() : self.GetScene();
    if (newParent == nullptr && scene == nullptr) {
        throw std::logic_error("Transform::SetParent: detached '" + self.Name() + "' cannot become a root");
    }
    if (wasLive && newParent != nullptr && !newParent->IsLive()) {
        throw std::logic_error("Transform::SetParent: cannot move live '" + self.Name() +
                               "' under a detached object");
    }

    auto& from = SiblingList(self);
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &self; });
    // Ownership is taken out before the slot is erased, otherwise erasing would destroy the
    // object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    // Must precede the next SiblingList() call, which then finds the new owner's list. The object
    // becomes its last entry.
    self._parent = newParent;
    SiblingList(self).push_back(std::move(owned));
    Invalidate();
    self.RefreshActiveInHierarchy();

    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        // A world scale of 6 under a parent scale of 2 becomes a local scale of 3. Without
        // worldPositionStays the local values are left alone, so the world pose may jump.
        const glm::vec3 parentScale =
            newParent != nullptr ? newParent->transform().LossyScale() : glm::vec3(1.0f);
        _localScale = scale / parentScale;
    }
    // The scale was written straight to its field, without the clearing its setter does.
    Invalidate();

    // A live object can't turn non-live here, because that move has already thrown.
    const bool live = newParent != nullptr ? newParent->IsLive() : wasLive;
    if (live && !wasLive) {
        self.SetLiveRecursive(scene, true);
    } else {
        self.SetLiveRecursive(scene, false);
    }
    const bool isActive = self.ActiveInHierarchy();
    // An object that was already live is switched on or off only if its active state changed. One
    // that has just become live is switched on if active and otherwise left alone.
    if (live && (isActive != wasActive || !wasLive) && (isActive || wasLive)) {
        std::vector<GameObject*> affected;
        self.CollectActivation(true, affected);
        Engine::Current().Activate(affected, isActive);
    }
}

std::size_t Transform::ChildCount() const {
    return gameObject().ChildCount();
}

Transform& Transform::GetChild(std::size_t index) const {
    return gameObject().Child(index).transform();
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* found = gameObject().Find(path);
    return found != nullptr ? &found->transform() : nullptr;
}

int Transform::GetSiblingIndex() const {
    GameObject& self = gameObject();
    const auto& list = SiblingList(self);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == &self) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    GameObject& self = gameObject();
    auto& list = SiblingList(self);
    const int from = GetSiblingIndex();
    // The clamp lets SetAsLastSibling() pass a huge index.
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from < 0 || from == to) {
        return;
    }
    std::unique_ptr<GameObject> owned = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    // `to` is the final position, counted after the removal: moving A to 2 in A B C D gives B C A
    // D.
    list.insert(list.begin() + to, std::move(owned));
}

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
    const glm::quat qx = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // This element is -sin(x), so x comes back within -90 to 90 before normalizing; a pitch of -45
    // reads as 315.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near straight up or down, yaw and roll turn about the same axis and can't be told apart,
        // so roll stays 0 and yaw takes the whole turn: pitch 90, yaw 30, roll 10 reads back as
        // yaw 20, roll 0.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {NormalizeDegrees(glm::degrees(x)), NormalizeDegrees(glm::degrees(y)),
            NormalizeDegrees(glm::degrees(z))};
}

} // namespace Platform
