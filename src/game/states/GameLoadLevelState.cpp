#include "game/states/GameLoadLevelState.h"

#include "domain/GameModel.h"
#include "game/states/GamePlayState.h"
#include "game/validation/HotelRules.h"
#include "level/LevelView.h"
#include "platform/log/Log.h"
#include "platform/resources/ContentPaths.h"
#include "platform/resources/ContentProblems.h"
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
    _hudManager->ShowAdditional<UI::SplashScreenHudMediator>();

    const int sceneCount = Platform::SceneManager::BuildSceneCount();
    Domain::GameModel model = Domain::GameModel::Load(*_config);
    _hotel = ClampHotel(model.Hotel, sceneCount);
    model.Hotel = _hotel;
    model.Save();

    Platform::SceneManager::AddSceneLoaded(
        this, [this](Platform::Scene& scene, Platform::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    UnloadHotelScenes(sceneCount);
    LoadScene();

    if (Services::AdsController* ads = Services::AdsController::Instance()) {
        ads->ShowBanner_GamePlay();
    }
}

void GameLoadLevelState::Dispose() {
    Platform::SceneManager::RemoveSceneLoaded(this);
}

void GameLoadLevelState::LoadScene() {
    Platform::SceneManager::LoadSceneAsync(_hotel, Platform::LoadSceneMode::Additive);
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
    // Only the hotel asked for starts the play; any other scene loading meanwhile is left alone.
    if (scene.BuildIndex() != _hotel) {
        return;
    }
    Level::LevelView* levelView = nullptr;
    for (Platform::GameObject* root : scene.RootObjects()) {
        levelView = root->GetComponent<Level::LevelView>();
        if (levelView != nullptr) {
            break;
        }
    }
    if (levelView == nullptr) {
        const std::string problem = "The hotel scene " + scene.Name() + " (build index " +
                                    std::to_string(_hotel) +
                                    ") has no LevelView on a root object; the hotel cannot be played";
        Platform::Log::Error(problem);
        Platform::ContentProblems::Report({problem});
        return;
    }
    // The hotel's data must hold the levels saved for it, and its places must fit together,
    // before anything is built from them; otherwise the load stops here with every problem named.
    std::vector<std::string> problems =
        Validation::CheckHotel(Platform::ContentPaths::Label(Platform::SceneManager::BuildScenePath(_hotel)),
                               _hotel, *levelView, Validation::SavedLevels::Store);
    const UI::GameView& gameView = _context->Get<UI::GameView>();
    const std::vector<std::string> templates = Validation::CheckPlayerTemplates(
        Platform::ContentPaths::Label(Platform::SceneManager::BuildScenePath(0)), gameView, _hotel, _hotel);
    problems.insert(problems.end(), templates.begin(), templates.end());
    if (!problems.empty()) {
        for (const std::string& problem : problems) {
            Platform::Log::Error(problem);
        }
        Platform::Log::Error("The hotel scene " + scene.Name() + " (build index " + std::to_string(_hotel) +
                             ") breaks the rules above; the hotel cannot be played");
        Platform::ContentProblems::Report(problems);
        return;
    }
    _context->Install(levelView);
    _gameStateManager->SwitchToState<GamePlayState>();
}

} // namespace Game::States
