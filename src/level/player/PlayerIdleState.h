#pragma once

#include "level/player/PlayerFindEntityState.h"

namespace Game::Level {

class ItemController;

// The player standing still. On entry it announces the stop (ON_IDLE), and whenever it finds
// itself on a spot with work for it (on entry, and each time a spot is offered) it takes that
// spot. Touching the stick sets it walking.
class PlayerIdleState : public PlayerFindEntityState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void OnTick();
    void OnItemAdded(ItemController* item);
    // Takes the first offered spot within reach, if it is one the player works on.
    void FindItem();

    // Set once the state is left: an event raise that began before may still reach it.
    bool _isDisposed = false;
};

} // namespace Game::Level
