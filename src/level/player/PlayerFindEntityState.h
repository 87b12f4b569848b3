#pragma once

#include "config/GameConfig.h"
#include "core/injection/Inject.h"
#include "core/timer/Timer.h"
#include "game/manager/GameManager.h"
#include "level/player/PlayerState.h"
#include "ui/hud/GameView.h"

namespace Game::Level {

// Base of the states in which the player moves freely (idle and walking): on every one-second
// tick it tells the camera the side of the place the player is near, so the view turns to it.
class PlayerFindEntityState : public PlayerState {
protected:
    void StartEntityCheck();
    void StopEntityCheck();
    // Writes the camera sign of the first nearby place, or 0 when none is near.
    virtual void OnSecondTick();

    Injection::Inject<::Core::Timer> _timer{this};
    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<UI::GameView> _gameView{this};
    Injection::Inject<Config::GameConfig> _config{this};

private:
    // The tick handler: bound handlers are not virtual, so it calls the hook.
    void HandleSecondTick() { OnSecondTick(); }
};

} // namespace Game::Level
