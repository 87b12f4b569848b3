#pragma once

#include "core/listeners/Event.h"
#include "ui/hud/BaseHud.h"

#include <string_view>

namespace Platform {
class GameObject;
class Text;
class Transform;
} // namespace Platform

namespace Game::UI {

// The screen on which the player picks a room's new interior after an upgrade: one slot per
// interior, copied from the slot template into the container, and the room's new level.
class RoomUpgradeHudView : public Hud::BaseHud {
public:
    static constexpr std::string_view _lvlWord = "Level ";

    // Raised when the app quits while the screen is showing.
    Core::Event<> ON_APP_QUIT;

    // The object copied once per slot; it carries a RoomSlotView.
    Platform::GameObject* SlotTemplate() const { return _slotTemplate; }
    Platform::Text* LvlText() const { return _lvlText; }
    // The parent of the slots.
    Platform::Transform* Container() const { return _container; }

    void Fields(Platform::FieldVisitor& f) override;

protected:
    void OnApplicationQuit() override;

private:
    Platform::GameObject* _slotTemplate = nullptr;
    Platform::Text* _lvlText = nullptr;
    Platform::Transform* _container = nullptr;
};

} // namespace Game::UI
