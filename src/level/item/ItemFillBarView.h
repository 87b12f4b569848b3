#pragma once

#include "level/item/ItemView.h"

namespace Game::UI {
class FillBarView;
}

namespace Game::Level {

// A spot with a bar of the work still to do. The bar shows only while work remains and fills by
// Duration / DurationNominal; while shown it keeps its face toward the main camera (FillBarView).
class ItemFillBarView : public ItemView {
public:
    UI::FillBarView* FillBar() const { return _fillBar; }

    void Fields(Platform::FieldVisitor& f) override;

protected:
    void OnModelChanged(Domain::ItemModel& model) override;

private:
    UI::FillBarView* _fillBar = nullptr;
};

} // namespace Game::Level
