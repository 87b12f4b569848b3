#pragma once

// The states of a toilet block, from its start at load to hidden, for sale, and bought, where its
// cabins take customers, collect the fee of each visit and wait for paper when they run out.

#include "core/injection/Inject.h"
#include "game/manager/GameManager.h"
#include "level/entity/PayIn.h"
#include "level/toilet/ToiletState.h"
#include "ui/hud/GameView.h"

namespace Game::Level {

class AreaController;
class ItemController;

// Chooses the block's first state from the saved data: a bought block in a bought area is bought,
// the others for sale or hidden.
class ToiletInitializeState final : public ToiletState {
public:
    void Initialize() override;
    void Dispose() override {}
};

// Nothing of the block shows but its building site, until its area is bought and the hotel
// progress reaches its target.
class ToiletHiddenState final : public ToiletState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void OnReady();

    PayIn::HiddenSiteWalls _walls;
    PayIn::PurchaseWait _wait;
    bool _isDisposed = false;
};

// The block is for sale: its label shows the price left and the player standing on its zone pays
// into it. Once paid it is bought and grants its progress.
class ToiletReadyToPurchaseState final : public ToiletState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void PlayerOnItem(ItemController* item);
    void OnLevelChanged(int lvl);

    Injection::Inject<UI::GameView> _gameView{this};
    bool _isDisposed = false;
};

// The block is bought: free cabins take customers, each visit pays the stay fee into the block's
// cash and counts toward the cabin's paper, and a cabin out of paper is offered for a delivery.
// The block never leaves this state but by its end.
class ToiletPurchasedState final : public ToiletState {
public:
    void Initialize() override;
    void Dispose() override;

    // The cabin shows its available look and hears its customer leave.
    void SetCabineAvailable(ItemController* cabin);
    // The cabin shows its out-of-paper look, is offered for a delivery and hears the paper land.
    void SetCabineUsed(ItemController* cabin);
    // Sends the front customer of the line to the first free cabin, and the line moves up. Nothing
    // while the line is empty or every cabin is taken.
    void CheckIfCustomerCanProceedToilet();

private:
    void OnUnitLeftToiletCabine(ItemController* item);
    void OnToiletPaperDelivered(ItemController* item);
    void ApplyLevel(int lvl);

    Injection::Inject<Config::GameConfig> _config{this};
    bool _isDisposed = false;
};

} // namespace Game::Level
