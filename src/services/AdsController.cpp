#include "services/AdsController.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace Game::Services {

namespace {

// Where the running engine keeps its living ads controller.
class LiveAdsController final : public Platform::EngineSystem {
public:
    AdsController* instance = nullptr;
};

} // namespace

AdsController* AdsController::Instance() {
    Platform::Engine* engine = Platform::Engine::TryCurrent();
    if (engine == nullptr) {
        return nullptr;
    }
    const LiveAdsController* live = engine->FindSystem<LiveAdsController>();
    return live != nullptr ? live->instance : nullptr;
}

void AdsController::Awake() {
    auto& live = Platform::Engine::Current().System<LiveAdsController>();
    if (live.instance != nullptr && live.instance != this) {
        Platform::GameObject::Destroy(gameObject());
        return;
    }
    live.instance = this;
}

void AdsController::OnDestroy() {
    if (auto* live = Platform::Engine::Current().FindSystem<LiveAdsController>();
        live && live->instance == this) {
        live->instance = nullptr;
    }
}

void AdsController::ShowBanner_GamePlay() {
    Platform::Log::Info("ShowBanner_GamePlay");
}

void AdsController::ShowInterstitialAd() {
    Platform::Log::Info("ShowInterstitialAd");
}

} // namespace Game::Services
