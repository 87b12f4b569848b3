#pragma once

#include "domain/GameModel.h"
#include "ui/hud/BaseHudWithModel.h"

namespace Platform {
class Button;
class FieldVisitor;
class Image;
class Text;
} // namespace Platform

namespace Game::UI {

// The overlay shown while a hotel is played: the player's cash, the hotel level, the progress
// toward the next level as a text and a bar, and the buttons to the other screens and the zoom.
// Bound to the game model; every announcement of the model redraws it from the model's cash and
// the saved level and progress of the hotel.
class GamePlayHudView : public Hud::BaseHudWithModel<Domain::GameModel> {
public:
    // The progress the current level needs, and the highest hotel level; set by the mediator.
    int MaxProgress = 0;
    int MaxLevels = 0;

    Platform::Text* CashText() const { return _cashText; }
    Platform::Text* LvlText() const { return _lvlText; }
    Platform::Text* ProgressText() const { return _progressText; }
    Platform::Image* ProgressFillImage() const { return _progressFillImage; }
    Platform::Button* DeveloperButton() const { return _developerButton; }
    Platform::Button* HotelsButton() const { return _hotelsButton; }
    Platform::Button* SettingsButton() const { return _settingsButton; }
    Platform::Button* StoresButton() const { return _storesButton; }
    Platform::Button* CashPlusButton() const { return _cashPlusButton; }
    Platform::Button* PauseButton() const { return _pauseButton; }
    Platform::Button* ZoomButton() const { return _zoomButton; }

    void Fields(Platform::FieldVisitor& f) override;

protected:
    // Cash as a plain integer; the level; below the last level "p/max" with the bar at p / max
    // (full when the level needs no progress), at the last level "Max" with a full bar.
    void OnModelChanged(Domain::GameModel& model) override;

private:
    Platform::Text* _cashText = nullptr;
    Platform::Text* _lvlText = nullptr;
    Platform::Text* _progressText = nullptr;
    Platform::Image* _progressFillImage = nullptr;
    Platform::Button* _developerButton = nullptr;
    Platform::Button* _hotelsButton = nullptr;
    Platform::Button* _settingsButton = nullptr;
    Platform::Button* _storesButton = nullptr;
    Platform::Button* _cashPlusButton = nullptr;
    Platform::Button* _pauseButton = nullptr;
    Platform::Button* _zoomButton = nullptr;
};

} // namespace Game::UI
