#pragma once

#include "config/GameConfig.h"
#include "core/injection/Inject.h"
#include "game/manager/GameManager.h"
#include "game/states/GameStateManager.h"
#include "ui/hud/HudManager.h"
#include "ui/hud/Mediator.h"
#include "ui/screens/hotels/HotelSlotView.h"
#include "ui/screens/hotels/HotelsHudView.h"

#include <vector>

namespace Game::UI {

// The hotel choice: a slot per hotel of the build, the current one marked. Picking another saves
// it as the current hotel and loads its scene; closing holds the player still.
class HotelsHudMediator : public Hud::Mediator<HotelsHudView> {
public:
    // Opens the screen unless it is showing already: the elevator's spot and the hotels button
    // both open it, and a second copy would stack its slots over the first.
    static void Open(Hud::HudManager& hudManager);

    void Show() override;
    void Hide() override;

    bool IsShown() const { return _isShown; }
    const std::vector<HotelSlotView*>& Slots() const { return _slots; }

    // Public for scripts and tests; the slots call it.
    void OnSlotClick(int hotelSceneIndex);
    void OnCloseButtonClick();

private:
    void CreateSlots();

    Injection::Inject<Config::GameConfig> _config{this};
    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<States::GameStateManager> _gameStateManager{this};
    Injection::Inject<Hud::HudManager> _hudManager{this};
    std::vector<HotelSlotView*> _slots;
    bool _isShown = false;
};

} // namespace Game::UI
