#include "level/item/ItemFillBarView.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "ui/widgets/FillBarView.h"

namespace Game::Level {

void ItemFillBarView::Fields(Platform::FieldVisitor& f) {
    ItemView::Fields(f);
    f("_fillBar", _fillBar);
}

void ItemFillBarView::OnModelChanged(Domain::ItemModel& model) {
    if (_fillBar == nullptr) {
        return;
    }
    const bool working = model.Duration > 0.0f;
    _fillBar->SetShown(working);
    if (Platform::Image* fill = _fillBar->FillImage()) {
        // Without a full amount the bar is full while work remains and empty otherwise.
        const float fraction =
            model.DurationNominal != 0.0f ? model.Duration / model.DurationNominal : (working ? 1.0f : 0.0f);
        fill->SetFillAmount(fraction);
    }
}

} // namespace Game::Level
