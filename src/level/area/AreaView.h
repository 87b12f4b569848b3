#pragma once

#include "config/EntityConfigs.h"
#include "level/area/ConstructionItemView.h"
#include "level/area/HotelWallView.h"
#include "level/area/NavigationElement.h"
#include "level/entity/EntityWithHudView.h"
#include "level/item/ItemView.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

#include <stdexcept>
#include <vector>

namespace Game::Level {

// A numbered area of the hotel floor: its pay-in zone, its floors, the walls toward its
// neighbours and its outer walls, each in one look per hotel level, and the marker that points
// at it while it is for sale.
class AreaView : public EntityWithHudView {
public:
    ItemView* ItemBuyUpdateView() const { return _itemBuyUpdateView; }
    const std::vector<ConstructionItemView*>& FloorViews() const { return _floorViews; }
    const std::vector<HotelWallView*>& HidingWallsViews() const { return _hidingWallsViews; }
    const std::vector<ConstructionItemView*>& PermanentWallsViews() const { return _permanentWallsViews; }
    Level::NavigationElement* NavigationElement() const { return _navigationElement; }
    // The object whose active separating walls HidingWallsViews holds; the hotel rules read the
    // walls from it on scenes that have not been started.
    Platform::GameObject* HidingWallsHolder() const { return _hidingWallsHolder; }

    // Throws std::logic_error when the view was given no configuration.
    const Game::Config::AreaConfig& Config() const {
        if (!_config) {
            throw std::logic_error("the area view " + gameObject().Name() + " has no configuration");
        }
        return *_config;
    }

    void HideFloors() const;
    void HideHidingWalls() const;
    void HidePermanentWalls() const;
    void UpdateFloors(int lvl) const;
    void UpdateHidingWalls(int lvl) const;
    void UpdatePermanentWalls(int lvl) const;

    void Fields(Platform::FieldVisitor& f) override;

protected:
    void Awake() override;

private:
    Platform::GameObject* _floorsHolder = nullptr;
    Platform::GameObject* _hidingWallsHolder = nullptr;
    Platform::GameObject* _permanentWallsHolder = nullptr;
    std::vector<ConstructionItemView*> _floorViews;
    std::vector<HotelWallView*> _hidingWallsViews;
    std::vector<ConstructionItemView*> _permanentWallsViews;
    Level::NavigationElement* _navigationElement = nullptr;

protected:
    ItemView* _itemBuyUpdateView = nullptr;
    Platform::AssetRef<Game::Config::AreaConfig> _config;
};

} // namespace Game::Level
