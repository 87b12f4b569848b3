#pragma once

#include "domain/EntityModel.h"
#include "platform/scene/FieldVisitor.h"
#include "ui/hud/BaseHudWithModel.h"

#include <string>

namespace Platform {
class Text;
}

namespace Game::UI {

// The label that floats over a place's pay-in zone: what the zone offers and what is left to
// pay. It has three faces (locked, for sale, upgradable) that the place's states switch, and its
// texts follow the place's model at every announcement.
class EntityHudView : public Hud::BaseHudWithModel<Domain::EntityModel> {
public:
    // Locked face on; the for-sale and upgrade faces off.
    void Locked();
    // For-sale face on; the other two off.
    void ReadyToPuchase();
    // Upgrade face on; the other two off.
    void ReadyToUpdate();

    // The face shown last: "Locked", "ReadyToPuchase", "ReadyToUpdate", or "" before any.
    const char* Face() const { return _face; }

    // The texts composed at the last announcement.
    const std::string& Info() const { return _info; }
    const std::string& Price() const { return _price; }

    void Fields(Platform::FieldVisitor& f) override;

protected:
    void OnModelChanged(Domain::EntityModel& model) override;

private:
    void ShowFaces(bool locked, bool purchase, bool update) const;

    // A fixed title that replaces the kind's name while the place is not bought.
    std::string _infoTitleText;
    Platform::GameObject* _lockedIcon = nullptr;
    Platform::GameObject* _purchaseIcon = nullptr;
    Platform::GameObject* _updateIcon = nullptr;
    Platform::Text* _infoText = nullptr;
    Platform::Text* _priceText = nullptr;
    std::string _info;
    std::string _price;
    const char* _face = "";
};

} // namespace Game::UI
