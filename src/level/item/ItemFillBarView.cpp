#include "level/item/ItemFillBarView.h"

#include "platform/camera/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "ui/widgets/FillBarView.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace Game::Level {

namespace {

// How fast the bar catches up with the camera, per second.
constexpr float TurnSpeed = 10.0f;

} // namespace

void ItemFillBarView::Fields(Platform::FieldVisitor& f) {
    ItemView::Fields(f);
    f("_fillBar", _fillBar);
}

void ItemFillBarView::OnModelChanged(Domain::ItemModel& model) {
    if (_fillBar == nullptr) {
        return;
    }
    const bool working = model.Duration > 0.0f;
    if (Platform::GameObject* holder = _fillBar->Holder()) {
        holder->SetActive(working);
    }
    if (Platform::GameObject* marker = _fillBar->Marker()) {
        marker->SetActive(working);
    }
    if (Platform::Image* fill = _fillBar->FillImage()) {
        // Without a full amount the bar is full while work remains and empty otherwise.
        const float fraction =
            model.DurationNominal != 0.0f ? model.Duration / model.DurationNominal : (working ? 1.0f : 0.0f);
        fill->SetFillAmount(fraction);
    }
}

void ItemFillBarView::Update() {
    const Platform::Camera* camera = Platform::Camera::Main();
    if (_fillBar == nullptr || camera == nullptr) {
        return;
    }
    Platform::Transform& bar = _fillBar->transform();
    const glm::vec3 toCamera = camera->transform().Position() - bar.Position();
    const float length = glm::length(toCamera);
    if (!(length > 0.0f)) {
        return;
    }
    // Looking at the camera, then turned half round about the vertical, so the face points at it.
    const float yaw = glm::degrees(std::atan2(toCamera.x, toCamera.z));
    const float pitch = -glm::degrees(std::asin(std::clamp(toCamera.y / length, -1.0f, 1.0f)));
    const glm::quat target = Platform::Transform::FromEuler({pitch, yaw, 0.0f}) *
                             Platform::Transform::FromEuler({0.0f, 180.0f, 0.0f});
    const float t = std::clamp(Platform::Time::DeltaTime() * TurnSpeed, 0.0f, 1.0f);
    bar.SetRotation(glm::slerp(bar.Rotation(), target, t));
}

} // namespace Game::Level
