#pragma once

#include "core/injection/Inject.h"
#include "game/manager/GameManager.h"
#include "level/LevelView.h"
#include "ui/hud/GameView.h"
#include "ui/hud/HudManager.h"
#include "ui/hud/Mediator.h"
#include "ui/screens/developer/DeveloperHudView.h"

namespace Game::UI {

// The developer screen: sets the saved level and progress of the hotel from its sliders, and on a
// developer device adds cash or wipes the save. The joystick is off while it is open.
class DeveloperHudMediator : public Hud::Mediator<DeveloperHudView> {
public:
    static constexpr int _cash = 1000;

    void Show() override;
    void Hide() override;

    // Saves the sliders' progress and level, announces the model, then raises PROGRESS_CHANGED
    // and LEVEL_CHANGED with the saved values.
    void Save();
    void OnAddCashButtonClick();
    void OnResetButtonClick();
    void OnLoadGameplayButtonClick();
    void OnCloseButtonClick();

    bool IsDeveloperDevice() const { return _isDeveloperDevice; }

private:
    Injection::Inject<Hud::HudManager> _hudManager{this};
    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<GameView> _gameView{this};
    Injection::Inject<Level::LevelView> _levelView{this};
    bool _isDeveloperDevice = false;
};

} // namespace Game::UI
