#pragma once

#include "platform/camera/CameraTurnWatch.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {
class Image;
}

namespace Game::UI {

// A bar that shows how much is left: a holder object, a marker object and an image whose fill
// amount is the fraction. Its owner drives the three parts. While the bar is shown it is turned
// like the main camera, parallel to the view, so that its face points at the viewer wherever it
// is on the screen: at once when it appears, then gradually as the camera turns. A camera that
// only moves changes nothing, so a bar that has caught up sleeps (costs nothing per frame) until
// the camera turns or another camera becomes main. A hidden bar does no work at all (the
// component is disabled while hidden).
class FillBarView : public Platform::Component {
public:
    Platform::GameObject* Holder() const { return _holder; }
    Platform::GameObject* Marker() const { return _marker; }
    Platform::Image* FillImage() const { return _fillImage; }

    // Switches the holder and the marker together.
    void SetShown(bool shown);
    // The holder or the marker is switched on.
    bool Shown() const;
    // Caught up with the camera and waiting for it to turn.
    bool Settled() const { return _sleep.Asleep(); }

    void Fields(Platform::FieldVisitor& f) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    // Turns toward the camera's rotation by the fraction t of the way (1: all the way); once
    // there, sleeps until the camera turns.
    void FaceCamera(float t);
    void OnCameraTurned();

    Platform::GameObject* _holder = nullptr;
    Platform::GameObject* _marker = nullptr;
    Platform::Image* _fillImage = nullptr;
    Platform::CameraTurnWatch::Ticket _sleep;
};

} // namespace Game::UI
