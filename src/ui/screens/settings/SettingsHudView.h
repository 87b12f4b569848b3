#pragma once

#include "platform/ui/UIEvent.h"
#include "ui/hud/BaseHud.h"

namespace Platform {
class Button;
class FieldVisitor;
} // namespace Platform

namespace Game::UI {

// The settings screen: two close buttons (one is the full-screen background), the sound and music
// switches (each shows the button of its current state) and the graphics quality choice.
class SettingsHudView : public Hud::BaseHud, public Platform::SceneCallable {
public:
    Platform::Button* CloseButton() const { return _closeButton; }
    Platform::Button* CloseBgButton() const { return _closeBgButton; }
    Platform::Button* MusicOnButton() const { return _musicOnButton; }
    Platform::Button* MusicOffButton() const { return _musicOffButton; }
    Platform::Button* SoundOnButton() const { return _soundOnButton; }
    Platform::Button* SoundOffButton() const { return _soundOffButton; }

    // The graphics quality level chosen on the screen.
    int CurrentIndex = 0;

    void ChangeQualityLevel(int value) { CurrentIndex = value; }
    // Applies the chosen quality level, leaving expensive changes for later.
    void SaveQualityLevel() const;

    bool CallFromScene(std::string_view method, const Platform::SceneArgument& argument) override;
    void Fields(Platform::FieldVisitor& f) override;

private:
    Platform::Button* _closeButton = nullptr;
    Platform::Button* _closeBgButton = nullptr;
    Platform::Button* _musicOnButton = nullptr;
    Platform::Button* _musicOffButton = nullptr;
    Platform::Button* _soundOnButton = nullptr;
    Platform::Button* _soundOffButton = nullptr;
};

} // namespace Game::UI
