#pragma once

#include "platform/engine/Engine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Platform::Consent {

// The service's status values.
enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
std::string_view StatusName(ConsentStatus status);

enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

struct RequestParameters {
    bool tagForUnderAgeOfConsent = false;
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::string testDeviceId;
};

struct ConsentSettings {
    // Whether this user must answer the form. Headless runs default to not required.
    bool required = false;
    // The answer a shown form gives by itself (headless runs and tests); the window asks.
    bool autoAnswer = true;
    bool answerGiven = true;
    // Every update fails with this text when not empty.
    std::string updateError;
};

class ConsentService;

class ConsentForm {
public:
    explicit ConsentForm(ConsentService& service) : _service(&service) {}
    // Shows the form; `onDismissed` gets an error text, empty on success.
    void Show(std::function<void(std::string_view error)> onDismissed);

private:
    ConsentService* _service;
};

// The simulated consent service of the running engine. The answer to the form is stored in the
// saved store (when one is installed), so it holds across restarts.
class ConsentService final : public EngineSystem {
public:
    static constexpr std::string_view AnswerKey = "Consent.Answer";

    ConsentSettings& Settings() { return _settings; }

    void RequestConsentInfoUpdate(const RequestParameters& parameters,
                                  std::function<void(std::string_view error)> onDone);
    ConsentStatus Status() const { return _status; }
    bool IsConsentFormAvailable() const { return _updated && _status != ConsentStatus::NotRequired; }
    void LoadForm(std::function<void(std::shared_ptr<ConsentForm> form, std::string_view error)> onLoaded);

    int FormShownCount() const { return _formShown; }
    // The form is on screen, waiting for the user (the window's dialog).
    bool IsFormOpen() const { return static_cast<bool>(_pendingDismiss); }
    // The user's answer to the open form.
    void Answer(bool given);

private:
    friend class ConsentForm;
    void ShowForm(std::function<void(std::string_view)> onDismissed);
    bool StoredAnswer() const;

    ConsentSettings _settings;
    ConsentStatus _status = ConsentStatus::Unknown;
    bool _updated = false;
    int _formShown = 0;
    std::function<void(std::string_view)> _pendingDismiss;
};

} // namespace Platform::Consent
