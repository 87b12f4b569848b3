#pragma once

// The states of the supply room: decided at load, hidden until its area is bought and the hotel
// progress reaches its target, then there for good.

#include "config/GameConfig.h"
#include "core/injection/Inject.h"
#include "core/timer/Timer.h"
#include "level/entity/PayIn.h"
#include "level/utility/UtilityState.h"
#include "ui/hud/GameView.h"

namespace Game::Level {

class AreaController;

// Chooses hidden or there from the saved progress and the area's purchase.
class UtilityInitializeState final : public UtilityState {
public:
    void Initialize() override;
    void Dispose() override {}
};

// The room does not show; the building-site walls take the look of the hotel level. It waits for
// its area and the progress target.
class UtilityHiddenState final : public UtilityState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void OnReady();
    void OnLevelChanged(int lvl);

    PayIn::PurchaseWait _wait;
    bool _isDisposed = false;
};

// The room shows with its outside walls in the look of the hotel level, and hands out paper. On
// entry the camera shows it and the player is held still.
class UtilityPurchasedState final : public UtilityState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void OnLevelChanged(int lvl);

    Injection::Inject<UI::GameView> _gameView{this};
    Injection::Inject<Config::GameConfig> _config{this};
    Injection::Inject<::Core::Timer> _timer{this};
    bool _isDisposed = false;
};

} // namespace Game::Level
