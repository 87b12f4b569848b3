#pragma once

#include "config/EntityConfigs.h"
#include "level/area/ConstructionInsideView.h"
#include "level/entity/PlaceWithItemsReusableView.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <stdexcept>

namespace Game::Level {

// A guest room on the scene: its interiors to choose from, its configuration, the darkness over
// it while a guest sleeps and the point where the guest lies down.
class RoomView : public PlaceWithItemsReusableView {
public:
    ConstructionInsideView* InsideWalls() const { return _insideWalls; }
    Platform::Transform* CustomerPosition() const { return _customerPosition; }
    Platform::GameObject* LightDark() const { return _lightDark; }

    // Throws std::logic_error when the view was given no configuration.
    const Game::Config::RoomConfig& Config() const {
        if (!_config) {
            throw std::logic_error("the room view " + gameObject().Name() + " has no configuration");
        }
        return *_config;
    }

    void SetDarkLight(bool isDark) const {
        if (_lightDark != nullptr) {
            _lightDark->SetActive(isDark);
        }
    }

    void Fields(Platform::FieldVisitor& f) override {
        PlaceWithItemsReusableView::Fields(f);
        f("_insideWalls", _insideWalls);
        f("_config", _config);
        f("_lightDark", _lightDark);
        f("_customerPosition", _customerPosition);
    }

protected:
    void Awake() override {
        PlaceWithItemsReusableView::Awake();
        SetDarkLight(false);
    }

private:
    ConstructionInsideView* _insideWalls = nullptr;
    Platform::AssetRef<Game::Config::RoomConfig> _config;
    Platform::GameObject* _lightDark = nullptr;
    Platform::Transform* _customerPosition = nullptr;
};

} // namespace Game::Level
