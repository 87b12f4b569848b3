/*
 * Decides whether the user must answer a consent form, hands the form out and records the answer.
 * A successful RequestConsentInfoUpdate has to come before LoadForm can give a form, and showing
 * that form leads back to ShowForm here. Callbacks run inside the calls themselves, except that
 * the dismiss callback waits for Answer when autoAnswer is off.
 */
#include "platform/consent/ConsentService.h"

#include "platform/storage/KeyValueStore.h"

#include <utility>

namespace Platform::Consent {

std::string_view StatusName(ConsentStatus status) {
    switch (status) {
    case ConsentStatus::Unknown:
        return "unknown";
    case ConsentStatus::NotRequired:
        return "notRequired";
    case ConsentStatus::Required:
        return "required";
    case ConsentStatus::Obtained:
        return "obtained";
    }
    return "unknown";
}

void ConsentForm::Show(std::function<void(std::string_view)> onDismissed) {
    _service->ShowForm(std::move(onDismissed));
}

// Only the key's presence counts, so a stored 0 (a refusal) is an answer as well.
bool ConsentService::StoredAnswer() const {
    return KeyValueStore::IsInstalled() && KeyValueStore::Current().HasKey(AnswerKey);
}

void ConsentService::RequestConsentInfoUpdate(const RequestParameters& parameters,
                                              std::function<void(std::string_view)> onDone) {
    // A failed update leaves the status and _updated as an earlier update set them.
    if (!_settings.updateError.empty()) {
        onDone(_settings.updateError);
        return;
    }
    const bool inEea = _settings.required || parameters.debugGeography == DebugGeography::EEA;
    if (!_settings.required || !inEea) {
        _status = ConsentStatus::NotRequired;
    } else {
        _status = StoredAnswer() ? ConsentStatus::Obtained : ConsentStatus::Required;
    }
    // Set before the callback, so that onDone can go straight on to LoadForm.
    _updated = true;
    onDone({});
}

void ConsentService::LoadForm(std::function<void(std::shared_ptr<ConsentForm>, std::string_view)> onLoaded) {
    if (!IsConsentFormAvailable()) {
        onLoaded(nullptr, "No consent form is available.");
        return;
    }
    onLoaded(std::make_shared<ConsentForm>(*this), {});
}

void ConsentService::ShowForm(std::function<void(std::string_view)> onDismissed) {
    if (_pendingDismiss) {
        onDismissed("The consent form is already on screen.");
        return;
    }
    ++_formShown;
    _pendingDismiss = std::move(onDismissed);
    if (_settings.autoAnswer) {
        Answer(_settings.answerGiven);
    }
}

void ConsentService::Answer(bool given) {
    if (!_pendingDismiss) {
        return;
    }
    // Any answer, yes or no, settles the question: the form is not asked again.
    if (KeyValueStore::IsInstalled()) {
        KeyValueStore::Current().SetInt(AnswerKey, given ? 1 : 0);
        KeyValueStore::Current().Flush();
    }
    _status = ConsentStatus::Obtained;
    // Emptied before the call so that the callback may show a form again without being refused as
    // already on screen.
    auto dismiss = std::move(_pendingDismiss);
    _pendingDismiss = nullptr;
    dismiss({});
}

} // namespace Platform::Consent
