/*
 * Shows an entity's state: one of three icons, an info line and a price. The face methods switch
 * the icons, while OnModelChanged composes both texts from the model, with later cases overwriting
 * earlier ones, and then hands them to the text widgets. Icons and texts are set independently,
 * and an absent widget is skipped.
 */
#include "ui/views/EntityHudView.h"

#include "config/GameConstants.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/utilities/MathUtil.h"

namespace Game::UI {

void EntityHudView::Fields(Platform::FieldVisitor& f) {
    f("_infoTitleText", _infoTitleText);
    f("_lockedIcon", _lockedIcon);
    f("_purchaseIcon", _purchaseIcon);
    f("_updateIcon", _updateIcon);
    f("_infoText", _infoText);
    f("_priceText", _priceText);
}

namespace {

// Replaces the old text; a price of 1500 gives the cash icon, a space and the short form 1.5k,
// with the locale's separator.
void WritePrice(std::string& out, int price) {
    out.assign(GameConstants::CashIconString());
    out.push_back(' ');
    out.append(Utilities::MathUtil::NiceCash(price));
}

} // namespace

void EntityHudView::Locked() {
    _face = "Locked";
    ShowFaces(true, false, false);
}

void EntityHudView::ReadyToPuchase() {
    _face = "ReadyToPuchase";
    ShowFaces(false, true, false);
}

void EntityHudView::ReadyToUpdate() {
    _face = "ReadyToUpdate";
    ShowFaces(false, false, true);
}

void EntityHudView::ShowFaces(bool locked, bool purchase, bool update) const {
    if (_lockedIcon != nullptr) {
        _lockedIcon->SetActive(locked);
    }
    if (_purchaseIcon != nullptr) {
        _purchaseIcon->SetActive(purchase);
    }
    if (_updateIcon != nullptr) {
        _updateIcon->SetActive(update);
    }
}

void EntityHudView::OnModelChanged(Domain::EntityModel& model) {
    if (!_infoTitleText.empty()) {
        _info = _infoTitleText;
    } else {
        _info = Domain::ToString(model.Type);
    }
    WritePrice(_price, model.PricePurchase);

    // These two types ignore _infoTitleText. While locked, a target of 5 shows "Level 5" and no
    // price.
    if (model.Type == Domain::EntityType::Area || model.Type == Domain::EntityType::Elevator) {
        if (model.IsLocked) {
            _info = "Level " + std::to_string(model.TargetPurchaseValue);
            _price.clear();
        } else {
            _info = model.Type == Domain::EntityType::Area ? "New Area" : "New Realm";
        }
    }

    // Comes last so that a purchase overrides everything above, even a price cleared for a locked
    // area. LvlNext 2 reads "Lvl 3", except for the two types that show a fixed word.
    if (model.IsPurchased) {
        WritePrice(_price, model.PriceUpdate);
        _info = "Lvl " + std::to_string(model.LvlNext + 1);
        if (model.Type == Domain::EntityType::Cleaner) {
            _info = "Speed";
        } else if (model.Type == Domain::EntityType::Reception) {
            _info = "Receptionist";
        }
    }

    // The text is set only when it differs, so a model change that leaves it alone does not touch
    // the widget.
    if (_infoText != nullptr && _infoText->GetText() != _info) {
        _infoText->SetText(_info);
    }
    if (_priceText != nullptr && _priceText->GetText() != _price) {
        _priceText->SetText(_price);
    }
}

} // namespace Game::UI
