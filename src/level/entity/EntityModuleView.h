#pragma once

#include "level/area/AreaView.h"
#include "level/cleaner/CleanerView.h"
#include "level/creation/CreationView.h"
#include "level/elevator/ElevatorView.h"
#include "level/room/RoomView.h"
#include "level/toilet/ToiletView.h"
#include "level/utility/UtilityView.h"
#include "platform/scene/Component.h"

#include <vector>

namespace Game::Level {

// The entity module's view on the hotel's level view: every active place view below it, kind by
// kind in the order of the scene, found when the scene is created.
class EntityModuleView : public Platform::Component {
public:
    std::vector<AreaView*> AreaViews;
    std::vector<RoomView*> RoomViews;
    std::vector<CleanerView*> CleanerViews;
    std::vector<ToiletView*> ToiletViews;
    Level::UtilityView* UtilityView = nullptr;
    std::vector<ElevatorView*> ElevatorViews;
    // Named in the singular, as the level data names it.
    std::vector<Level::CreationView*> CreationView;

protected:
    void Awake() override;
};

} // namespace Game::Level
