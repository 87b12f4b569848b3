#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"
#include "ui/hud/ComponentPoolFactory.h"

namespace Game::UI {

// The locked-zone messages' view on the start scene's game view: the pool of message views.
class UINotificationModuleView : public Platform::Component {
public:
    ComponentPoolFactory* Pool() const { return UINotification; }

    void Fields(Platform::FieldVisitor& f) override { f("UINotification", UINotification); }

    ComponentPoolFactory* UINotification = nullptr;
};

} // namespace Game::UI
