#pragma once

#include "config/GameConfig.h"
#include "core/listeners/Event.h"
#include "ui/hud/BaseHud.h"

namespace Platform {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Platform

namespace Game::UI {

// One hotel on the hotel choice screen: its icon and name, the button that travels there, or the
// marker that the player is in it already.
class HotelSlotView : public Hud::BaseHud {
public:
    // Raised with the slot's scene index when its button is clicked while the slot is enabled.
    Core::Event<int> ON_SLOT_CLICK;

    // Shows the hotel; the button only for another hotel, the marker only for the current one.
    void Initialize(const Config::HotelConfig& config, int currentHotelSceneIndex);

    int SceneIndex() const { return _slotHotelSceneIndex; }
    Platform::Button* Button() const { return _button; }
    Platform::GameObject* YouAreHereHolder() const { return _youAreHereHolder; }

    void Fields(Platform::FieldVisitor& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnButtonClick();

    Platform::Image* _icon = nullptr;
    Platform::Text* _labelText = nullptr;
    Platform::Button* _button = nullptr;
    Platform::GameObject* _youAreHereHolder = nullptr;
    int _slotHotelSceneIndex = 0;
};

} // namespace Game::UI
