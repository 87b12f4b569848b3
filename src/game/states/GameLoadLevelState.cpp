#include "game/states/GameLoadLevelState.h"

#include "domain/GameModel.h"
#include "game/states/GamePlayState.h"
#include "game/validation/HotelRules.h"
#include "level/LevelView.h"
#include "platform/log/Log.h"
#include "platform/resources/ContentError.h"
#include "platform/resources/ContentPaths.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "services/AdsController.h"
#include "ui/hud/GameView.h"
#include "ui/screens/splash/SplashScreenHudMediator.h"

#include <string>
#include <vector>

namespace Game::States {

int GameLoadLevelState::ClampHotel(int hotel, int sceneCount) {
    if (hotel <= 0) {
        return 1;
    }
    if (hotel < sceneCount) {
        return hotel;
    }
    return sceneCount - 1;
}

void GameLoadLevelState::Initialize() {
    const int sceneCount = Platform::SceneManager::BuildSceneCount();
    // With the start scene alone, every saved hotel would clamp to the start scene itself.
    if (std::vector<std::string> problems = Validation::CheckBuildList(sceneCount); !problems.empty()) {
        throw Platform::ContentError(std::move(problems));
    }
    // Every hotel the player can reach is playable from the start: each has its player, and the
    // hotel screen offers only hotels of the build list.
    std::vector<std::string> problems = Validation::CheckHotelList(*_config, sceneCount);
    const std::vector<std::string> templates = Validation::CheckPlayerTemplates(
        Platform::ContentPaths::Label(Platform::SceneManager::BuildScenePath(0)),
        _context->Get<UI::GameView>(), 1, sceneCount - 1);
    problems.insert(problems.end(), templates.begin(), templates.end());
    if (!problems.empty()) {
        throw Platform::ContentError(std::move(problems));
    }

    _hudManager->ShowAdditional<UI::SplashScreenHudMediator>();

    Domain::GameModel model = Domain::GameModel::Load(*_config);
    _hotel = ClampHotel(model.Hotel, sceneCount);
    model.Hotel = _hotel;
    model.Save();

    Platform::SceneManager::AddSceneLoaded(
        this, [this](Platform::Scene& scene, Platform::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    UnloadHotelScenes(sceneCount);
    _loading = LoadScene();

    if (Services::AdsController* ads = Services::AdsController::Instance()) {
        ads->ShowBanner_GamePlay();
    }
}

void GameLoadLevelState::Dispose() {
    Platform::SceneManager::RemoveSceneLoaded(this);
    if (_loading && !_loading->IsDone()) {
        // Nobody will play the scene this load makes; it goes again once it is there.
        _loading->OnCompleted([](const Platform::SceneOperation& load) {
            if (const Platform::Scene* scene = load.GetScene()) {
                Platform::SceneManager::UnloadSceneAsync(*scene);
            }
        });
    }
    _loading.reset();
}

std::shared_ptr<Platform::SceneOperation> GameLoadLevelState::LoadScene() {
    return Platform::SceneManager::LoadSceneAsync(_hotel, Platform::LoadSceneMode::Additive);
}

void GameLoadLevelState::UnloadHotelScenes(int sceneCount) {
    // Every build index after the start scene is a hotel, the last one included, so two hotels
    // are never loaded together.
    std::vector<const Platform::Scene*> hotels;
    for (int i = 0; i < Platform::SceneManager::SceneCount(); ++i) {
        const Platform::Scene& scene = Platform::SceneManager::GetSceneAt(i);
        if (scene.BuildIndex() >= 1 && scene.BuildIndex() < sceneCount) {
            hotels.push_back(&scene);
        }
    }
    for (const Platform::Scene* scene : hotels) {
        Platform::SceneManager::UnloadSceneAsync(*scene);
    }
}

void GameLoadLevelState::OnSceneLoaded(Platform::Scene& scene, Platform::LoadSceneMode /*mode*/) {
    // Only the hotel this state asked for starts the play; any other scene loading meanwhile
    // (another hotel, or a copy of this one asked for before a restart) is left alone.
    if (!_loading || _loading->GetScene() != &scene) {
        return;
    }
    Level::LevelView* levelView = nullptr;
    for (Platform::GameObject* root : scene.RootObjects()) {
        levelView = root->GetComponent<Level::LevelView>();
        if (levelView != nullptr) {
            break;
        }
    }
    const std::string file = Platform::ContentPaths::Label(Platform::SceneManager::BuildScenePath(_hotel));
    if (levelView == nullptr) {
        Validation::ReportProblems({Validation::NoLevelViewProblem(file, _hotel)});
        return;
    }
    // The hotel's data must hold the levels saved for it, and its places must fit together,
    // before anything is built from them; otherwise the load stops here with every problem named.
    std::vector<std::string> problems =
        Validation::CheckHotel(file, _hotel, *levelView, Validation::SavedLevels::Store);
    const std::vector<std::string> floor = Validation::CheckHotelFloor(file, *levelView);
    problems.insert(problems.end(), floor.begin(), floor.end());
    const UI::GameView& gameView = _context->Get<UI::GameView>();
    const std::vector<std::string> templates = Validation::CheckPlayerTemplates(
        Platform::ContentPaths::Label(Platform::SceneManager::BuildScenePath(0)), gameView, _hotel, _hotel);
    problems.insert(problems.end(), templates.begin(), templates.end());
    if (!problems.empty()) {
        Validation::ReportProblems(problems);
        Platform::Log::Error("The hotel scene " + scene.Name() + " (build index " + std::to_string(_hotel) +
                             ") breaks the rules above; the hotel cannot be played");
        return;
    }
    _context->Install(levelView);
    _gameStateManager->SwitchToState<GamePlayState>();
}

} // namespace Game::States
