#include "ui/widgets/TutorialsHudView.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <cstddef>

namespace Game::UI {

namespace {

// Where the engine keeps its live overlay, so each engine has its own and none outlives it.
class LiveTutorialsOverlay final : public Platform::EngineSystem {
public:
    TutorialsHudView* overlay = nullptr;
};

LiveTutorialsOverlay* FindSlot() {
    const Platform::Engine* engine = Platform::Engine::TryCurrent();
    return engine != nullptr ? engine->FindSystem<LiveTutorialsOverlay>() : nullptr;
}

} // namespace

TutorialsHudView* TutorialsHudView::Instance() {
    const LiveTutorialsOverlay* slot = FindSlot();
    return slot != nullptr ? slot->overlay : nullptr;
}

std::string TutorialsHudView::StepKey(int index) {
    return "Tutorial" + std::to_string(index);
}

void TutorialsHudView::Fields(Platform::FieldVisitor& f) {
    f("_dialogueManager", _dialogueManager);
    f("_dialogueTrigger", _dialogueTrigger.PersistentCalls);
    f("_currentIndex", _currentIndex);
    f("_panel", _panel);
    f("_dialogueText", _dialogueText);
    f("_okButton", _okButton);
}

void TutorialsHudView::Awake() {
    LiveTutorialsOverlay& slot = Platform::Engine::Current().System<LiveTutorialsOverlay>();
    if (slot.overlay != nullptr && slot.overlay != this) {
        // The engine cannot take a single component off its object, so the spare one switches off.
        Platform::Log::Warning("A second tutorial overlay on " + gameObject().Path() + " is ignored");
        SetEnabled(false);
        return;
    }
    slot.overlay = this;
    _isLive = true;
}

void TutorialsHudView::OnEnable() {
    if (_okButton != nullptr) {
        _okButton->OnClick.AddListener<&TutorialsHudView::OkButtonHideTutorial>(this);
    }
}

void TutorialsHudView::OnDisable() {
    if (_okButton != nullptr) {
        _okButton->OnClick.RemoveListener<&TutorialsHudView::OkButtonHideTutorial>(this);
    }
}

void TutorialsHudView::OnDestroy() {
    if (_isLive) {
        if (LiveTutorialsOverlay* slot = FindSlot(); slot != nullptr && slot->overlay == this) {
            slot->overlay = nullptr;
        }
        _isLive = false;
    }
}

bool TutorialsHudView::IsShowing() const {
    return _panel != nullptr && _panel->ActiveSelf();
}

void TutorialsHudView::ShowTutorialIndex(int index, bool isStop) {
    _currentIndex = index;
    _requests.push_back({index, isStop});
    Platform::KeyValueStore& store = Platform::KeyValueStore::Current();
    const std::string key = StepKey(index);
    if (store.GetInt(key, 0) != 0) {
        return;
    }
    // A step the overlay has no text for is a content fault: it is reported and left unmarked,
    // so it still shows once the text is there.
    if (index < 0 || static_cast<std::size_t>(index) >= _dialogueManager.size()) {
        Platform::Log::Warning("Tutorial overlay " + gameObject().Path() + " has no dialogue for step " +
                               std::to_string(index) + " (" + std::to_string(_dialogueManager.size()) +
                               " steps)");
        return;
    }
    store.SetInt(key, 1);
    // Written at once, so a step shown once is not shown again after a crash or a kill.
    try {
        store.Flush();
    } catch (const Platform::StoreError& error) {
        // The flag stays pending and goes out with the next flush; the store keeps the failure
        // for the window and the simulator to report.
        Platform::Log::Error(std::string("Saving the tutorial step failed: ") + error.what());
    }
    _dialogueTrigger.Invoke();
    if (_dialogueText != nullptr) {
        _dialogueText->SetText(_dialogueManager[static_cast<std::size_t>(index)].Text);
    }
    if (_panel != nullptr) {
        _panel->SetActive(true);
    }
}

void TutorialsHudView::OkButtonHideTutorial() {
    if (_panel != nullptr) {
        _panel->SetActive(false);
    }
    Platform::Time::SetTimeScale(1.0f);
}

bool TutorialsHudView::CallFromScene(std::string_view method, const Platform::SceneArgument& argument) {
    if (method == "OkButtonHideTutorial") {
        OkButtonHideTutorial();
        return true;
    }
    if (method == "ShowTutorialIndex") {
        ShowTutorialIndex(argument.Int, true);
        return true;
    }
    return false;
}

} // namespace Game::UI
