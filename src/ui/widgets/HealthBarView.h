#pragma once

#include "domain/HealthBarModel.h"
#include "platform/scene/FieldVisitor.h"
#include "ui/hud/BaseHudWithModel.h"

namespace Platform {
class Image;
class Text;
} // namespace Platform

namespace Game::UI {

// A bar over a value and its full amount: shown only while the value is between empty and full,
// filled by the fraction, with the value written beside it and the model's colour.
class HealthBarView : public Hud::BaseHudWithModel<Domain::HealthBarModel> {
public:
    void Fields(Platform::FieldVisitor& f) override;

protected:
    void OnApplyModel(Domain::HealthBarModel* model) override;
    void OnModelChanged(Domain::HealthBarModel& model) override;

private:
    Platform::Image* _fillImage = nullptr;
    Platform::Text* _healthText = nullptr;
    Platform::GameObject* _holder = nullptr;
};

} // namespace Game::UI
