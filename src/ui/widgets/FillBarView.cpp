#include "ui/widgets/FillBarView.h"

#include "platform/camera/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

namespace Game::UI {

namespace {

// How fast the bar catches up with the camera, per second.
constexpr float TurnSpeed = 10.0f;

// Closer than this (as quaternions) the bar is put on the camera's rotation and left there: the
// blend closes only a part of the gap each frame, and the last hundredth of a degree is not seen.
constexpr float CaughtUp = 1e-4f;

bool Near(const glm::quat& a, const glm::quat& b) {
    const glm::quat d = glm::dot(a, b) < 0.0f ? a + b : a - b;
    return glm::dot(d, d) <= CaughtUp * CaughtUp;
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

void FillBarView::OnDisable() {
    // Hidden or switched off with its object: it is looked at afresh when it runs again.
    _sleep.Leave();
    SetUpdateAsleep(false);
}

void FillBarView::OnCameraTurned() {
    SetUpdateAsleep(false);
}

void FillBarView::FaceCamera(float t) {
    const Platform::Camera* camera = Platform::Camera::Main();
    const glm::quat target =
        camera != nullptr ? camera->transform().Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (camera != nullptr) {
        // Turned like the camera, the bar looks back along the view and its face points at the
        // viewer (for a bar on the line of sight, a look at the camera turned half round).
        Platform::Transform& bar = transform();
        const glm::quat now = bar.Rotation();
        if (t < 1.0f && !Near(now, target)) {
            bar.SetRotation(glm::slerp(now, target, t));
            return;
        }
        if (now != target) {
            bar.SetRotation(target);
        }
    }
    // There, or no camera to face: nothing to do until the camera turns or another one is main.
    // Only a running bar sleeps; one that is off is looked at afresh when it runs again.
    if (IsActiveAndEnabled()) {
        Platform::CameraTurnWatch::Current().Sleep<&FillBarView::OnCameraTurned>(_sleep, this, camera,
                                                                                 target);
        SetUpdateAsleep(true);
    }
}

} // namespace Game::UI
