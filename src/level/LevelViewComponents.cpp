/*
 * Ties the component names used in scene files to the C++ view types of a hotel scene. It
 * registers the item components first through their own function, then enters places, modules,
 * characters, cash and interface views one by one in the shared registry. The calls have to run
 * before a scene that uses these names is read, since the names are how a scene file refers to the
 * types. A new view that scenes should place needs its header included above and a registration of
 * its own.
 */
#include "level/LevelViewComponents.h"

#include "level/area/AreaView.h"
#include "level/area/ConstructionInsideView.h"
#include "level/area/HotelWallView.h"
#include "level/area/NavigationElement.h"
#include "level/cash/CashModuleView.h"
#include "level/cash/CashPileView.h"
#include "level/cash/CashView.h"
#include "level/cleaner/CleanerUnitView.h"
#include "level/cleaner/CleanerView.h"
#include "level/creation/CreationView.h"
#include "level/creation/ObjectEnabler.h"
#include "level/elevator/ElevatorView.h"
#include "level/entity/DelayedActivator.h"
#include "level/entity/EntityModuleView.h"
#include "level/entity/PlaceWithCashPileView.h"
#include "level/entity/PlaceWithItemsReusableView.h"
#include "level/entity/PlaceWithWallsView.h"
#include "level/inventory/InventoryView.h"
#include "level/item/ItemComponents.h"
#include "level/loader/LoaderUnitView.h"
#include "level/loader/LoaderView.h"
#include "level/player/PlayerView.h"
#include "level/reception/CustomerFlowTrigger.h"
#include "level/reception/ReceptionModuleView.h"
#include "level/reception/ReceptionView.h"
#include "level/reception/RouteView.h"
#include "level/room/RoomView.h"
#include "level/toilet/ItemToiletCabineView.h"
#include "level/toilet/ToiletModuleView.h"
#include "level/toilet/ToiletView.h"
#include "level/unit/AutoHide.h"
#include "level/unit/UnitView.h"
#include "level/utility/UtilityModuleView.h"
#include "level/utility/UtilityView.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/notifications/UINotificationModuleView.h"
#include "ui/notifications/UINotificationView.h"
#include "ui/sprites/SpriteView.h"
#include "ui/sprites/UISpritesModuleView.h"

namespace Game::Level {

void RegisterLevelViewComponents() {
    RegisterItemComponents();
    Platform::ComponentRegistry& registry = Platform::ComponentRegistry::Instance();
    // The string is the name scene files use, so it is part of the data format and not just a copy
    // of the class name. The class can be renamed in code while its string stays, but a changed
    // string no longer matches scenes written with the old one.
    registry.Register<HotelWallView>("HotelWallView");
    registry.Register<ConstructionInsideView>("ConstructionInsideView");
    registry.Register<AreaView>("AreaView");
    registry.Register<PlaceWithWallsView>("PlaceWithWallsView");
    registry.Register<PlaceWithCashPileView>("PlaceWithCashPileView");
    registry.Register<PlaceWithItemsReusableView>("PlaceWithItemsReusableView");
    registry.Register<RoomView>("RoomView");
    registry.Register<ToiletView>("ToiletView");
    registry.Register<ItemToiletCabineView>("ItemToiletCabineView");
    // Module views go on the level view's object, and the game makes no module whose view is
    // missing there. Reception, entity, toilet and utility are the four that a shipped hotel must
    // carry, so their names have to stay readable from scene files.
    registry.Register<ToiletModuleView>("ToiletModuleView");
    registry.Register<ReceptionView>("ReceptionView");
    registry.Register<ReceptionModuleView>("ReceptionModuleView");
    registry.Register<CreationView>("CreationView");
    registry.Register<ObjectEnabler>("ObjectEnabler");
    registry.Register<ElevatorView>("ElevatorView");
    registry.Register<UtilityView>("UtilityView");
    registry.Register<UtilityModuleView>("UtilityModuleView");
    registry.Register<LoaderView>("LoaderView");
    registry.Register<CleanerView>("CleanerView");
    registry.Register<EntityModuleView>("EntityModuleView");
    // This is the marker of an area. The area's states switch it on while the area is for sale and
    // off once it is bought, and they accept an area that has none.
    registry.Register<NavigationElement>("NavigationElement");
    registry.Register<RouteView>("RouteView");
    registry.Register<CustomerFlowTrigger>("CustomerFlowTrigger");
    registry.Register<DelayedActivator>("DelayedActivator");
    registry.Register<UnitView>("UnitView");
    registry.Register<AutoHide>("AutoHide");
    registry.Register<UnitStaffView>("UnitStaffView");
    registry.Register<PlayerView>("PlayerView");
    registry.Register<LoaderUnitView>("LoaderUnitView");
    registry.Register<CleanerUnitView>("CleanerUnitView");
    registry.Register<CashPileView>("CashPileView");
    registry.Register<CashView>("CashView");
    registry.Register<CashModuleView>("CashModuleView");
    registry.Register<InventoryView>("InventoryView");
    // The names of the interface views leave out their namespace. Views of Level and UI thus share
    // one set of names in the registry, and a new view needs a string that neither side uses yet.
    registry.Register<UI::SpriteView>("SpriteView");
    registry.Register<UI::UINotificationView>("UINotificationView");
    registry.Register<UI::UISpritesModuleView>("UISpritesModuleView");
    registry.Register<UI::UINotificationModuleView>("UINotificationModuleView");
}

} // namespace Game::Level
