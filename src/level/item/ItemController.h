#pragma once

#include "core/listeners/OneListener.h"
#include "domain/ItemModel.h"
#include "level/item/ItemType.h"

#include <glm/vec3.hpp>

namespace Platform {
class Transform;
}

namespace Game::Level {

// An interaction spot on the floor: a position, a reach, a kind and the work still to do there.
// Its owner decides when the spot is offered (registered in the game manager); the spot itself
// only carries data and relays its events, whose listeners receive the spot.
class ItemController {
public:
    ::Core::OneListener<ItemController*> PLAYER_ON_ITEM;
    ::Core::OneListener<ItemController*> ITEM_FINISHED;
    ::Core::OneListener<ItemController*> UNIT_LEFT_TOILET_CABINE;

    static constexpr std::size_t FirstListeners = 4;

    // The number of the area the spot belongs to; 0 unless the owner sets it.
    int Area = 0;

    // The transform is the spot view's and is not owned; it must outlive the spot.
    // Its events make room for their first listeners here (the owner's states, a cleaner or a
    // loader at work), so a spot taken into use for the first time on a frame allocates nothing.
    ItemController(Platform::Transform& transform, float radius, ItemType type)
        : _transform(&transform), _radius(radius), _type(type) {
        PLAYER_ON_ITEM.Reserve(FirstListeners);
        ITEM_FINISHED.Reserve(FirstListeners);
        UNIT_LEFT_TOILET_CABINE.Reserve(FirstListeners);
    }
    virtual ~ItemController() = default;
    ItemController(const ItemController&) = delete;
    ItemController& operator=(const ItemController&) = delete;

    Platform::Transform& Transform() const { return *_transform; }
    float Radius() const { return _radius; }
    ItemType Type() const { return _type; }
    Domain::ItemModel& Model() { return _model; }
    const Domain::ItemModel& Model() const { return _model; }

    // The cash a pay-in zone takes in one tick: the player's cash, at most a fixed portion per
    // hotel level. Never more than the cash given and never below 0.
    int GetAmount(int cash, int lvl) const;
    // Whether a position lies within the spot's reach: strictly closer than the radius, in three
    // dimensions. A distance equal to the radius is outside.
    bool IsInRange(const glm::vec3& position) const;

    virtual void FireItemFinished() { ITEM_FINISHED.Invoke(this); }
    virtual void FirePlayerOnItem() { PLAYER_ON_ITEM.Invoke(this); }
    void FireUnitLeftToiletCabine() { UNIT_LEFT_TOILET_CABINE.Invoke(this); }

private:
    // Cash taken per tick for each hotel level.
    static constexpr int _amountDefault = 5;

    Domain::ItemModel _model;
    Platform::Transform* _transform;
    float _radius;
    ItemType _type;
};

} // namespace Game::Level
