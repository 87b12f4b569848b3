#pragma once

#include "core/injection/Inject.h"
#include "game/manager/GameManager.h"
#include "level/reception/ReceptionState.h"
#include "ui/hud/GameView.h"

namespace Game::Level {

class ItemController;

// The reception's one state: its upgrade zone opens while an upgrade is due, and the player
// standing on it pays into the upgrade.
class ReceptionIdleState final : public ReceptionState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void PlayerOnItem(ItemController* item);
    void OnProgressChanged(int progress);

    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<UI::GameView> _gameView{this};
    bool _isDisposed = false;
};

} // namespace Game::Level
