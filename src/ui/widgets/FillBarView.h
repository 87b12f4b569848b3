#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform {
class Image;
}

namespace Game::UI {

// A bar that shows how much is left: a holder object, a marker object and an image whose fill
// amount is the fraction. Its owner drives the three parts. While the bar is shown it keeps its
// face turned toward the main camera: at once when it appears, then gradually as the camera
// moves. A hidden bar does no work at all (the component is disabled while hidden).
class FillBarView : public Platform::Component {
public:
    Platform::GameObject* Holder() const { return _holder; }
    Platform::GameObject* Marker() const { return _marker; }
    Platform::Image* FillImage() const { return _fillImage; }

    // Switches the holder and the marker together.
    void SetShown(bool shown);
    // The holder or the marker is switched on.
    bool Shown() const;

    void Fields(Platform::FieldVisitor& f) override;

protected:
    void Awake() override;
    void Update() override;

private:
    // Turns toward the camera by the fraction t of the way (1: all the way).
    void FaceCamera(float t);

    Platform::GameObject* _holder = nullptr;
    Platform::GameObject* _marker = nullptr;
    Platform::Image* _fillImage = nullptr;

    // What the last turn that left the bar as it was saw. The same again turns it the same (not
    // at all), so the bar is not touched while neither it nor the camera moves.
    struct Settled {
        glm::vec3 Camera{0.0f};
        glm::vec3 Position{0.0f};
        glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::quat LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
        float T = 0.0f;
        bool Valid = false;
    };
    Settled _settled;
};

} // namespace Game::UI
