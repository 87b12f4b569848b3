#pragma once

// The states of a room, from its start at load to hidden, for sale, and bought (available,
// occupied by a guest, used and waiting to be cleaned).

#include "core/injection/Inject.h"
#include "core/observable/Observable.h"
#include "domain/RoomModel.h"
#include "game/manager/GameManager.h"
#include "level/entity/PayIn.h"
#include "level/room/RoomState.h"
#include "ui/hud/GameView.h"
#include "ui/hud/HudManager.h"

namespace Game::Level {

class ItemController;

// Chooses the room's first state from the saved data: bought rooms in bought areas are used or
// available, the others for sale or hidden.
class RoomInitializeState final : public RoomState {
public:
    void Initialize() override;
    void Dispose() override {}

private:
    Injection::Inject<GameManager> _gameManager{this};
};

// Nothing of the room shows until its area is bought and the hotel progress reaches its target.
class RoomHiddenState final : public RoomState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void OnReady();

    Injection::Inject<GameManager> _gameManager{this};
    PayIn::HiddenSiteWalls _walls;
    PayIn::PurchaseWait _wait;
    bool _isDisposed = false;
};

// The room is for sale: its label shows the price left and the player standing on its zone pays
// into it. Once paid it is bought, grants its progress and is available.
class RoomReadyToPurchaseState final : public RoomState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void PlayerOnItem(ItemController* item);
    void OnLevelChanged(int lvl);

    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<UI::GameView> _gameView{this};
    bool _isDisposed = false;
};

// Base of the bought states: the room is furnished in its chosen interior, its upgrade zone opens
// while an upgrade is due, and a new interior chosen on the model shows at once.
class RoomUpdateState : public RoomState, private ::Core::IObserver {
public:
    void Initialize() override;
    void Dispose() override;

protected:
    // Shows interior `index`; the bought states also redraw their spots in it.
    virtual void UpdateRoomVisual(int index);
    // The camera shows the room, zoomed in, and the player is held still while the hotel is young.
    void ShowWhileYoung() const;

    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<UI::GameView> _gameView{this};
    Injection::Inject<UI::Hud::HudManager> _hudManager{this};
    bool _isDisposed = false;

private:
    void OnObjectChanged(::Core::IObservable& observable) override;
    void PlayerOnItem(ItemController* item);
    void OnProgressChanged(int progress);
    void ApplyLevel(int lvl);

    ::Core::ModelRef<Domain::RoomModel> _observed;
    int _visualIndex = 0;
};

// The room may be given to the next customer.
class RoomAvailableState final : public RoomUpdateState {
public:
    void Initialize() override;

protected:
    void UpdateRoomVisual(int index) override;
};

// A guest sleeps in the room; at the end of the stay its fee is added to the room's cash.
class RoomOccupiedState final : public RoomUpdateState {
public:
    void Initialize() override;
    void Dispose() override;

    // The stay left, in seconds.
    float StayLeft() const { return _stayDuration; }

protected:
    void UpdateRoomVisual(int index) override;

private:
    void OnTick();

    float _stayDuration = 0.0f;
};

// The room waits to be cleaned: every spot is offered until it is worked clean, and the room is
// available again once the last one is.
class RoomUsedState final : public RoomUpdateState {
public:
    void Initialize() override;
    void Dispose() override;

protected:
    void UpdateRoomVisual(int index) override;

private:
    void OnItemFinished(ItemController* item);
};

} // namespace Game::Level
