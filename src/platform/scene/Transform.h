#pragma once

#include "platform/scene/Component.h"

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform {

// Position, rotation and scale of an object relative to its parent. Y is up; a positive yaw
// turns forward (+Z) toward +X; Euler angles are degrees, applied Z, then X, then Y.
//
// The world pose is worked out when it is first asked for and kept until this transform or one
// above it changes (a setter, or a move to another parent), which clears it down the subtree. A
// setter that leaves the local values bit for bit as they were clears nothing.
class Transform final : public Component {
public:
    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p) { AssignLocalPosition(p); }
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& q) { AssignLocalRotation(glm::normalize(q)); }
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const { return ToEuler(_localRotation); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { AssignLocalRotation(FromEuler(degrees)); }

    // Asks for the world position alone, so the world matrix is not worked out for it.
    glm::vec3 Position() const { return _world.positionValid ? _world.position : WorkOutPosition(); }
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const { return World().rotation; }
    void SetRotation(const glm::quat& world);
    // Both at once, as SetPosition then SetRotation would set them.
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 EulerAngles() const { return ToEuler(Rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
    glm::vec3 LossyScale() const { return World().lossyScale; }

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    // Turns the object so that its forward points at the target (keeping +Y up).
    void LookAt(const glm::vec3& target);

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const { return World().matrix; }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

    Transform* Parent() const;
    // Moves this object under another parent (null: a root of its scene). By default the
    // world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const;
    Transform& GetChild(std::size_t index) const;
    // A descendant by a '/' separated path of names.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

    // Degrees in [0, 360) from a rotation, and back, in the Z-X-Y order.
    static glm::vec3 ToEuler(const glm::quat& q);
    static glm::quat FromEuler(const glm::vec3& degrees);

private:
    friend class GameObject;
    friend class Scene;

    struct WorldPose {
        glm::mat4 matrix{1.0f};
        glm::mat4 inverse{1.0f}; // valid while inverseValid
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 position{0.0f};
        glm::vec3 lossyScale{1.0f};
        bool valid = false;
        bool inverseValid = false;
        // The position alone is kept (it is also whenever valid is).
        bool positionValid = false;
    };

    static std::vector<std::unique_ptr<GameObject>>& SiblingList(GameObject& object);
    const WorldPose& World() const;
    const glm::mat4& WorldInverse() const;
    glm::vec3 WorkOutPosition() const;
    // Set the local values, clearing the kept world poses when one changed.
    void AssignLocalPosition(const glm::vec3& position);
    void AssignLocalRotation(const glm::quat& rotation);
    void AssignLocal(const glm::vec3& position, const glm::quat& rotation);
    // Clears the kept world pose here and below. A transform whose pose is not kept has none
    // kept below it either, so the walk stops there.
    void Invalidate();

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable WorldPose _world;
};

} // namespace Platform
