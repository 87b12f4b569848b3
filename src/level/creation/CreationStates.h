#pragma once

// The states of a creation, from its start at load to hidden, for sale, and bought.

#include "core/injection/Inject.h"
#include "game/manager/GameManager.h"
#include "level/creation/CreationState.h"
#include "level/entity/PayIn.h"
#include "ui/hud/GameView.h"

namespace Game::Level {

class AreaController;
class ItemController;

// Chooses the creation's first state from the saved data: bought, for sale, or hidden.
class CreationInitializeState final : public CreationState {
public:
    void Initialize() override;
    void Dispose() override {}

private:
    Injection::Inject<GameManager> _gameManager{this};
};

// Nothing of the creation shows until its area is bought and the hotel progress reaches its
// target; its parts take the look of the hotel level meanwhile, once its area is bought.
class CreationHiddenState final : public CreationState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void OnReady();
    void OnAreaPurchased(AreaController* area);
    void OnLevelChanged(int lvl);
    bool IsAreaPurchased() const;

    Injection::Inject<GameManager> _gameManager{this};
    PayIn::PurchaseWait _wait;
    bool _isDisposed = false;
};

// The creation is for sale: its label shows the price left and the player standing on its zone
// pays into it. Once paid the creation shows itself, holds the player for a look at it and
// grants its progress.
class CreationReadyToPurchaseState final : public CreationState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void PlayerOnItem(ItemController* item);

    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<UI::GameView> _gameView{this};
    bool _isDisposed = false;
};

// The creation stands in the look of the hotel level and follows each new level.
class CreationPurchasedState final : public CreationState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void OnLevelChanged(int lvl);

    Injection::Inject<GameManager> _gameManager{this};
    bool _isDisposed = false;
};

} // namespace Game::Level
