#include "ui/widgets/FillBarView.h"

#include "platform/camera/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include <glm/gtc/quaternion.hpp>

namespace Game::UI {

namespace {

// How fast the bar catches up with the camera, per second.
constexpr float TurnSpeed = 10.0f;

// Bit for bit, so that a value the turn would give again counts as the same.
template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(float) == 0);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

void FillBarView::Fields(Platform::FieldVisitor& f) {
    f("_holder", _holder);
    f("_marker", _marker);
    f("_fillImage", _fillImage);
}

bool FillBarView::Shown() const {
    return (_holder != nullptr && _holder->ActiveSelf()) || (_marker != nullptr && _marker->ActiveSelf());
}

void FillBarView::SetShown(bool shown) {
    if (_holder != nullptr) {
        _holder->SetActive(shown);
    }
    if (_marker != nullptr) {
        _marker->SetActive(shown);
    }
    const bool appears = shown && !Enabled();
    SetEnabled(shown);
    if (appears && gameObject().IsLive()) {
        FaceCamera(1.0f);
    }
}

void FillBarView::Awake() {
    // A bar that starts hidden does not turn until it is shown.
    SetEnabled(Shown());
}

void FillBarView::Update() {
    FaceCamera(std::clamp(Platform::Time::DeltaTime() * TurnSpeed, 0.0f, 1.0f));
}

void FillBarView::FaceCamera(float t) {
    const Platform::Camera* camera = Platform::Camera::Main();
    if (camera == nullptr) {
        return;
    }
    Platform::Transform& bar = transform();
    Settled seen;
    seen.Camera = camera->transform().Position();
    seen.Position = bar.Position();
    seen.Rotation = bar.Rotation();
    seen.LocalRotation = bar.LocalRotation();
    seen.T = t;
    seen.Valid = true;
    if (_settled.Valid && SameBits(seen.Camera, _settled.Camera) &&
        SameBits(seen.Position, _settled.Position) && SameBits(seen.Rotation, _settled.Rotation) &&
        SameBits(seen.LocalRotation, _settled.LocalRotation) && SameBits(seen.T, _settled.T)) {
        return;
    }
    _settled.Valid = false;
    const glm::vec3 toCamera = seen.Camera - seen.Position;
    const float length = glm::length(toCamera);
    if (!(length > 0.0f)) {
        return;
    }
    // Looking at the camera, then turned half round about the vertical, so the face points at it.
    const float yaw = glm::degrees(std::atan2(toCamera.x, toCamera.z));
    const float pitch = -glm::degrees(std::asin(std::clamp(toCamera.y / length, -1.0f, 1.0f)));
    static const glm::quat halfTurn = Platform::Transform::FromEuler({0.0f, 180.0f, 0.0f});
    const glm::quat target = Platform::Transform::FromEuler({pitch, yaw, 0.0f}) * halfTurn;
    bar.SetRotation(t >= 1.0f ? target : glm::slerp(seen.Rotation, target, t));
    if (SameBits(bar.LocalRotation(), seen.LocalRotation)) {
        _settled = seen;
    }
}

} // namespace Game::UI
