#include "level/LevelViewComponents.h"

#include "level/area/NavigationElement.h"
#include "level/cash/CashPileView.h"
#include "level/cash/CashView.h"
#include "level/cleaner/CleanerUnitView.h"
#include "level/entity/DelayedActivator.h"
#include "level/inventory/InventoryView.h"
#include "level/loader/LoaderUnitView.h"
#include "level/player/PlayerView.h"
#include "level/reception/CustomerFlowTrigger.h"
#include "level/reception/RouteView.h"
#include "level/unit/UnitView.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/notifications/UINotificationView.h"
#include "ui/sprites/SpriteView.h"

namespace Game::Level {

void RegisterLevelViewComponents() {
    Platform::ComponentRegistry& registry = Platform::ComponentRegistry::Instance();
    registry.Register<NavigationElement>("NavigationElement");
    registry.Register<RouteView>("RouteView");
    registry.Register<CustomerFlowTrigger>("CustomerFlowTrigger");
    registry.Register<DelayedActivator>("DelayedActivator");
    registry.Register<UnitView>("UnitView");
    registry.Register<UnitStaffView>("UnitStaffView");
    registry.Register<PlayerView>("PlayerView");
    registry.Register<LoaderUnitView>("LoaderUnitView");
    registry.Register<CleanerUnitView>("CleanerUnitView");
    registry.Register<CashPileView>("CashPileView");
    registry.Register<CashView>("CashView");
    registry.Register<InventoryView>("InventoryView");
    registry.Register<UI::SpriteView>("SpriteView");
    registry.Register<UI::UINotificationView>("UINotificationView");
}

} // namespace Game::Level
