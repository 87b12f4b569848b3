#pragma once

#include "platform/camera/Ray.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

#include <vector>

#include <glm/glm.hpp>

namespace Platform {

// A perspective view of the world from its object: it looks along the object's forward (+Z)
// with the object's up (+Y) at the top of the screen, over the whole screen (aspect from
// Screen). Screen points are pixels from the bottom-left corner; their z is the depth in world
// units in front of the camera (negative behind it).
class Camera : public Component {
public:
    Camera() = default;
    ~Camera() override;

    // The first enabled camera marked main, or else the first enabled camera; null when none.
    static Camera* Main();

    // Vertical field of view in degrees (0 < fov < 180).
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return _nearClipPlane; }
    float FarClipPlane() const { return _farClipPlane; }
    // 0 < near < far; throws std::invalid_argument otherwise.
    void SetClipPlanes(float nearPlane, float farPlane);
    bool IsMainCamera() const { return _mainCamera; }
    void SetMainCamera(bool value) { _mainCamera = value; }
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& color) { _backgroundColor = color; }
    float Aspect() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The inverse of WorldToScreenPoint: the world point at that pixel and depth.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // From the near plane through a pixel, away from the camera.
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    // For drawing (OpenGL conventions): world to eye space looking down -Z, and eye space to
    // clip space with depth -1..1.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    void Fields(FieldVisitor& f) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Values used by the maths, kept inside their valid ranges whatever the scene says.
    float SafeFov() const;
    float SafeNear() const;
    float SafeFar() const;

    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    bool _mainCamera = false;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool _registered = false;
};

// The enabled cameras of the running engine, in the order they were enabled.
class CameraRegistry final : public EngineSystem {
public:
    void Add(Camera& camera);
    void Remove(Camera& camera);
    const std::vector<Camera*>& Cameras() const { return _cameras; }
    // What Camera::Main() gives.
    Camera* Main() const;

private:
    std::vector<Camera*> _cameras;
};

} // namespace Platform
