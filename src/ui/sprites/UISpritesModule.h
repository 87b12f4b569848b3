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
    // Stops the icons in flight and returns them to the pool without landing them: the points
    // not landed when the hotel is left are lost.
    void Dispose() override;

    // Whether the module listens to the view's landings (from a launch to the last landing).
    bool IsListening() const { return _isListening; }

    // Saves the points of the icons not landed yet, at once, for the hotel they were earned in,
    // and stops the icons: the app quits, and a point on its way is the player's all the same.
    // A level completed by them is saved and its area's reward paid straight into the cash, as
    // no level-up screen can show any more; no event is raised. Run when the app quits.
    void LandPending();

private:
    void AddGameProgress(glm::vec3 startPosition, int progressDelta);
    void OnOneFinished();
    void CheckIfReachNewLvl(int progress);
    void OnAllFinished(int count);
    void Attach();
    void Detach();
    // The area reward for completing `lvl`, or nothing (logged) when no area has that TargetLvl.
    std::optional<int> LevelReward(int lvl) const;

    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<GameView> _gameView{this};
    Injection::Inject<Level::LevelView> _levelView{this};
    Injection::Inject<Hud::HudManager> _hudManager{this};
    bool _isListening = false;
    bool _isDisposed = false;
    // The hotel this module's points belong to.
    int _hotel = 0;
};

} // namespace Game::UI
