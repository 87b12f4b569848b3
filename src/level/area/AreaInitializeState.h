#pragma once

#include "core/injection/Inject.h"
#include "game/manager/GameManager.h"
#include "level/area/AreaState.h"

namespace Game::Level {

// The area's first state: it picks the real one at once, from the saved bought flag and the
// saved hotel level, and has nothing to end.
class AreaInitializeState : public AreaState {
public:
    void Initialize() override;
    void Dispose() override {}

private:
    Injection::Inject<GameManager> _gameManager{this};
};

} // namespace Game::Level
