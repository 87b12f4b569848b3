/*
 * Fills one interior's slot and turns a click on its button into ON_SLOT_CLICK. Initialize stores
 * the index that the click later sends, so a listener learns which interior was picked without
 * knowing the slot. The button is listened to between OnEnable and OnDisable.
 */
#include "ui/screens/roomupgrade/RoomSlotView.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Game::UI {

void RoomSlotView::Fields(Platform::FieldVisitor& f) {
    f("_button", _button);
    f("_icon", _icon);
    f("_progressRewardText", _progressRewardText);
    f("_cashRewardText", _cashRewardText);
    f("_index", _index);
}

void RoomSlotView::Initialize(const std::string& icon, int index, int progressReward, int cashReward) {
    if (_icon != nullptr) {
        _icon->SetSprite(icon);
    }
    // Stored even when the icon or a text is missing, since the click depends on it.
    _index = index;
    if (_progressRewardText != nullptr) {
        _progressRewardText->SetText(std::to_string(progressReward));
    }
    if (_cashRewardText != nullptr) {
        _cashRewardText->SetText(std::to_string(cashReward));
    }
}

void RoomSlotView::OnEnable() {
    if (_button != nullptr) {
        _button->OnClick.AddListener<&RoomSlotView::OnButtonClick>(this);
    }
}

void RoomSlotView::OnDisable() {
    if (_button != nullptr) {
        _button->OnClick.RemoveListener<&RoomSlotView::OnButtonClick>(this);
    }
}

void RoomSlotView::OnButtonClick() {
    // A slot that was never initialized sends the index it holds in its fields, 0 by default.
    ON_SLOT_CLICK.Invoke(_index);
}

} // namespace Game::UI
