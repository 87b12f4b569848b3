/*
 * Draws a health model on a bar. The colour is set once when a model is applied, while visibility,
 * fill and number are rewritten at each model change. Parts left null are skipped one by one.
 */
#include "ui/widgets/HealthBarView.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace Game::UI {

void HealthBarView::Fields(Platform::FieldVisitor& f) {
    f("_fillImage", _fillImage);
    f("_healthText", _healthText);
    f("_holder", _holder);
}

void HealthBarView::OnApplyModel(Domain::HealthBarModel* model) {
    // Applying null keeps the last colour.
    if (model != nullptr && _fillImage != nullptr) {
        _fillImage->SetColor(model->HealthBarColor);
    }
}

void HealthBarView::OnModelChanged(Domain::HealthBarModel& model) {
    if (_holder != nullptr) {
        // With a nominal of 100, health 0 or 100 hides the holder and 1 to 99 shows it; fill and
        // text are written either way.
        _holder->SetActive(model.Health > 0 && model.Health < model.HealthNominal);
    }
    if (_fillImage != nullptr) {
        // A fraction, not a whole-number quotient; a bar with no full amount reads as empty.
        const float fraction = model.HealthNominal != 0 ? static_cast<float>(model.Health) /
                                                              static_cast<float>(model.HealthNominal)
                                                        : 0.0f;
        _fillImage->SetFillAmount(fraction);
    }
    if (_healthText != nullptr) {
        _healthText->SetText(std::to_string(model.Health));
    }
}

} // namespace Game::UI
