/*
 * Ties each widget class to a string in the shared component registry. Scene files use the string,
 * not the C++ class name, so changing one here means changing the scenes that use it.
 */
#include "ui/widgets/WidgetComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "ui/views/EntityHudView.h"
#include "ui/widgets/ButtonAnimation.h"
#include "ui/widgets/FillBarView.h"
#include "ui/widgets/HealthBarView.h"
#include "ui/widgets/TutorialsHudView.h"

namespace Game::UI {

void RegisterWidgetComponents() {
    Platform::ComponentRegistry& registry = Platform::ComponentRegistry::Instance();
    registry.Register<EntityHudView>("EntityHudView");
    registry.Register<FillBarView>("FillBarView");
    registry.Register<HealthBarView>("HealthBarView");
    registry.Register<ButtonAnimation>("ButtonAnimation");
    registry.Register<TutorialsHudView>("TutorialsHudView");
}

} // namespace Game::UI
