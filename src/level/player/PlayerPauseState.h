#pragma once

#include "core/injection/Inject.h"
#include "core/timer/Timer.h"
#include "game/manager/GameManager.h"
#include "level/player/PlayerState.h"
#include "ui/hud/GameView.h"

namespace Game::Level {

// The player held still while the camera shows something new. It neither takes spots nor
// announces a stop; the next touch of the stick sets it walking.
class PlayerPauseState : public PlayerState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void OnTick();

    Injection::Inject<UI::GameView> _gameView{this};
    Injection::Inject<::Core::Timer> _timer{this};
    Injection::Inject<GameManager> _gameManager{this};
};

} // namespace Game::Level
