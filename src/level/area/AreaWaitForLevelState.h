#pragma once

#include "core/injection/Inject.h"
#include "game/manager/GameManager.h"
#include "level/area/AreaState.h"

namespace Game::Level {

class AreaController;
class ItemController;

// The area waits for its hotel level: its floors and walls are hidden, its label shows the level
// it waits for, and stepping on its zone raises the notice of that level and holds the player
// still. From area 3 on it also looks again when the area before it is bought.
class AreaWaitForLevelState : public AreaState {
public:
    void Initialize() override;
    void Dispose() override;

    // The area whose purchase makes this one test its level again; null for areas 1 and 2.
    AreaController* PrevArea() const { return _prevArea; }

private:
    void CheckLevel(int lvl);
    void OnAreaPurchased(AreaController* area);
    void PlayerOnItem(ItemController* item);

    Injection::Inject<GameManager> _gameManager{this};
    AreaController* _prevArea = nullptr;
    bool _isDisposed = false;
};

} // namespace Game::Level
