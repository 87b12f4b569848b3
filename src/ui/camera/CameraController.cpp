/*
 * Moves a camera rig a little each frame towards a target and a heading, while tweens handle the
 * zoom. Setters only change the target, sign or zoom state; Update does the following and turning,
 * and ends a timed zoom by restoring the previous target and zooming out. To show a place briefly,
 * set the target first and then call ZoomIn(true), since target changes are ignored from that
 * moment until the wait is over.
 */
#include "ui/camera/CameraController.h"

#include "platform/camera/Camera.h"
#include "platform/log/Log.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenManager.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

namespace Game::UI {

namespace {

// Normalised linear blend along the shorter way round.
glm::quat Nlerp(const glm::quat& from, glm::quat to, float t) {
    // A quaternion and its negative are the same rotation; flipping one when the dot product is
    // negative keeps the blend from going the long way round.
    if (glm::dot(from, to) < 0.0f) {
        to = -to;
    }
    return glm::normalize(from * (1.0f - t) + to * t);
}

} // namespace

CameraController::TargetRef::TargetRef(Platform::Transform* transform) : _transform(transform) {
    if (transform != nullptr) {
        _life = transform->LifeToken();
    }
}

void CameraController::Fields(Platform::FieldVisitor& f) {
    f("_camera", _camera);
}

void CameraController::Awake() {
    if (_camera != nullptr) {
        // The authored z is the zoomed-out place that every zoom is measured from.
        _zInitialPosition = _camera->transform().LocalPosition().z;
    } else {
        Platform::Log::Warning("CameraController on " + gameObject().Path() +
                               " has no camera; it will not zoom");
    }
    _sign = 0;
}

void CameraController::OnEnable() {
    // Every entry into a hotel starts the rig at the origin; it glides to its target from there.
    transform().SetPosition(glm::vec3(0.0f));
}

void CameraController::Update() {
    const float dt = Platform::Time::DeltaTime();
    Platform::Transform& rig = transform();

    if (const Platform::Transform* target = _target.Get()) {
        // The share of the remaining distance covered this frame: 0.02 s at speed 5 gives a tenth.
        // The clamp makes a frame of 0.2 s or longer land on the target instead of overshooting.
        const float f = std::clamp(dt * _speedPosition, 0.0f, 1.0f);
        const glm::vec3 position = rig.Position();
        rig.SetPosition(position + (target->Position() - position) * f);
    }

    const glm::quat goal =
        Platform::Transform::FromEuler(glm::vec3(0.0f, static_cast<float>(_sign) * _angleY, 0.0f));
    rig.SetRotation(Nlerp(rig.Rotation(), goal, std::clamp(dt * _speedRotation, 0.0f, 1.0f)));

    if (_isAutoZoomOut) {
        _timer += dt;
        if (_timer >= _duration) {
            _timer = 0.0f;
            _isAutoZoomOut = false;
            // Assigned directly rather than through SetTarget, which would overwrite _prevTarget.
            _target = _prevTarget;
            ZoomOut();
        }
    }
}

void CameraController::SetTarget(Platform::Transform* target) {
    if (_isAutoZoomOut) {
        return;
    }
    _prevTarget = _target;
    _target = TargetRef(target);
}

void CameraController::SetTargetForReSet(Platform::Transform* target) {
    _prevTargetAllTime = TargetRef(target);
    SetTarget(target);
}

void CameraController::SetTargetForReSettedZoom() {
    if (_isAutoZoomOut) {
        return;
    }
    _prevTarget = _target;
    _target = _prevTargetAllTime;
}

void CameraController::ZoomIn(bool isAutoZoomOut) {
    // Measured from the initial z, not the current one, so repeated calls do not add up: from -20
    // the goal is -15 each time.
    MoveCameraTo(_zInitialPosition + _zPositionDelta);
    // The wait timer keeps its count: only the end of a wait resets it.
    _isAutoZoomOut = isAutoZoomOut;
}

void CameraController::ZoomOut() {
    MoveCameraTo(_zInitialPosition);
}

void CameraController::SetSign(int sign) {
    _sign = sign;
}

void CameraController::MoveCameraTo(float localZ) {
    if (_camera == nullptr) {
        return;
    }
    Platform::TweenManager& tweens = Platform::TweenManager::Current();
    Platform::Transform& camera = _camera->transform();
    tweens.Kill(camera);
    tweens.LocalMoveZ(camera, localZ, _zoomDuration);
}

bool CameraController::IsZoomedIn() const {
    // The margin absorbs rounding at the end of a tween. During a zoom-out this stays true until
    // the camera is almost back.
    return _camera != nullptr && _camera->transform().LocalPosition().z > _zInitialPosition + 0.001f;
}

} // namespace Game::UI
