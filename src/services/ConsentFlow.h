#pragma once

#include "platform/consent/ConsentService.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>

namespace Game::Services {

// Asks the consent service once when its object starts, and shows the consent form when the
// user's consent is required. The form is shown at most once per start.
class ConsentFlow : public Platform::Component {
public:
    void Fields(Platform::FieldVisitor& f) override;

    std::string TestDeviceID = "00000000-0000-0000-0000-000000000000";

protected:
    void Start() override;

private:
    void LoadForm();

    std::shared_ptr<Platform::Consent::ConsentForm> _consentForm;
    bool _shown = false;
};

} // namespace Game::Services
