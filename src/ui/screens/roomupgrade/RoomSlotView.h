#pragma once

#include "core/listeners/Event.h"
#include "ui/hud/BaseHud.h"

#include <string>

namespace Platform {
class Button;
class Image;
class Text;
} // namespace Platform

namespace Game::UI {

// One interior to choose on the room upgrade screen: its picture, the progress and the entrance
// fee the upgrade brings, and the button that chooses it.
class RoomSlotView : public Hud::BaseHud {
public:
    // Raised with the slot's index when its button is clicked while the slot is enabled.
    Core::Event<int> ON_SLOT_CLICK;

    // Shows `icon`, remembers `index`, and writes both numbers as plain integers.
    void Initialize(const std::string& icon, int index, int progressReward, int cashReward);

    int Index() const { return _index; }
    Platform::Button* Button() const { return _button; }
    Platform::Image* Icon() const { return _icon; }
    Platform::Text* ProgressRewardText() const { return _progressRewardText; }
    Platform::Text* CashRewardText() const { return _cashRewardText; }

    void Fields(Platform::FieldVisitor& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnButtonClick();

    Platform::Button* _button = nullptr;
    Platform::Image* _icon = nullptr;
    Platform::Text* _progressRewardText = nullptr;
    Platform::Text* _cashRewardText = nullptr;
    int _index = 0;
};

} // namespace Game::UI
