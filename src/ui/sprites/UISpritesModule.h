#pragma once

#include "core/injection/Inject.h"
#include "game/manager/GameManager.h"
#include "level/LevelView.h"
#include "modules/Module.h"
#include "ui/hud/GameView.h"
#include "ui/hud/HudManager.h"
#include "ui/sprites/UISpritesModuleView.h"

#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace Game::UI {

// Turns every ADD_GAME_PROGRESS of the hotel into progress icons that fly from the place of the
// purchase into the progress bar. Each icon that lands saves one point, may level the hotel up
// (the level-up screen pays the area's reward) and, when the last icon has landed, gives the
// player the stick back and runs the tutorial and analytics milestones of the saved progress.
class UISpritesModule final : public Level::Module<UISpritesModuleView> {
public:
    explicit UISpritesModule(UISpritesModuleView& view);
    ~UISpritesModule() override;

    void Initialize() override;
    // Stops the icons in flight and returns them to the pool; the points they carried are
    // saved at once (and a level they complete is gained, its reward paid), so a quit or a
    // hotel left mid-batch loses nothing.
    void Dispose() override;

    // Whether the module listens to the view's landings (from a launch to the last landing).
    bool IsListening() const { return _isListening; }

    // The app quits: the points of the icons not landed yet are saved at once (a level they
    // complete is gained and its reward paid, as no level-up screen can show any more) and the
    // icons stop. Run on the view's ON_APP_QUIT.
    void LandPending();

private:
    void AddGameProgress(glm::vec3 startPosition, int progressDelta);
    void OnOneFinished();
    void CheckIfReachNewLvl(int progress);
    // The area reward for completing `lvl`, or nothing (logged) when no area has that TargetLvl.
    std::optional<int> LevelReward(int lvl) const;
    void CreditUnlanded(int points);
    void OnAllFinished(int count);
    void Attach();
    void Detach();

    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<GameView> _gameView{this};
    Injection::Inject<Level::LevelView> _levelView{this};
    Injection::Inject<Hud::HudManager> _hudManager{this};
    // The levels that can complete: the progress that completes each and its area's reward,
    // noted at the first launch, for the points credited when the hotel ends with icons in flight.
    struct LevelStep {
        int lvl;
        int maxProgress;
        int reward;
    };
    std::vector<LevelStep> _levelSteps;
    bool _isListening = false;
    bool _isDisposed = false;
};

} // namespace Game::UI
