#pragma once

#include "config/EntityConfigs.h"
#include "level/area/ConstructionItemView.h"
#include "level/entity/EntityView.h"
#include "level/item/ItemUtilityView.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

#include <stdexcept>
#include <vector>

namespace Game::Level {

// The supply room on the scene: the camera side near it, its pick-up and drop-off spots (one
// kind of item each), the room shown once it is there, its outside walls per hotel level and the
// building-site walls shown while it is hidden.
class UtilityView : public EntityView {
public:
    int Sign() const { return _sign; }
    const std::vector<ItemUtilityView*>& Items() const { return _items; }
    Platform::GameObject* MeshesHolder() const { return _meshesHolder; }
    ConstructionItemView* OutsideWalls() const { return _outsideWalls; }
    const std::vector<ConstructionItemView*>& WallsHiddenState() const { return _wallsHiddenState; }

    // Throws std::logic_error when the view was given no configuration.
    const Game::Config::UtilityConfig& Config() const {
        if (!_config) {
            throw std::logic_error("the utility view " + gameObject().Name() + " has no configuration");
        }
        return *_config;
    }

    void HideWallsHiddenState() const;
    // Each building-site wall shows its look for the hotel level.
    void UpdateWallsHiddenState(int lvl) const;

    void Fields(Platform::FieldVisitor& f) override;

protected:
    void Awake() override;

private:
    int _sign = 0;
    std::vector<ItemUtilityView*> _items;
    Platform::AssetRef<Game::Config::UtilityConfig> _config;
    Platform::GameObject* _meshesHolder = nullptr;
    ConstructionItemView* _outsideWalls = nullptr;
    Platform::GameObject* _wallsHiddenStateHolder = nullptr;
    std::vector<ConstructionItemView*> _wallsHiddenState;
};

} // namespace Game::Level
