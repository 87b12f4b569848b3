#include "ui/widgets/TutorialsHudView.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace Game::UI {

namespace {

// Where the running engine keeps its live tutorial overlay.
class LiveOverlay final : public Platform::EngineSystem {
public:
    TutorialsHudView* instance = nullptr;
};

} // namespace

TutorialsHudView* TutorialsHudView::Instance() {
    Platform::Engine* engine = Platform::Engine::TryCurrent();
    if (engine == nullptr) {
        return nullptr;
    }
    const LiveOverlay* live = engine->FindSystem<LiveOverlay>();
    return live != nullptr ? live->instance : nullptr;
}

void TutorialsHudView::Awake() {
    auto& live = Platform::Engine::Current().System<LiveOverlay>();
    if (live.instance != nullptr && live.instance != this) {
        Platform::Log::Warning("A second tutorial overlay on " + gameObject().Path() + " is ignored");
        return;
    }
    live.instance = this;
}

void TutorialsHudView::OnDestroy() {
    if (auto* live = Platform::Engine::Current().FindSystem<LiveOverlay>(); live && live->instance == this) {
        live->instance = nullptr;
    }
}

void TutorialsHudView::ShowTutorialIndex(int index, bool isStop) {
    _currentIndex = index;
    _requests.push_back({index, isStop});
}

} // namespace Game::UI
