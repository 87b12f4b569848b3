/*
 * Fills the shared component registry with the spot, mesh set and entity views, each under the
 * name by which scene files ask for it.
 */
#include "level/item/ItemComponents.h"

#include "level/area/ConstructionItemView.h"
#include "level/entity/EntityView.h"
#include "level/entity/EntityWithHudView.h"
#include "level/entity/PlaceView.h"
#include "level/item/ItemAimView.h"
#include "level/item/ItemFillBarView.h"
#include "level/item/ItemReusableView.h"
#include "level/item/ItemUtilityView.h"
#include "level/item/ItemView.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/widgets/WidgetComponents.h"

namespace Game::Level {

void RegisterItemComponents() {
    // The widgets go in first through their own function, so one call here covers the views and
    // the widgets they refer to.
    UI::RegisterWidgetComponents();
    Platform::ComponentRegistry& registry = Platform::ComponentRegistry::Instance();
    // The string is the key matched against scene data, so renaming one here means changing the
    // scenes that use it.
    registry.Register<ItemView>("ItemView");
    registry.Register<ItemFillBarView>("ItemFillBarView");
    registry.Register<ItemReusableView>("ItemReusableView");
    registry.Register<ItemAimView>("ItemAimView");
    registry.Register<ItemUtilityView>("ItemUtilityView");
    registry.Register<ConstructionItemView>("ConstructionItemView");
    registry.Register<EntityView>("EntityView");
    registry.Register<EntityWithHudView>("EntityWithHudView");
    registry.Register<PlaceView>("PlaceView");
}

} // namespace Game::Level
