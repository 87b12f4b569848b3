#include "level/player/PlayerOnItemState.h"

#include "core/TypeName.h"
#include "game/manager/GameManager.h"
#include "level/item/ItemController.h"
#include "level/player/PlayerController.h"
#include "platform/log/Log.h"
#include "ui/hud/GameView.h"

namespace Game::Level {

void PlayerOnItemState::Initialize() {
    if (Platform::Log::IsInfoWritten()) {
        Platform::Log::Info("PLAYER ON ITEM: " + ::Core::TypeName(typeid(_item->Model())));
    }
    PlayerView& view = _player->View();
    view.SetUnitParticleVisible(true);
    if (_gameManager->Model.Cash >= 1) {
        view.OnItem();
        view.PlayOnItemSound();
    } else {
        ShowCashLow();
    }
    PlayerItemState::Initialize();
}

void PlayerOnItemState::Dispose() {
    _player->View().SetUnitParticleVisible(false);
    PlayerItemState::Dispose();
}

void PlayerOnItemState::PlayerOnItem() {
    // The line is not started again while it is still up, nor once the player walks off: the
    // defeat would replace the walk.
    if (!HasLeft() && _gameManager->Model.Cash <= 0 && !_player->View().IsDialogueShowing()) {
        ShowCashLow();
    }
    _item->FirePlayerOnItem();
}

void PlayerOnItemState::ShowCashLow() const {
    PlayerView& view = _player->View();
    view.Defeat();
    view.PlayLowCashSound();
    view.PlayDialogue(DialogueTypeName::Index_12_CashLow);
}

} // namespace Game::Level
