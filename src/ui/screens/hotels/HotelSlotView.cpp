/*
 * Shows one hotel and reports clicks on it. Initialize fills the slot and decides between button
 * and marker; a click then raises ON_SLOT_CLICK with the scene index stored there, so one listener
 * can serve several slots.
 */
#include "ui/screens/hotels/HotelSlotView.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Game::UI {

void HotelSlotView::Fields(Platform::FieldVisitor& f) {
    f("_icon", _icon);
    f("_labelText", _labelText);
    f("_button", _button);
    f("_youAreHereHolder", _youAreHereHolder);
    f("_slotHotelSceneIndex", _slotHotelSceneIndex);
}

void HotelSlotView::Initialize(const Config::HotelConfig& config, int currentHotelSceneIndex) {
    _slotHotelSceneIndex = config.SceneIndex;
    if (_icon != nullptr) {
        _icon->SetSprite(config.Icon);
    }
    if (_labelText != nullptr) {
        _labelText->SetText(config.Label);
    }
    // With current scene 2, the slot of scene 2 shows the marker and no button, and the slot of
    // scene 3 the reverse.
    const bool isCurrent = config.SceneIndex == currentHotelSceneIndex;
    if (_button != nullptr) {
        _button->gameObject().SetActive(!isCurrent);
    }
    if (_youAreHereHolder != nullptr) {
        _youAreHereHolder->SetActive(isCurrent);
    }
}

// Paired with OnDisable, so that enabling the slot again does not add the click handler a second
// time.
void HotelSlotView::OnEnable() {
    if (_button != nullptr) {
        _button->OnClick.AddListener<&HotelSlotView::OnButtonClick>(this);
    }
}

void HotelSlotView::OnDisable() {
    if (_button != nullptr) {
        _button->OnClick.RemoveListener<&HotelSlotView::OnButtonClick>(this);
    }
}

void HotelSlotView::OnButtonClick() {
    ON_SLOT_CLICK.Invoke(_slotHotelSceneIndex);
}

} // namespace Game::UI
