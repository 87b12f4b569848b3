#pragma once

#include "core/listeners/OneListener.h"
#include "domain/ItemModel.h"
#include "level/item/ItemType.h"

namespace Platform {
class Transform;
}

namespace Game::Level {

// An interaction spot on the floor: a position, a reach, a kind and the work still to do there.
// Its owner decides when the spot is offered (registered in the game manager); the spot itself
// only carries data and relays its events, whose listeners receive the spot.
class ItemController {
public:
    Core::OneListener<ItemController*> PLAYER_ON_ITEM;
    Core::OneListener<ItemController*> ITEM_FINISHED;
    Core::OneListener<ItemController*> UNIT_LEFT_TOILET_CABINE;

    // The number of the area the spot belongs to; 0 unless the owner sets it.
    int Area = 0;

    // The transform is the spot view's and is not owned; it must outlive the spot.
    ItemController(Platform::Transform& transform, float radius, ItemType type)
        : _transform(&transform), _radius(radius), _type(type) {}
    virtual ~ItemController() = default;
    ItemController(const ItemController&) = delete;
    ItemController& operator=(const ItemController&) = delete;

    Platform::Transform& Transform() const { return *_transform; }
    float Radius() const { return _radius; }
    ItemType Type() const { return _type; }
    Domain::ItemModel& Model() { return _model; }
    const Domain::ItemModel& Model() const { return _model; }

    virtual void FireItemFinished() { ITEM_FINISHED.Invoke(this); }
    virtual void FirePlayerOnItem() { PLAYER_ON_ITEM.Invoke(this); }
    void FireUnitLeftToiletCabine() { UNIT_LEFT_TOILET_CABINE.Invoke(this); }

private:
    Domain::ItemModel _model;
    Platform::Transform* _transform;
    float _radius;
    ItemType _type;
};

} // namespace Game::Level
