#pragma once

#include "core/injection/Inject.h"
#include "game/manager/GameManager.h"
#include "level/LevelView.h"
#include "ui/hud/GameView.h"
#include "ui/hud/HudManager.h"
#include "ui/hud/Mediator.h"
#include "ui/screens/gameplay/GamePlayHudView.h"

namespace Game::UI {

// The gameplay overlay while a hotel is played: binds the view to the game model, gives it the
// progress the current level needs, shows the hotels button once elevator 2 of hotel 1 is bought,
// and handles the overlay's buttons. The developer button stays hidden while it is open.
class GamePlayHudMediator : public Hud::Mediator<GamePlayHudView> {
public:
    void Show() override;
    void Hide() override;

    // The view's MaxProgress for hotel level `lvl`. Draws nothing: the game model's next
    // announcement does.
    void UpdateMaxProgress(int lvl);
    // The hotels button shows exactly when the second elevator of hotel 1 is saved as bought,
    // whichever hotel is played.
    void HotelsButtonVisibility();

    void OnDeveloperButtonClick();
    void OnHotelsButtonClick();
    void OnSettingsButtonClick();
    void OnStoreButtonClick();
    // Shows the place last pointed out again, zoomed in, and holds the player still meanwhile.
    void OnZoomInClick();
    // Play runs at normal speed again.
    void OnPauseButtonClick();

private:
    Injection::Inject<Level::LevelView> _levelView{this};
    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<Hud::HudManager> _hudManager{this};
    Injection::Inject<GameView> _gameView{this};
};

} // namespace Game::UI
