/*
 * Maps points between the world and the screen, builds the matrices for drawing, and keeps track
 * of which cameras are enabled. OnEnable puts a camera into the engine's CameraRegistry and
 * OnDisable takes it out; Camera::Main asks that registry. The projection maths takes its angle
 * and planes from SafeFov, SafeNear and SafeFar instead of the raw fields, so out-of-range scene
 * values still give a usable view. The conversions read the screen size afresh on each call, so
 * they follow a resize.
 */
#include "platform/camera/Camera.h"

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

namespace {
constexpr float MinFov = 0.01f;
constexpr float MaxFov = 179.0f;
constexpr float MinNear = 1e-4f;
} // namespace

// The registry holds plain pointers, so a camera destroyed while still registered has to take
// itself out. TryCurrent is used because the engine may already be gone, and Current would throw
// inside a destructor.
Camera::~Camera() {
    if (_registered) {
        if (Engine* engine = Engine::TryCurrent()) {
            if (auto* registry = engine->FindSystem<CameraRegistry>()) {
                registry->Remove(*this);
            }
        }
    }
}

Camera* Camera::Main() {
    const Engine* engine = Engine::TryCurrent();
    const CameraRegistry* registry = engine != nullptr ? engine->FindSystem<CameraRegistry>() : nullptr;
    return registry != nullptr ? registry->Main() : nullptr;
}

void Camera::SetFieldOfView(float degrees) {
    // Written as a negated range test so that NaN, which fails every such comparison, is rejected
    // too. At 180 degrees the half angle would reach 90, where the tangent has no finite value.
    if (!(degrees > 0.0f && degrees < 180.0f)) {
        throw std::invalid_argument("Camera::SetFieldOfView: " + std::to_string(degrees) + " degrees");
    }
    _fieldOfView = degrees;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    if (!(nearPlane > 0.0f && farPlane > nearPlane && std::isfinite(farPlane))) {
        throw std::invalid_argument("Camera::SetClipPlanes: near " + std::to_string(nearPlane) + ", far " +
                                    std::to_string(farPlane));
    }
    _nearClipPlane = nearPlane;
    _farClipPlane = farPlane;
}

float Camera::SafeFov() const {
    // NaN is tested first because std::clamp would pass it through. A stored 200 becomes 179 and a
    // stored -5 becomes 0.01.
    return std::isnan(_fieldOfView) ? 60.0f : std::clamp(_fieldOfView, MinFov, MaxFov);
}

float Camera::SafeNear() const {
    return _nearClipPlane > MinNear && std::isfinite(_nearClipPlane) ? _nearClipPlane : MinNear;
}

float Camera::SafeFar() const {
    const float nearPlane = SafeNear();
    // Without a usable far plane the distance is derived from the near one, which keeps far beyond
    // near: a near of 0.3 gives a far of 3000.
    return _farClipPlane > nearPlane && std::isfinite(_farClipPlane) ? _farClipPlane : nearPlane * 1e4f;
}

float Camera::Aspect() const {
    const glm::vec2 size = Screen::Size();
    return size.x / size.y;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // Our camera space looks along +Z; OpenGL's eye space looks along -Z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveRH_NO(glm::radians(SafeFov()), Aspect(), SafeNear(), SafeFar());
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const Transform& t = transform();
    const glm::vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
    const float tanHalf = std::tan(glm::radians(SafeFov()) * 0.5f);
    float depth = local.z;
    // On the camera's plane the point has no screen position; keep the numbers finite.
    const float divisor = std::abs(depth) > 1e-6f ? depth : std::copysign(1e-6f, depth);
    // Half the view height at a given depth is depth * tanHalf, so the division gives -1..1 across
    // the screen. With a 90 degree field of view, a local point (0, 5, 10) has ndc.y = 0.5 and
    // lands at y = 810 on a screen 1080 high.
    const glm::vec2 ndc(local.x / (divisor * tanHalf * Aspect()), local.y / (divisor * tanHalf));
    const glm::vec2 size = Screen::Size();
    return glm::vec3((ndc + 1.0f) * 0.5f * size, depth);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Transform& t = transform();
    const glm::vec2 size = Screen::Size();
    const glm::vec2 ndc = glm::vec2(screen) / size * 2.0f - 1.0f;
    const float tanHalf = std::tan(glm::radians(SafeFov()) * 0.5f);
    const glm::vec3 local(ndc.x * tanHalf * Aspect() * screen.z, ndc.y * tanHalf * screen.z, screen.z);
    return t.Position() + t.Rotation() * local;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const Transform& t = transform();
    const glm::vec2 size = Screen::Size();
    const glm::vec2 ndc = screen / size * 2.0f - 1.0f;
    const float tanHalf = std::tan(glm::radians(SafeFov()) * 0.5f);
    const glm::vec3 local(ndc.x * tanHalf * Aspect(), ndc.y * tanHalf, 1.0f);
    const glm::vec3 direction = t.Rotation() * glm::normalize(local);
    // The unnormalized vector has z = 1, so scaling it by the near distance ends exactly on the
    // near plane; the unit direction would fall short away from the centre.
    return Ray{t.Position() + t.Rotation() * (local * SafeNear()), direction};
}

void Camera::Awake() {
    // This only reports; the fields keep their values and the Safe methods correct them at each
    // use.
    if (!(_fieldOfView > 0.0f && _fieldOfView < 180.0f) || !(_nearClipPlane > 0.0f) ||
        !(_farClipPlane > _nearClipPlane)) {
        Log::Error("Camera " + gameObject().Path() + ": field of view " + std::to_string(_fieldOfView) +
                   ", clip planes " + std::to_string(_nearClipPlane) + " .. " +
                   std::to_string(_farClipPlane) + " are out of range; using the nearest valid values");
    }
}

void Camera::OnEnable() {
    Engine::Current().System<CameraRegistry>().Add(*this);
    _registered = true;
}

void Camera::OnDisable() {
    if (auto* registry = Engine::Current().FindSystem<CameraRegistry>()) {
        registry->Remove(*this);
    }
    _registered = false;
}

void Camera::Fields(FieldVisitor& f) {
    f("FieldOfView", _fieldOfView);
    f("NearClipPlane", _nearClipPlane);
    f("FarClipPlane", _farClipPlane);
    f("MainCamera", _mainCamera);
    f("BackgroundColor", _backgroundColor);
}

Camera* CameraRegistry::Main() const {
    for (Camera* camera : _cameras) {
        if (camera->IsMainCamera()) {
            return camera;
        }
    }
    return _cameras.empty() ? nullptr : _cameras.front();
}

void CameraRegistry::Add(Camera& camera) {
    if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) {
        // A camera that is disabled and enabled again joins at the end, which can change the
        // fallback that Main returns.
        _cameras.push_back(&camera);
    }
}

void CameraRegistry::Remove(Camera& camera) {
    std::erase(_cameras, &camera);
}

} // namespace Platform
