/*
 * Runs one round of consent when the object starts: a request for consent information, then a form
 * load, then at most one showing. Each step is started from the callback of the one before, and an
 * error at any of them is logged and ends the chain. LoadForm is used twice, first for the form
 * that may be shown and again after a showing that succeeded.
 */
#include "services/ConsentFlow.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/FieldVisitor.h"

namespace Game::Services {

using Platform::Consent::ConsentService;
using Platform::Consent::ConsentStatus;

void ConsentFlow::Fields(Platform::FieldVisitor& f) {
    f.String("TestDeviceID", TestDeviceID);
}

void ConsentFlow::Start() {
    Platform::Consent::RequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.debugGeography = Platform::Consent::DebugGeography::EEA;
    parameters.testDeviceId = TestDeviceID;
    ConsentService& service = Platform::Engine::Current().System<ConsentService>();
    service.RequestConsentInfoUpdate(parameters, [this, &service](std::string_view error) {
        if (!error.empty()) {
            Platform::Log::Error("Consent information update failed: " + std::string(error));
            return;
        }
        if (service.IsConsentFormAvailable()) {
            LoadForm();
        }
    });
}

void ConsentFlow::LoadForm() {
    ConsentService& service = Platform::Engine::Current().System<ConsentService>();
    service.LoadForm(
        [this, &service](std::shared_ptr<Platform::Consent::ConsentForm> form, std::string_view error) {
            if (!error.empty()) {
                Platform::Log::Error("Consent form failed to load: " + std::string(error));
                return;
            }
            _consentForm = std::move(form);
            // The form is stored before this test, so one that needs no showing is still held.
            // _shown also ends the cycle with the LoadForm call below: without it, a status still
            // at Required would bring up form after form.
            if (service.Status() != ConsentStatus::Required || _shown) {
                return;
            }
            _shown = true;
            _consentForm->Show([this](std::string_view showError) {
                if (!showError.empty()) {
                    Platform::Log::Error("Consent form failed to show: " + std::string(showError));
                    return;
                }
                // Hold a fresh form for later; it is not shown again in this start.
                LoadForm();
            });
        });
}

} // namespace Game::Services
