#pragma once

// A placeholder paper carrier that does nothing, until the real loader controller lands. The
// utility module builds one per loader view and sends it about through the staff interface.

#include "core/injection/Context.h"
#include "level/loader/LoaderView.h"
#include "level/loader/StaffController.h"

namespace Game::Level {

class LoaderController final : public StaffController {
public:
    LoaderController(LoaderView& view, const Injection::Context& /*context*/) : _view(&view) {}

    Platform::Transform* InventoryHolder() const override {
        return _view->UnitView() != nullptr ? _view->UnitView()->InventoryHolder() : nullptr;
    }
    Domain::InventoryType TargetInventory() const override { return _view->TargetInventory(); }
    int Area() const override { return -1; }
    void InitializeStaff() override {}
    void Dispose() override {}
    void WalkToItem(const glm::vec3&) override {}
    void WalkHome() override {}
    void ArrivedToUtility() override {}
    void Idle() override {}
    void ReadyToPurchase() override {}
    void WalkToUtility(const glm::vec3&) override {}
    void Hidden() override {}

private:
    LoaderView* _view;
};

} // namespace Game::Level
