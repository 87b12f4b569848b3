#pragma once

#include "core/collections/Dictionary.h"
#include "core/injection/Inject.h"
#include "game/manager/GameManager.h"
#include "level/area/AreaState.h"

namespace Game::Level {

class AreaController;
class HotelWallView;

// The area is bought: its floors and walls show the look of the hotel level, and each wall
// toward a neighbour goes as soon as that neighbour is bought too.
class AreaPurchasedState : public AreaState {
public:
    void Initialize() override;
    void Dispose() override;

    // Each neighbour with the wall that separates this area from it.
    const ::Core::Dictionary<AreaController*, HotelWallView*>& WallAreaMap() const { return _wallAreaMap; }

private:
    void UpdateLooks(int lvl);
    void OnAreaPurchased(AreaController* area);

    Injection::Inject<GameManager> _gameManager{this};
    ::Core::Dictionary<AreaController*, HotelWallView*> _wallAreaMap;
    bool _isDisposed = false;
};

} // namespace Game::Level
