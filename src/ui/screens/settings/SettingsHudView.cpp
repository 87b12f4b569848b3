/*
 * Gives a field visitor the six buttons and the quality index, and lets scene events call two
 * methods by name. ChangeQualityLevel stores the index and SaveQualityLevel logs the stored one,
 * so a change has to come first to be reported.
 */
#include "ui/screens/settings/SettingsHudView.h"

#include "platform/log/Log.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Button.h"

#include <string>

namespace Game::UI {

void SettingsHudView::Fields(Platform::FieldVisitor& f) {
    f("_closeButton", _closeButton);
    f("_closeBgButton", _closeBgButton);
    f("_musicOnButton", _musicOnButton);
    f("_musicOffButton", _musicOffButton);
    f("_soundOnButton", _soundOnButton);
    f("_soundOffButton", _soundOffButton);
    f("CurrentIndex", CurrentIndex);
}

// The platform draws one quality; the choice is only reported.
void SettingsHudView::SaveQualityLevel() const {
    Platform::Log::Info("Graphics quality level " + std::to_string(CurrentIndex));
}

// The integer argument matters to ChangeQualityLevel alone. False means the name is not handled
// here.
bool SettingsHudView::CallFromScene(std::string_view method, const Platform::SceneArgument& argument) {
    if (method == "ChangeQualityLevel") {
        ChangeQualityLevel(argument.Int);
        return true;
    }
    if (method == "SaveQualityLevel") {
        SaveQualityLevel();
        return true;
    }
    return false;
}

} // namespace Game::UI
