#pragma once

#include "core/collections/Dictionary.h"
#include "core/listeners/Event.h"
#include "domain/InventoryType.h"
#include "level/loader/LoaderView.h"
#include "level/utility/UtilityView.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"
#include "ui/hud/ComponentPoolFactory.h"

#include <vector>

namespace Game::Level {

// The utility module's view on the hotel's level view: the pool of toilet-paper rolls, and,
// found below it when the scene is created, the supply room and every paper carrier.
class UtilityModuleView : public Platform::Component {
public:
    UI::ComponentPoolFactory* ToiletPaperPool = nullptr;
    Level::UtilityView* UtilityView = nullptr;
    std::vector<LoaderView*> LoaderViews;
    // The pool of each kind of carried item.
    Core::Dictionary<Domain::InventoryType, UI::ComponentPoolFactory*> InventoryMap;
    // The app quits (while rolls may still be in the air).
    Core::Event<> ON_APP_QUIT;

    void Fields(Platform::FieldVisitor& f) override { f("ToiletPaperPool", ToiletPaperPool); }

protected:
    void Awake() override;
    void OnApplicationQuit() override;
};

} // namespace Game::Level
