#pragma once

#include "core/injection/Inject.h"
#include "core/timer/Timer.h"
#include "game/manager/GameManager.h"
#include "level/player/PlayerState.h"
#include "ui/hud/GameView.h"

namespace Game::Level {

class ItemController;

// Base of the states in which the player works a spot. The spot is taken out of the offered
// spots while the player is on it, so no one else takes it, and goes back when the player walks
// off with work left. Each frame the work goes on, also in the frame in which the stick is
// touched again and the player sets off.
class PlayerItemState : public PlayerState {
public:
    explicit PlayerItemState(ItemController& item) : _item(&item) {}

    void Initialize() override;
    void Dispose() override;

    ItemController& Item() const { return *_item; }

protected:
    // One frame of work: the spot's remaining duration runs down by the frame time, and the
    // spot is finished once nothing is left.
    virtual void PlayerOnItem();
    // Announces the finished spot and stands the player still.
    virtual void OnItemFinished();

    // Whether the player has left this state; the frame in which it sets off still works the spot.
    bool HasLeft() const { return _hasLeft; }

    Injection::Inject<::Core::Timer> _timer{this};
    Injection::Inject<UI::GameView> _gameView{this};
    Injection::Inject<GameManager> _gameManager{this};
    ItemController* _item;

private:
    void OnTick();
    // Offers the spot again while work is left on it.
    void PutBackIfUnfinished() const;

    bool _hasLeft = false;
    // Set while the player sets off from within this state's own frame: the spot is put back
    // only after that frame's work, so a spot finished by it is not offered again.
    bool _isSettingOff = false;
};

} // namespace Game::Level
