#pragma once

#include "core/injection/Inject.h"
#include "game/manager/GameManager.h"
#include "level/LevelView.h"
#include "ui/hud/GameView.h"
#include "ui/hud/HudManager.h"
#include "ui/hud/Mediator.h"
#include "ui/screens/roomupgrade/RoomUpgradeHudView.h"

#include <vector>

namespace Game::Level {
class RoomController;
}

namespace Game::UI {

class RoomSlotView;

// The screen a completed room upgrade opens for its room: the camera shows the room while the
// player picks one of its interiors. The choice is saved and the upgrade's progress flies from
// the room to the progress bar.
//
// The upgrade's progress is granted exactly once: by the choice, or, when the app quits or the
// hotel's play ends with the screen still open, credited at once (a level it completes is
// reached, and its area reward paid, without the level-up screen).
class RoomUpgradeHudMediator final : public Hud::Mediator<RoomUpgradeHudView> {
public:
    explicit RoomUpgradeHudMediator(Level::RoomController& room);
    ~RoomUpgradeHudMediator() override;

    void Show() override;
    // Takes the slots down. A screen closed with no interior chosen credits the progress.
    void Hide() override;

    Level::RoomController& Room() const { return *_room; }
    // The slots on screen, in the order of the room's interiors.
    const std::vector<RoomSlotView*>& Slots() const { return _slots; }

    // The upgrade's progress straight into the saved progress of the room's hotel; nothing once
    // it has been granted. Raised by the view when the app quits.
    void AddRewardProgress();

private:
    void OnSlotClick(int visualIndex);
    void CreateSlots();
    void DestroySlots();

    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<GameView> _gameView{this};
    Injection::Inject<Level::LevelView> _levelView{this};
    Injection::Inject<Hud::HudManager> _hudManager{this};
    Level::RoomController* _room;
    std::vector<RoomSlotView*> _slots;
    // The hotel the room belongs to, whichever hotel the game model names when the screen closes.
    int _hotel = 0;
    bool _isShown = false;
    // The upgrade's progress has been granted (flown after a choice, or credited).
    bool _isGranted = false;
};

} // namespace Game::UI
