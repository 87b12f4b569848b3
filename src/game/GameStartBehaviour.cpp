#include "game/GameStartBehaviour.h"

#include "core/injection/Context.h"
#include "core/injection/Errors.h"
#include "core/injection/Injector.h"
#include "core/timer/Timer.h"
#include "game/Storage.h"
#include "game/states/GameInitializeState.h"
#include "game/states/GameStateManager.h"
#include "game/validation/HotelRules.h"
#include "level/LevelView.h"
#include "platform/log/Log.h"
#include "platform/memory/DeferredDeletion.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "ui/hud/GameView.h"
#include "ui/hud/HudManager.h"

#include <typeinfo>

namespace Game {

namespace {

constexpr int TargetFrameRate = 60;

// A component entered under its own class, whatever static type it is reached through.
Injection::ContextEntry EntryOf(Platform::Component& component) {
    return Injection::ContextEntry(dynamic_cast<void*>(&component),
                                   dynamic_cast<Injection::Injectable*>(&component),
                                   dynamic_cast<::Core::IDisposable*>(&component));
}

} // namespace

GameStartBehaviour::GameStartBehaviour() = default;

GameStartBehaviour::~GameStartBehaviour() = default;

void GameStartBehaviour::Start() {
    StartUp();
}

void GameStartBehaviour::StartUp() {
    _timer = std::make_unique<::Core::Timer>();

    Platform::Time::SetTargetFrameRate(TargetFrameRate);
    Platform::Time::SetVSyncCount(0);
    Platform::Time::SetRunInBackground(true);

    _storage = std::make_unique<Storage>();
    _rootContext = std::make_unique<Injection::Context>(nullptr);
    Injection::Context& context = *_rootContext;

    _injector = std::make_unique<Injection::Injector>(context);
    _gameStateManager = std::make_unique<States::GameStateManager>();
    _hudManager = std::make_unique<UI::Hud::HudManager>();
    context.Install(_injector.get(), _gameStateManager.get(), _hudManager.get());
    for (const auto& component : gameObject().Components()) {
        context.InstallEntry(typeid(*component), EntryOf(*component));
    }
    context.Install(_timer.get(), _storage.get());

    context.ApplyInstall();
    Platform::SceneManager::AddUnloadingHook(this,
                                             [this](Platform::Scene& scene) { OnSceneUnloading(scene); });

    const std::string source = UI::GameView::SceneFileOf(gameObject()) + ": " + gameObject().Path();
    _gameStateManager->SetSource(source);
    if (const std::vector<std::string> problems = CheckStartObject(); !problems.empty()) {
        Validation::ReportProblems(problems);
        Platform::Log::Error(source + ": the start scene breaks the rules above; the game cannot start");
        SetContext(&context);
        return;
    }

    // The first two states run at once, before the context is published below.
    context.Get<States::GameStateManager>().SwitchToState<States::GameInitializeState>();

    SetContext(&context);
}

std::vector<std::string> GameStartBehaviour::CheckStartObject() const {
    const std::string file = UI::GameView::SceneFileOf(gameObject());
    const UI::GameView* gameView = gameObject().GetComponent<UI::GameView>();
    if (gameView == nullptr) {
        return {file + ": " + gameObject().Path() +
                ": GameView: the start-up object has no GameView; the game has no screens, camera or player"};
    }
    return Validation::CheckGameView(file, *gameView);
}

void GameStartBehaviour::OnSceneUnloading(Platform::Scene& scene) {
    if (!_rootContext) {
        return;
    }
    // None when no hotel has been entered, or when its scene went first (a start-over unloads
    // every scene). Looked up without a throw: an ordinary scene change raises no exception.
    Level::LevelView* installed = _rootContext->TryGet<Level::LevelView>();
    if (installed == nullptr) {
        return;
    }
    // Another hotel's scene may go after this one's LevelView took its place.
    if (installed->gameObject().GetScene() == &scene) {
        _rootContext->Uninstall(installed);
    }
}

void GameStartBehaviour::Reload() {
    TearDown();
    StartUp();
}

void GameStartBehaviour::TearDown() {
    Platform::SceneManager::RemoveUnloadingHook(this);
    if (_gameStateManager) {
        _gameStateManager->Dispose();
    }
    if (_rootContext) {
        _rootContext->Dispose();
    }
    _context = nullptr;
    // The call that asked for this may be running inside one of these objects (a tick listener,
    // a state): they go after the frame.
    Platform::DeferDelete(std::move(_hudManager));
    Platform::DeferDelete(std::move(_gameStateManager));
    Platform::DeferDelete(std::move(_injector));
    Platform::DeferDelete(std::move(_rootContext));
    Platform::DeferDelete(std::move(_storage));
    Platform::DeferDelete(std::move(_timer));
}

void GameStartBehaviour::Update() {
    if (_timer) {
        _timer->Update();
    }
}

void GameStartBehaviour::LateUpdate() {
    if (_timer) {
        _timer->LateUpdate();
    }
}

void GameStartBehaviour::FixedUpdate() {
    if (_timer) {
        _timer->FixedUpdate();
    }
}

void GameStartBehaviour::OnDestroy() {
    TearDown();
}

} // namespace Game
