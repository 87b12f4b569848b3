#pragma once

#include "platform/scene/Component.h"

namespace Platform {
class Camera;
class Transform;
} // namespace Platform

namespace Game::UI {

// The camera rig: follows one target, turns in 45-degree steps and zooms in to show a place.
class CameraController : public Platform::Component {
public:
    void SetTarget(Platform::Transform* target);
    void SetTargetForReSet(Platform::Transform* target);
    void SetTargetForReSettedZoom();
    void ZoomIn(bool isAutoZoomOut);
    void ZoomOut();
    void SetSign(int sign);
    Platform::Camera* Camera() const { return _camera; }

private:
    Platform::Camera* _camera = nullptr;
    Platform::Transform* _target = nullptr;
    Platform::Transform* _prevTarget = nullptr;
    int _sign = 0;
};

} // namespace Game::UI
