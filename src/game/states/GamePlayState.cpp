#include "game/states/GamePlayState.h"

#include "core/Delegate.h"
#include "domain/GameModel.h"
#include "game/manager/GameManager.h"
#include "game/validation/HotelRules.h"
#include "level/LevelView.h"
#include "level/cash/CashModule.h"
#include "level/entity/EntityModule.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerIdleState.h"
#include "level/player/PlayerView.h"
#include "level/reception/ReceptionModule.h"
#include "level/toilet/ToiletModule.h"
#include "level/utility/UtilityModule.h"
#include "platform/analytics/Analytics.h"
#include "platform/audio/AudioSource.h"
#include "platform/memory/DeferredDeletion.h"
#include "platform/resources/ContentError.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "services/AdsController.h"
#include "ui/camera/CameraController.h"
#include "ui/joystick/Joystick.h"
#include "ui/notifications/UINotificationModule.h"
#include "ui/screens/gameplay/GamePlayHudMediator.h"
#include "ui/screens/levelup/LevelUpHudMediator.h"
#include "ui/screens/roomupgrade/RoomUpgradeHudMediator.h"
#include "ui/sprites/UISpritesModule.h"
#include "ui/widgets/TutorialsHudView.h"

#include <string>
#include <vector>

namespace Game::States {

namespace {
// From this saved hotel progress on, the gameplay screen opens as soon as the hotel starts.
constexpr int GamePlayHudProgress = 5;
// Room for the seven level modules.
constexpr std::size_t LevelModuleCount = 7;
} // namespace

GamePlayState::GamePlayState() {
    _levelModules.reserve(LevelModuleCount);
}

GamePlayState::~GamePlayState() = default;

void GamePlayState::Initialize() {
    // Start-up and the hotel's entry checked these; the play never begins on references that went
    // missing since.
    if (_gameView->CameraController == nullptr || _gameView->Joystick == nullptr) {
        throw Platform::ContentError(Validation::CheckGameView(_gameView->SceneFile(), *_gameView));
    }
    if (_levelView->MusicSource() == nullptr) {
        throw Platform::ContentError({UI::GameView::SceneFileOf(_levelView->gameObject()) + ": " +
                                      _levelView->gameObject().Path() +
                                      ": LevelView._musicSource: no music source"});
    }
    countDown = _gameView->InterstialAdTimer;

    _gameManager = std::make_unique<GameManager>(*_config);
    _context->Install(_gameManager.get());

    const Domain::GameModel model = Domain::GameModel::Load(*_config);
    if (std::vector<std::string> problems =
            Validation::CheckPlayerTemplates(_gameView->SceneFile(), *_gameView, model.Hotel, model.Hotel);
        !problems.empty()) {
        throw Platform::ContentError(std::move(problems));
    }
    const Platform::GameObject& playerTemplate =
        *_gameView->Player[static_cast<std::size_t>(model.Hotel - 1)];
    Platform::GameObject& playerObject =
        Platform::Instantiate(playerTemplate, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    _playerView = playerObject.GetComponent<Level::PlayerView>();

    _player = std::make_unique<Level::PlayerController>(*_playerView, *_context);
    _gameManager->Player = _player.get();
    _playerView->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});

    _gameView->CameraController->SetTarget(&_playerView->transform());
    _gameView->CameraController->SetEnabled(true);

    const int lvl = _gameManager->Model.LoadLvl();
    Platform::AudioSource& music = *_levelView->MusicSource();
    music.Clip = _levelView->AudioClip().at(static_cast<std::size_t>(lvl - 1));
    music.Play();

    InitLevelModules();

    const int progress = model.LoadProgress();
    if (progress >= GamePlayHudProgress) {
        _hudManager->ShowAdditional<UI::GamePlayHudMediator>();
    }

    _timer->TICK.Add(::Core::Delegate<void()>::Bind<&GamePlayState::OnTick>(this));

    if (progress == 0) {
        if (UI::TutorialsHudView* tutorials = UI::TutorialsHudView::Instance()) {
            tutorials->ShowTutorialIndex(0, false);
        }
        Platform::Analytics::Send("Game_Started");
    }

    _gameView->Joystick->SetEnabled(true);

    _player->SwitchToState(std::make_unique<Level::PlayerIdleState>());
}

void GamePlayState::InitLevelModules() {
    // The modules in their order of creation; the others join here as they are built:
    //   1. ReceptionModule       view ReceptionModuleView       on the level view
    //   2. EntityModule          view EntityModuleView          on the level view
    //   3. ToiletModule          view ToiletModuleView          on the level view
    //   4. UtilityModule         view UtilityModuleView         on the level view
    //   5. CashModule            view CashModuleView            on the game view
    //   6. UISpritesModule       view UISpritesModuleView       on the game view
    //   7. UINotificationModule  view UINotificationModuleView  on the game view
    AddModule<Level::ReceptionModule, Level::ReceptionModuleView>(*_levelView);
    AddModule<Level::EntityModule, Level::EntityModuleView>(*_levelView);
    AddModule<Level::ToiletModule, Level::ToiletModuleView>(*_levelView);
    AddModule<Level::UtilityModule, Level::UtilityModuleView>(*_levelView);
    AddModule<Level::CashModule, Level::CashModuleView>(*_gameView);
    AddModule<UI::UISpritesModule, UI::UISpritesModuleView>(*_gameView);
    AddModule<UI::UINotificationModule, UI::UINotificationModuleView>(*_gameView);
}

void GamePlayState::DisposeLevelModules() {
    for (const auto& module : _levelModules) {
        module->Dispose();
    }
    // A module may still be on the call stack of the callback that ended the hotel.
    for (auto& module : _levelModules) {
        Platform::DeferDelete(std::move(module));
    }
    _levelModules.clear();
}

void GamePlayState::OnTick() {
    if (countDown > 0.0f) {
        countDown -= Platform::Time::DeltaTime();
    } else {
        countDown = _gameView->InterstialAdTimer;
        if (Services::AdsController* ads = Services::AdsController::Instance()) {
            ads->ShowInterstitialAd();
        }
    }
}

void GamePlayState::Dispose() {
    // Screens of the hotel close while its places and table are still there: an open room
    // upgrade credits its progress, an open level-up screen its reward.
    _hudManager->HideAdditional<UI::RoomUpgradeHudMediator>();
    _hudManager->HideAdditional<UI::LevelUpHudMediator>();
    // Also the end of a play whose Initialize stopped halfway, and safe to run twice.
    if (_gameView->CameraController != nullptr) {
        _gameView->CameraController->SetEnabled(false);
    }
    DisposeLevelModules();
    _hudManager->HideAdditional<UI::GamePlayHudMediator>();
    if (_gameView->Joystick != nullptr) {
        _gameView->Joystick->SetEnabled(false);
    }
    _timer->TICK.Remove(::Core::Delegate<void()>::Bind<&GamePlayState::OnTick>(this));
    if (_player) {
        _player->Dispose();
        Platform::DeferDelete(std::move(_player));
    }
    _playerView = nullptr;
    if (_gameManager) {
        _gameManager->Dispose();
        _context->Uninstall(_gameManager.get());
        Platform::DeferDelete(std::move(_gameManager));
    }
}

} // namespace Game::States
