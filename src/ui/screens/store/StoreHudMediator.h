#pragma once

#include "config/GameConfig.h"
#include "core/injection/Inject.h"
#include "game/manager/GameManager.h"
#include "ui/hud/HudManager.h"
#include "ui/hud/Mediator.h"
#include "ui/screens/store/StoreHudView.h"

namespace Game::UI {

// The store screen: while it is open, every pack taken adds its cash to the game.
class StoreHudMediator : public Hud::Mediator<StoreHudView> {
public:
    void Show() override;
    void Hide() override;

    // Reports the purchase, adds the cash, saves and announces the game model.
    void AddCash(int cash);
    void OnCloseButtonClick();

private:
    Injection::Inject<Hud::HudManager> _hudManager{this};
    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<Config::GameConfig> _gameConfig{this};
};

} // namespace Game::UI
