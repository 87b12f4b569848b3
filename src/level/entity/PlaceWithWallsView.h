#pragma once

#include "level/area/ConstructionItemView.h"
#include "level/entity/PlaceView.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

#include <vector>

namespace Game::Level {

// A place with walls of its own (rooms, toilet blocks, the elevator): outside walls in one look
// per hotel level, the walls shown while it is hidden (a building site) and those shown once it
// is bought, and the side the camera turns to near it.
class PlaceWithWallsView : public PlaceView {
public:
    int CameraAngleSign() const { return _cameraAngleSign; }
    ConstructionItemView* OutsideWalls() const { return _outsideWalls; }
    const std::vector<ConstructionItemView*>& WallsHiddenState() const { return _wallsHiddenState; }
    const std::vector<ConstructionItemView*>& WallsPurchasedState() const { return _wallsPurchasedState; }

    void HideWallsHiddenState() const;
    void HideWallsPurchasedState() const;
    void UpdateWallsHiddenState(int lvl) const;
    void UpdateWallsPurchasedState(int lvl) const;

    void Fields(Platform::FieldVisitor& f) override;

protected:
    void Awake() override;

private:
    int _cameraAngleSign = 0;
    ConstructionItemView* _outsideWalls = nullptr;
    Platform::GameObject* _wallsHiddenStateHolder = nullptr;
    Platform::GameObject* _wallsPurchasedStateHolder = nullptr;
    std::vector<ConstructionItemView*> _wallsHiddenState;
    std::vector<ConstructionItemView*> _wallsPurchasedState;
};

} // namespace Game::Level
