#pragma once

#include "core/injection/Inject.h"
#include "game/manager/GameManager.h"
#include "level/area/AreaState.h"
#include "ui/hud/GameView.h"

namespace Game::Level {

class ItemController;

// The area is for sale: its marker points at it, its label shows the price left, and the player
// standing on its zone pays into it. Once paid it is bought and announced.
class AreaReadyToPurchaseState : public AreaState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void PlayerOnItem(ItemController* item);

    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<UI::GameView> _gameView{this};
    bool _isDisposed = false;
};

} // namespace Game::Level
