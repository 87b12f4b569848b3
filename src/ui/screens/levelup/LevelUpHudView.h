#pragma once

#include "ui/hud/BaseHud.h"

namespace Platform {
class Button;
class FieldVisitor;
class Text;
} // namespace Platform

namespace Game::UI {

// The screen that announces a new hotel level and the cash it pays when closed.
class LevelUpHudView : public Hud::BaseHud {
public:
    Platform::Button* CloseButton() const { return _closeButton; }
    Platform::Text* LvlText() const { return _lvlText; }
    Platform::Text* RewardText() const { return _rewardText; }

    void Fields(Platform::FieldVisitor& f) override;

private:
    Platform::Button* _closeButton = nullptr;
    Platform::Text* _lvlText = nullptr;
    Platform::Text* _rewardText = nullptr;
};

} // namespace Game::UI
