/*
 * Keeps whole-number copies of the two slider values and shows each one as a label beside its
 * limits. While the view is enabled, moving a slider runs its handler, which refreshes the number
 * and the label. Releasing the pointer, over the view or through a slider's release component,
 * raises SAVE, which carries no values: a listener reads them from the view.
 */
#include "ui/screens/developer/DeveloperHudView.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Game::UI {

namespace {

void Write(Platform::Text* text, const std::string& value) {
    if (text != nullptr) {
        text->SetText(value);
    }
}

// Without a slider the limits are still written. Going from 0..5 to 10..20, the minimum first
// stays at min(10, 0) = 0, the maximum becomes 20, then the minimum rises to 10, so it is never
// above the maximum on the way. The value comes last, when its range is in place.
void SetSlider(Platform::Slider* slider, Platform::Text* minText, Platform::Text* maxText, int min, int max,
               int value) {
    Write(minText, std::to_string(min));
    Write(maxText, std::to_string(max));
    if (slider == nullptr) {
        return;
    }
    // Widen first so the new limits never clamp each other.
    slider->SetMinValue(static_cast<float>(std::min(min, static_cast<int>(slider->MinValue()))));
    slider->SetMaxValue(static_cast<float>(max));
    slider->SetMinValue(static_cast<float>(min));
    slider->SetValueWithoutNotify(static_cast<float>(value));
}

} // namespace

void DeveloperHudView::Fields(Platform::FieldVisitor& f) {
    f("_closeButton", _closeButton);
    f("_addCashButton", _addCashButton);
    f("_loadGameplayButton", _loadGameplayButton);
    f("_resetButton", _resetButton);
    f("_progressText", _progressText);
    f("_progressMinText", _progressMinText);
    f("_progressMaxText", _progressMaxText);
    f("_progressSlider", _progressSlider);
    f("_lvlText", _lvlText);
    f("_lvlMinText", _lvlMinText);
    f("_lvlMaxText", _lvlMaxText);
    f("_lvlSlider", _lvlSlider);
}

void DeveloperHudView::SetProgressSlider(int min, int max, int value) {
    SetSlider(_progressSlider, _progressMinText, _progressMaxText, min, max, value);
    // The value was set without notifying, so the handler is called by hand. It gets what the
    // slider holds after its limits applied, or the requested value if there is no slider.
    OnProgressSlider(_progressSlider != nullptr ? _progressSlider->Value() : static_cast<float>(value));
}

void DeveloperHudView::SetLvlSlider(int min, int max, int value) {
    SetSlider(_lvlSlider, _lvlMinText, _lvlMaxText, min, max, value);
    OnLvlSlider(_lvlSlider != nullptr ? _lvlSlider->Value() : static_cast<float>(value));
}

void DeveloperHudView::OnProgressSlider(float value) {
    // Drops the fraction toward zero: 7.9 is kept as 7 and shown as "Progress 7".
    _progress = static_cast<int>(std::trunc(value));
    Write(_progressText, std::string(_progressWord) + std::to_string(_progress));
}

void DeveloperHudView::OnLvlSlider(float value) {
    _lvl = static_cast<int>(std::trunc(value));
    Write(_lvlText, std::string(_lvlWord) + std::to_string(_lvl));
}

void DeveloperHudView::OnEnable() {
    if (_progressSlider != nullptr) {
        _progressSlider->OnValueChanged.AddListener<&DeveloperHudView::OnProgressSlider>(this);
    }
    if (_lvlSlider != nullptr) {
        _lvlSlider->OnValueChanged.AddListener<&DeveloperHudView::OnLvlSlider>(this);
    }
}

void DeveloperHudView::OnDisable() {
    if (_progressSlider != nullptr) {
        _progressSlider->OnValueChanged.RemoveListener<&DeveloperHudView::OnProgressSlider>(this);
    }
    if (_lvlSlider != nullptr) {
        _lvlSlider->OnValueChanged.RemoveListener<&DeveloperHudView::OnLvlSlider>(this);
    }
}

void DeveloperHudView::OnPointerUp(const Platform::PointerEventData& /*eventData*/) {
    SAVE.Invoke();
}

void DeveloperSliderRelease::OnPointerUp(const Platform::PointerEventData& eventData) {
    // A release while the screen is disabled or unassigned saves nothing.
    if (_view != nullptr && _view->IsActiveAndEnabled()) {
        _view->OnPointerUp(eventData);
    }
}

void DeveloperSliderRelease::Fields(Platform::FieldVisitor& f) {
    f("_view", _view);
}

} // namespace Game::UI
