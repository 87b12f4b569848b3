#pragma once

#include "platform/scene/Component.h"

#include <memory>

namespace Platform {
class Camera;
class FieldVisitor;
class Transform;
} // namespace Platform

namespace Game::UI {

// The camera rig: follows one target, turns in 45-degree steps and zooms in to show a place.
// The camera is a child of the rig; the rig moves and turns, the camera zooms along its own
// local z. While an automatic zoom-out is pending, target changes are ignored.
class CameraController : public Platform::Component {
public:
    void SetTarget(Platform::Transform* target);
    // Also remembers the target for the zoom button, even while a zoom-out is pending.
    void SetTargetForReSet(Platform::Transform* target);
    // Goes back to the last target given to SetTargetForReSet.
    void SetTargetForReSettedZoom();
    void ZoomIn(bool isAutoZoomOut);
    void ZoomOut();
    void SetSign(int sign);
    Platform::Camera* Camera() const { return _camera; }

    // What the rig follows now; null when it has no target or the target's object is gone.
    Platform::Transform* Target() const { return _target.Get(); }
    bool IsAutoZoomOut() const { return _isAutoZoomOut; }
    int Sign() const { return _sign; }
    // Whether the camera stands forward of its zoomed-out place (during and after a zoom-in).
    bool IsZoomedIn() const;

    void Fields(Platform::FieldVisitor& f) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    // A transform that may be destroyed while the rig still refers to it: once its object is
    // gone it reads as no target.
    class TargetRef {
    public:
        TargetRef() = default;
        explicit TargetRef(Platform::Transform* transform);
        Platform::Transform* Get() const { return _life.expired() ? nullptr : _transform; }

    private:
        Platform::Transform* _transform = nullptr;
        std::weak_ptr<const void> _life;
    };

    // Replaces every running tween of the camera with a move of its local z.
    void MoveCameraTo(float localZ);

    static constexpr float _angleY = 45.0f;
    static constexpr float _speedPosition = 5.0f;
    static constexpr float _speedRotation = 3.0f;
    static constexpr float _zPositionDelta = 5.0f;
    static constexpr float _zoomDuration = 1.0f;
    static constexpr float _duration = 1.0f;

    Platform::Camera* _camera = nullptr;
    float _timer = 0.0f;
    float _zInitialPosition = 0.0f;
    bool _isAutoZoomOut = false;
    TargetRef _prevTarget;
    TargetRef _prevTargetAllTime;
    TargetRef _target;
    int _sign = 0;
};

} // namespace Game::UI
