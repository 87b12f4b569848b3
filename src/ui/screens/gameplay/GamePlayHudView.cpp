/*
 * Draws the gameplay overlay from the model. Cash comes from the model's field, while level and
 * progress are loaded through it at each redraw; the two limits they are measured against are
 * plain fields that must be set from outside beforehand.
 */
#include "ui/screens/gameplay/GamePlayHudView.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace Game::UI {

void GamePlayHudView::Fields(Platform::FieldVisitor& f) {
    f("_cashText", _cashText);
    f("_lvlText", _lvlText);
    f("_progressText", _progressText);
    f("_progressFillImage", _progressFillImage);
    f("_developerButton", _developerButton);
    f("_hotelsButton", _hotelsButton);
    f("_settingsButton", _settingsButton);
    f("_storesButton", _storesButton);
    f("_cashPlusButton", _cashPlusButton);
    f("_pauseButton", _pauseButton);
    f("_zoomButton", _zoomButton);
    f("MaxProgress", MaxProgress);
    f("MaxLevels", MaxLevels);
}

// With MaxLevels 5 and MaxProgress 12, level 2 with progress 3 gives "3/12" and a fill of 0.25;
// level 5 keeps the starting values "Max" and 1. The division is done in floats, as whole numbers
// would give 0 for 3 / 12.
void GamePlayHudView::OnModelChanged(Domain::GameModel& model) {
    if (_cashText != nullptr) {
        _cashText->SetText(std::to_string(model.Cash));
    }
    const int lvl = model.LoadLvl();
    if (_lvlText != nullptr) {
        _lvlText->SetText(std::to_string(lvl));
    }
    const int progress = model.LoadProgress();
    std::string text = "Max";
    float fill = 1.0f;
    if (lvl < MaxLevels) {
        text = std::to_string(progress);
        text += '/';
        text += std::to_string(MaxProgress);
        // A level whose areas grant no progress has nothing left to fill.
        fill = MaxProgress != 0 ? static_cast<float>(progress) / static_cast<float>(MaxProgress) : 1.0f;
    }
    if (_progressText != nullptr) {
        _progressText->SetText(std::move(text));
    }
    if (_progressFillImage != nullptr) {
        _progressFillImage->SetFillAmount(fill);
    }
}

} // namespace Game::UI
