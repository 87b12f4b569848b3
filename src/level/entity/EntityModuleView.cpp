/*
 * Gathers the active place views below its own object into lists, kind by kind, when the component
 * awakes.
 */
#include "level/entity/EntityModuleView.h"

#include "level/area/ViewCollection.h"

namespace Game::Level {

void EntityModuleView::Awake() {
    const Platform::GameObject* root = &gameObject();
    AreaViews = CollectActive<AreaView>(root);
    RoomViews = CollectActive<RoomView>(root);
    CleanerViews = CollectActive<CleanerView>(root);
    ToiletViews = CollectActive<ToiletView>(root);
    const std::vector<Level::UtilityView*> utilities = CollectActive<Level::UtilityView>(root);
    // A hotel uses one utility view: the first found is kept, and with none the pointer is null.
    UtilityView = utilities.empty() ? nullptr : utilities.front();
    ElevatorViews = CollectActive<ElevatorView>(root);
    CreationView = CollectActive<Level::CreationView>(root);
}

} // namespace Game::Level
