#pragma once

#include "level/entity/EntityView.h"
#include "ui/views/EntityHudView.h"

namespace Game::Level {

// An entity with a floating label over its pay-in zone.
class EntityWithHudView : public EntityView {
public:
    UI::EntityHudView* HudView() const { return _hudView; }

    void Fields(Platform::FieldVisitor& f) override {
        EntityView::Fields(f);
        f("_hudView", _hudView);
    }

private:
    UI::EntityHudView* _hudView = nullptr;
};

} // namespace Game::Level
