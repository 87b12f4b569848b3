#pragma once

#include "ui/hud/BaseHud.h"

namespace Platform {
class Button;
class GameObject;
class Transform;
} // namespace Platform

namespace Game::UI {

// The screen on which the player picks another hotel: one slot per hotel, copied from the slot
// template into the container, and the close button.
class HotelsHudView : public Hud::BaseHud {
public:
    Platform::Button* CloseButton() const { return _closeButton; }
    // The parent of the slots.
    Platform::Transform* Container() const { return _container; }
    // The object copied once per slot; it carries a HotelSlotView.
    Platform::GameObject* SlotTemplate() const { return _slotTemplate; }

    void Fields(Platform::FieldVisitor& f) override;

private:
    Platform::Button* _closeButton = nullptr;
    Platform::Transform* _container = nullptr;
    Platform::GameObject* _slotTemplate = nullptr;
};

} // namespace Game::UI
