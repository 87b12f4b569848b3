#pragma once

#include "core/listeners/Event.h"
#include "platform/ui/PointerEvents.h"
#include "ui/hud/BaseHud.h"

#include <string_view>

namespace Platform {
class Button;
class FieldVisitor;
class Slider;
class Text;
} // namespace Platform

namespace Game::UI {

// The developer screen: progress and level sliders with their limits, and buttons to add cash,
// reset the save and reload the game. Releasing the pointer over the screen raises SAVE.
class DeveloperHudView : public Hud::BaseHud, public Platform::IPointerUpHandler {
public:
    Core::Event<> SAVE;

    static constexpr std::string_view _progressWord = "Progress ";
    static constexpr std::string_view _lvlWord = "Level ";

    Platform::Button* CloseButton() const { return _closeButton; }
    Platform::Button* AddCashButton() const { return _addCashButton; }
    Platform::Button* LoadGameplayButton() const { return _loadGameplayButton; }
    Platform::Button* ResetButton() const { return _resetButton; }
    Platform::Slider* ProgressSlider() const { return _progressSlider; }
    Platform::Slider* LvlSlider() const { return _lvlSlider; }
    Platform::Text* ProgressText() const { return _progressText; }
    Platform::Text* LvlText() const { return _lvlText; }

    // The slider values as whole numbers.
    int Progress() const { return _progress; }
    int Lvl() const { return _lvl; }

    // Sets a slider's limits (written into its min and max texts) and then its value, which runs
    // the slider's handler.
    void SetProgressSlider(int min, int max, int value);
    void SetLvlSlider(int min, int max, int value);

    void OnProgressSlider(float value);
    void OnLvlSlider(float value);

    void OnPointerUp(const Platform::PointerEventData& eventData) override;
    void Fields(Platform::FieldVisitor& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Button* _closeButton = nullptr;
    Platform::Button* _addCashButton = nullptr;
    Platform::Button* _loadGameplayButton = nullptr;
    Platform::Button* _resetButton = nullptr;
    Platform::Text* _progressText = nullptr;
    Platform::Text* _progressMinText = nullptr;
    Platform::Text* _progressMaxText = nullptr;
    Platform::Slider* _progressSlider = nullptr;
    Platform::Text* _lvlText = nullptr;
    Platform::Text* _lvlMinText = nullptr;
    Platform::Text* _lvlMaxText = nullptr;
    Platform::Slider* _lvlSlider = nullptr;
    int _progress = 0;
    int _lvl = 0;
};

// Put on a slider of the developer screen: the slider takes the pointer's press, so its release
// is handed on to the screen, which saves.
class DeveloperSliderRelease : public Platform::Component, public Platform::IPointerUpHandler {
public:
    void OnPointerUp(const Platform::PointerEventData& eventData) override;
    void Fields(Platform::FieldVisitor& f) override;

private:
    DeveloperHudView* _view = nullptr;
};

} // namespace Game::UI
