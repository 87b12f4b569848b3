#pragma once

#include "core/injection/Inject.h"
#include "core/states/State.h"
#include "core/timer/Timer.h"
#include "game/manager/GameManager.h"
#include "ui/hud/GameView.h"

namespace Game::Level {

class CleanerController;
class ItemController;

// Base of a cleaner's states: each one reaches the cleaner it belongs to, the tick source, the
// game manager and the game view, and the idle and walking-home states share the search for work.
class CleanerState : public ::Core::State {
protected:
    // Out of line, where the cleaner's class is complete.
    CleanerState();

    // The handler of ITEM_ADDED while the cleaner waits for work, also run once on entry: the
    // first spot on offer of the cleaner's kind in its area, in registration order, sends it
    // walking there. The spot just added is not looked at by itself: the whole registry is.
    void FindUsedItem(ItemController* added);
    void ListenItemAdded();
    void StopListeningItemAdded();

    Injection::Inject<CleanerController> _cleaner{this};
    Injection::Inject<::Core::Timer> _timer{this};
    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<UI::GameView> _gameView{this};
    // Set on leaving: an event raise under way may still call a state that has left.
    bool _isDisposed = false;
};

} // namespace Game::Level
