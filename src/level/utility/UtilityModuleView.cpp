/*
 * Fills the module view's scene references when the scene wakes, keeping the first supply room
 * found or null when there is none, and turns the application's quit into an event.
 */
#include "level/utility/UtilityModuleView.h"

#include "level/area/ViewCollection.h"

namespace Game::Level {

void UtilityModuleView::Awake() {
    const std::vector<Level::UtilityView*> utilities = CollectActive<Level::UtilityView>(&gameObject());
    UtilityView = utilities.empty() ? nullptr : utilities.front();
    LoaderViews = CollectActive<LoaderView>(&gameObject());
    InventoryMap.Clear();
    InventoryMap.Add(Domain::InventoryType::ToiletPaper, ToiletPaperPool);
}

void UtilityModuleView::OnApplicationQuit() {
    ON_APP_QUIT.Invoke();
}

} // namespace Game::Level
