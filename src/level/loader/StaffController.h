#pragma once

#include "core/listeners/OneListener.h"
#include "domain/InventoryType.h"
#include "level/entity/EntityUpdatableController.h"

#include <glm/vec3.hpp>

namespace Platform {
class Transform;
}

namespace Game::Level {

// What the carrying code asks of a character that carries rolls: the hired loaders and the
// player. The utility module sends loaders about through these operations and hears of their
// arrivals through the four lists, whose listeners receive the staff member.
class StaffController : public EntityUpdatableController {
public:
    ::Core::OneListener<StaffController*> ON_PURCHASED;
    ::Core::OneListener<StaffController*> ON_ARRIVED_HOME;
    ::Core::OneListener<StaffController*> ON_ARRIVED_TO_ITEM;
    ::Core::OneListener<StaffController*> ON_ARRIVED_TO_UTILITY;

    // The rolls held, which choose the carrying pose of the walk and idle animations.
    int Inventories = 0;

    // Where carried rolls stack.
    virtual Platform::Transform* InventoryHolder() const = 0;
    // The kind of item the staff member carries.
    virtual Domain::InventoryType TargetInventory() const = 0;
    // The area served; -1 for every area.
    virtual int Area() const = 0;
    virtual void InitializeStaff() = 0;
    virtual void Dispose() = 0;
    virtual void WalkToItem(const glm::vec3& position) = 0;
    virtual void WalkHome() = 0;
    virtual void ArrivedToUtility() = 0;
    virtual void Idle() = 0;
    virtual void ReadyToPurchase() = 0;
    virtual void WalkToUtility(const glm::vec3& position) = 0;
    virtual void Hidden() = 0;

    void FireStaffPurchased() { ON_PURCHASED.Invoke(this); }
    void FireStaffArrivedToUtility() { ON_ARRIVED_TO_UTILITY.Invoke(this); }
    void FireArrivedToItem() { ON_ARRIVED_TO_ITEM.Invoke(this); }
    void FireArrivedHome() { ON_ARRIVED_HOME.Invoke(this); }

protected:
    StaffController() = default;
};

} // namespace Game::Level
