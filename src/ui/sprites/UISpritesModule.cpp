#include "ui/sprites/UISpritesModule.h"

#include "core/Delegate.h"
#include "level/area/AreaController.h"
#include "level/area/AreaView.h"
#include "platform/analytics/Analytics.h"
#include "platform/camera/Camera.h"
#include "platform/log/Log.h"
#include "ui/camera/CameraController.h"
#include "ui/joystick/Joystick.h"
#include "ui/screens/gameplay/GamePlayHudMediator.h"
#include "ui/screens/levelup/LevelUpHudMediator.h"
#include "ui/widgets/TutorialsHudView.h"

#include <string>

namespace Game::UI {

namespace {

using AddProgress = ::Core::Delegate<void(glm::vec3, int)>;
using OneFinished = ::Core::Delegate<void()>;
using AllFinished = ::Core::Delegate<void(int)>;
using AppQuit = ::Core::Delegate<void()>;

// What the end of a batch at exactly this saved progress shows and sends.
struct Milestone {
    int progress;
    int tutorialStep;
    const char* analyticsEvent; // null: none
    bool showGamePlayHud;
};

constexpr Milestone Milestones[] = {
    {5, 1, nullptr, true},
    {18, 2, "Reception_Unlocked", false},
    {29, 6, "Tarvish_Unlocked", false},
    {56, 7, nullptr, false},
    {57, 8, nullptr, false},
    {87, 9, nullptr, false},
};

} // namespace

UISpritesModule::UISpritesModule(UISpritesModuleView& view) : Level::Module<UISpritesModuleView>(view) {}

UISpritesModule::~UISpritesModule() = default;

void UISpritesModule::Initialize() {
    _gameManager->ADD_GAME_PROGRESS.Add(AddProgress::Bind<&UISpritesModule::AddGameProgress>(this));
    _view->ON_APP_QUIT.Add(AppQuit::Bind<&UISpritesModule::LandPending>(this));
}

void UISpritesModule::Dispose() {
    // The purchases that launched the icons still in flight are saved already; their points are
    // the player's too, so they count now rather than being lost with the icons (the game quits,
    // or the hotel is left, mid-batch).
    if (!_isDisposed && _isListening) {
        CreditUnlanded(_view->Count() - _view->Displayed());
    }
    _isDisposed = true;
    if (GameManager* gameManager = _gameManager.Get()) {
        gameManager->ADD_GAME_PROGRESS.Remove(AddProgress::Bind<&UISpritesModule::AddGameProgress>(this));
    }
    _view->ON_APP_QUIT.Remove(AppQuit::Bind<&UISpritesModule::LandPending>(this));
    Detach();
    _view->StopParticles();
}

void UISpritesModule::Attach() {
    if (_isListening) {
        return;
    }
    _isListening = true;
    _view->ON_ALL_FINISHED.Add(AllFinished::Bind<&UISpritesModule::OnAllFinished>(this));
    _view->ON_ONE_FINISHED.Add(OneFinished::Bind<&UISpritesModule::OnOneFinished>(this));
}

void UISpritesModule::Detach() {
    if (!_isListening) {
        return;
    }
    _isListening = false;
    _view->ON_ALL_FINISHED.Remove(AllFinished::Bind<&UISpritesModule::OnAllFinished>(this));
    _view->ON_ONE_FINISHED.Remove(OneFinished::Bind<&UISpritesModule::OnOneFinished>(this));
}

void UISpritesModule::AddGameProgress(glm::vec3 startPosition, int progressDelta) {
    if (_isDisposed || progressDelta < 1) {
        return;
    }
    if (_levelSteps.empty()) {
        const Level::LevelView& level = *_levelView;
        for (int lvl = 1; lvl + 1 <= level.MaxLevels(); ++lvl) {
            Level::AreaController* const* area = _gameManager->AreasMap.TryGetValue(lvl);
            if (area != nullptr && *area != nullptr) {
                _levelSteps.push_back({lvl, level.MaxProgress(lvl), (*area)->View().Config().Reward});
            }
        }
    }
    // The player cannot walk while the icons fly.
    if (Joystick* joystick = _gameView->Joystick) {
        joystick->SetEnabled(false);
    }
    const CameraController* rig = _gameView->CameraController;
    const Platform::Camera* camera = rig != nullptr ? rig->Camera() : nullptr;
    const glm::vec3 screenPoint =
        camera != nullptr ? camera->WorldToScreenPoint(startPosition) : startPosition;
    // Listening first: a view without icons may land a point at once.
    Attach();
    _view->ShowParticles(progressDelta, screenPoint);
}

void UISpritesModule::OnOneFinished() {
    if (_isDisposed) {
        return;
    }
    Domain::GameModel& model = _gameManager->Model;
    const int progress = model.LoadProgress() + 1;
    model.SaveProgress(progress);
    _gameManager->FireProgressChanged(progress);
    CheckIfReachNewLvl(progress);
    model.Save();
    model.SetChanged();
}

std::optional<int> UISpritesModule::LevelReward(int lvl) const {
    Level::AreaController* const* area = _gameManager->AreasMap.TryGetValue(lvl);
    if (area == nullptr || *area == nullptr) {
        // The hotel's rules refuse such content; the hotel stays at its level.
        Platform::Log::Error(_levelView->gameObject().Path() + ": no area has TargetLvl " +
                             std::to_string(lvl) + ", so completing level " + std::to_string(lvl) +
                             " has no reward; the hotel stays there");
        return std::nullopt;
    }
    return (*area)->View().Config().Reward;
}

void UISpritesModule::CheckIfReachNewLvl(int progress) {
    Domain::GameModel& model = _gameManager->Model;
    const int lvl = model.LoadLvl();
    if (_levelView->MaxProgress(lvl) > progress) {
        return;
    }
    // The last level has nothing above it: no reward to look up, no level-up.
    if (lvl + 1 > _levelView->MaxLevels()) {
        return;
    }
    const std::optional<int> reward = LevelReward(lvl);
    if (!reward) {
        return;
    }
    model.SaveLvl(lvl + 1);
    _gameManager->FireLevelChanged(model.LoadLvl());
    const GameView& gameView = *_gameView;
    if (Hud::HudManager::FindView(gameView, typeid(LevelUpHudView)) == nullptr) {
        // Without the screen to pay it the reward is paid at once, and the icons land on.
        Platform::Log::Error(Hud::HudManager::MissingViewProblem(gameView.SceneFile(), gameView,
                                                                 typeid(LevelUpHudView),
                                                                 typeid(LevelUpHudMediator)) +
                             "; the reward of level " + std::to_string(lvl) + " is paid at once");
        model.Cash += *reward;
        return; // saved and announced with the point
    }
    _hudManager->ShowAdditional<LevelUpHudMediator>(*reward);
}

void UISpritesModule::LandPending() {
    // The app quits while the hotel is still live: the points on their way count now, and the
    // icons stop, so that the hotel's end (Dispose) finds nothing left to credit.
    if (_isDisposed || !_isListening) {
        return;
    }
    const int pending = _view->Pending();
    _view->StopParticles();
    Detach();
    CreditUnlanded(pending);
}

void UISpritesModule::CreditUnlanded(int points) {
    GameManager* gameManager = _gameManager.Get();
    if (points < 1 || gameManager == nullptr) {
        return;
    }
    // As a landing does, point by point (at most one level per point), without the screens: a
    // level reached pays its area's reward at once, as its screen would when closed. The hotel's
    // scene may be gone already (the game quits): its table was noted at the launch.
    Domain::GameModel& model = gameManager->Model;
    for (int point = 0; point < points; ++point) {
        const int progress = model.LoadProgress() + 1;
        model.SaveProgress(progress);
        const int lvl = model.LoadLvl();
        for (const LevelStep& step : _levelSteps) {
            if (step.lvl == lvl && step.maxProgress <= progress) {
                model.SaveLvl(lvl + 1);
                model.Cash += step.reward;
                break;
            }
        }
    }
    model.Save();
    model.SetChanged();
}

void UISpritesModule::OnAllFinished(int /*count*/) {
    if (_isDisposed) {
        return;
    }
    if (Joystick* joystick = _gameView->Joystick) {
        joystick->SetEnabled(true);
    }
    Detach();
    const int progress = _gameManager->Model.LoadProgress();
    for (const Milestone& milestone : Milestones) {
        if (milestone.progress != progress) {
            continue;
        }
        if (TutorialsHudView* tutorials = TutorialsHudView::Instance()) {
            tutorials->ShowTutorialIndex(milestone.tutorialStep, true);
        }
        if (milestone.analyticsEvent != nullptr) {
            Platform::Analytics::Send(milestone.analyticsEvent);
        }
        if (milestone.showGamePlayHud) {
            _hudManager->ShowAdditional<GamePlayHudMediator>();
        }
        return;
    }
}

} // namespace Game::UI
