#pragma once

#include "core/injection/Inject.h"
#include "game/manager/GameManager.h"
#include "level/elevator/ElevatorState.h"
#include "ui/hud/GameView.h"

namespace Game::Level {

class AreaController;
class ItemController;

// The first state: it picks the real one from the saved bought flag, the elevator's area and
// the saved hotel level.
class ElevatorInitializeState : public ElevatorState {
public:
    void Initialize() override;
    void Dispose() override {}

private:
    Injection::Inject<GameManager> _gameManager{this};
    AreaController* _area = nullptr;
};

// Its area is not bought: nothing of the elevator shows until it is.
class ElevatorHiddenState : public ElevatorState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void OnAreaPurchased(AreaController* area);

    Injection::Inject<GameManager> _gameManager{this};
    AreaController* _area = nullptr;
    bool _isDisposed = false;
};

// The elevator waits for the hotel's last level: its label reads the level it waits for.
class ElevatorWaitForLevelState : public ElevatorState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void OnLevelChanged(int lvl);
    void PlayerOnItem(ItemController* item);

    Injection::Inject<GameManager> _gameManager{this};
    bool _isDisposed = false;
};

// The elevator is for sale: its marker points at it and its zone takes the player's cash.
class ElevatorReadyToPurchaseState : public ElevatorState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void OnLevelChanged(int lvl);
    void PlayerOnItem(ItemController* item);

    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<UI::GameView> _gameView{this};
    bool _isDisposed = false;
};

// Bought: the spot inside opens the hotel choice, and the doors stand open while the player is
// near, looked at once a second.
class ElevatorPurchasedState : public ElevatorState {
public:
    static constexpr float _openDoorDistance = 5.0f;

    void Initialize() override;
    void Dispose() override;

    // Opens or shuts the doors for the player's distance now.
    void OnOneSecondTick();

private:
    void OnLevelChanged(int lvl);

    Injection::Inject<GameManager> _gameManager{this};
    bool _isDisposed = false;
};

} // namespace Game::Level
