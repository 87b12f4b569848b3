#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {
class Image;
}

namespace Game::UI {

// A bar that shows how much is left: a holder object, a marker object and an image whose fill
// amount is the fraction. It draws nothing by itself; its owner drives the three parts.
class FillBarView : public Platform::Component {
public:
    Platform::GameObject* Holder() const { return _holder; }
    Platform::GameObject* Marker() const { return _marker; }
    Platform::Image* FillImage() const { return _fillImage; }

    void Fields(Platform::FieldVisitor& f) override;

private:
    Platform::GameObject* _holder = nullptr;
    Platform::GameObject* _marker = nullptr;
    Platform::Image* _fillImage = nullptr;
};

} // namespace Game::UI
