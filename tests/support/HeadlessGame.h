#pragma once

#include "core/injection/Context.h"
#include "game/GameStartBehaviour.h"
#include "game/RegisterGameComponents.h"
#include "game/states/GameState.h"
#include "game/states/GameStateManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace Support {

struct HeadlessOptions {
    std::filesystem::path contentDir;
    double frameTime = 1.0 / 60.0;
    std::uint32_t seed = 0;
};

// The whole game without a window: an engine with a virtual clock on a content folder, a fresh
// data folder with the settings store and the analytics service installed, and the game's
// components registered. Boot() loads the start scene; the start-up component runs on the first
// frame. Everything goes away with the object, the data folder included.
class HeadlessGame {
public:
    explicit HeadlessGame(HeadlessOptions options) {
        Game::RegisterGameComponents();
        _engine = std::make_unique<Platform::Engine>(Platform::EngineOptions{.virtualClock = true,
                                                                             .frameTime = options.frameTime,
                                                                             .seed = options.seed,
                                                                             .contentDir = options.contentDir,
                                                                             .dataDir = _folder.Path()});
        const Platform::DataFolder data(_folder.Path());
        Platform::KeyValueStore::Install(Platform::KeyValueStore::Open(data));
        Platform::Analytics::Install(std::make_unique<Platform::Analytics>(data));
    }

    ~HeadlessGame() {
        _engine.reset();
        Platform::Analytics::Uninstall();
        Platform::KeyValueStore::Uninstall();
    }

    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Loads build index 0. The saved data may be prepared before this.
    void Boot() { Platform::SceneManager::LoadScene(0, Platform::LoadSceneMode::Single); }

    void Step(int frames = 1) { _engine->StepFrames(frames); }

    // Steps until the predicate holds; false when it still fails after maxFrames.
    template <class Pred>
    bool StepUntil(Pred pred, int maxFrames) {
        return _engine->StepUntil(pred, maxFrames);
    }

    Game::GameStartBehaviour& StartBehaviour() const {
        const Platform::Scene* start = Platform::SceneManager::GetSceneByBuildIndex(0);
        if (start != nullptr) {
            for (const Platform::GameObject* root : start->RootObjects()) {
                if (auto* found = root->GetComponentInChildren<Game::GameStartBehaviour>(true)) {
                    return *found;
                }
            }
        }
        throw std::logic_error("no GameStartBehaviour in the start scene");
    }

    // The root context; null until start-up has published it.
    Injection::Context* TryRootContext() const { return StartBehaviour().Context(); }
    Injection::Context& RootContext() const {
        Injection::Context* context = TryRootContext();
        if (context == nullptr) {
            throw std::logic_error("the root context is not set yet");
        }
        return *context;
    }
    template <class T>
    T& Get() const {
        return RootContext().Get<T>();
    }

    Game::States::GameState* CurrentState() const {
        Injection::Context* context = TryRootContext();
        return context != nullptr ? context->Get<Game::States::GameStateManager>().Current() : nullptr;
    }
    template <class S>
    S* StateAs() const {
        return dynamic_cast<S*>(CurrentState());
    }
    template <class S>
    bool IsIn() const {
        return StateAs<S>() != nullptr;
    }

    Platform::Engine& Engine() const { return *_engine; }
    Platform::KeyValueStore& Store() const { return Platform::KeyValueStore::Current(); }
    Platform::Analytics& Analytics() const { return Platform::Analytics::Current(); }
    const std::filesystem::path& DataPath() const { return _folder.Path(); }

private:
    StorageTest::TempFolder _folder;
    std::unique_ptr<Platform::Engine> _engine;
};

} // namespace Support
