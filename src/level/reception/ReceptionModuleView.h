#pragma once

#include "level/reception/ReceptionView.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"
#include "ui/hud/ComponentPoolFactory.h"

#include <vector>

namespace Game::Level {

// The reception module's view on the hotel's level view: the reception, one pool of customers
// per look, and the pool of receptionists.
class ReceptionModuleView : public Platform::Component {
public:
    Level::ReceptionView* ReceptionView = nullptr;
    std::vector<UI::ComponentPoolFactory*> Customers;
    UI::ComponentPoolFactory* Receptionist = nullptr;

    void Fields(Platform::FieldVisitor& f) override {
        f("ReceptionView", ReceptionView);
        f("Customers", Customers);
        f("Receptionist", Receptionist);
    }
};

} // namespace Game::Level
