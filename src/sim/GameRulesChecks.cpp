/*
 * Holds the scenes a checking run has already read to the game's own validation rules and gathers
 * what those rules report. One check walks the hotel scenes and the other the start scene, both
 * reading the shared CheckContext and appending to the caller's ProblemList. Neither needs the
 * other's result.
 */
#include "sim/GameRulesChecks.h"

#include "game/validation/HotelRules.h"
#include "level/LevelView.h"
#include "platform/scene/GameObject.h"
#include "ui/hud/GameView.h"

namespace Sim {

void HotelRulesCheck::Run(CheckContext& context, ProblemList& problems) {
    const Game::Validation::SavedLevels levels =
        context.savedLevels ? Game::Validation::SavedLevels::Store : Game::Validation::SavedLevels::Fresh;
    for (const CheckedScene& scene : context.scenes) {
        // Index 0 is the start scene, which GameViewCheck covers; hotels begin at 1.
        if (scene.buildIndex < 1) {
            continue;
        }
        // A hotel without a root LevelView is reported by HotelScenesCheck.
        for (const auto& root : scene.roots) {
            if (const auto* levelView = root->GetComponent<Game::Level::LevelView>()) {
                problems.AddAll(
                    Game::Validation::CheckHotel(scene.label, scene.buildIndex, *levelView, levels));
                problems.AddAll(Game::Validation::CheckHotelFloor(scene.label, *levelView));
                problems.AddAll(Game::Validation::CheckLevelModuleViews(scene.label, *levelView));
                // Only the first root with a LevelView is judged.
                break;
            }
        }
    }
}

void GameViewCheck::Run(CheckContext& context, ProblemList& problems) {
    if (context.scenes.empty() || context.scenes.front().buildIndex != 0) {
        return; // a start scene that could not be read (reported already)
    }
    const CheckedScene& start = context.scenes.front();
    for (const auto& root : start.roots) {
        if (const auto* gameView = root->GetComponentInChildren<Game::UI::GameView>(true)) {
            problems.AddAll(Game::Validation::CheckGameView(start.label, *gameView));
            // Hotels take the indices 1 to count - 1: 4 build scenes need templates for 1 to 3, a
            // lone start scene none.
            if (context.buildSceneCount >= 2) {
                problems.AddAll(Game::Validation::CheckPlayerTemplates(start.label, *gameView, 1,
                                                                       context.buildSceneCount - 1));
            }
            problems.AddAll(Game::Validation::CheckGameModuleViews(start.label, *gameView));
            problems.AddAll(Game::Validation::CheckRoomUpgradeScreen(start.label, *gameView));
            return;
        }
    }
    // Reached only when no root yields a GameView, since the first one found returns above.
    problems.Add(start.label +
                 ": no object has a GameView; the game has no screens, camera or player templates");
}

} // namespace Sim
