#include "ui/camera/CameraController.h"

namespace Game::UI {

void CameraController::SetTarget(Platform::Transform* target) {
    _prevTarget = _target;
    _target = target;
}

void CameraController::SetTargetForReSet(Platform::Transform* target) { SetTarget(target); }

void CameraController::SetTargetForReSettedZoom() {}

void CameraController::ZoomIn(bool) {}

void CameraController::ZoomOut() {}

void CameraController::SetSign(int sign) { _sign = sign; }

} // namespace Game::UI
