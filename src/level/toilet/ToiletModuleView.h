#pragma once

#include "level/area/ViewCollection.h"
#include "level/toilet/ToiletView.h"
#include "platform/scene/Component.h"

#include <vector>

namespace Game::Level {

// The toilet module's view on the hotel's level view: every active toilet block below it, in
// the order of the scene, found when the scene is created.
class ToiletModuleView : public Platform::Component {
public:
    std::vector<ToiletView*> ToiletViews;

protected:
    void Awake() override { ToiletViews = CollectActive<ToiletView>(&gameObject()); }
};

} // namespace Game::Level
