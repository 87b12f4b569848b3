#pragma once

#include "config/GameConfig.h"
#include "core/injection/Context.h"
#include "core/injection/Inject.h"
#include "game/states/GameState.h"
#include "game/states/GameStateManager.h"
#include "platform/scene/SceneManager.h"
#include "ui/hud/HudManager.h"

#include <memory>

namespace Platform {
class Scene;
}

namespace Game::States {

// Picks the saved hotel (kept within the hotel scenes of the build and saved), shows the splash
// screen, unloads the hotel scene of an earlier hotel and loads the chosen one over the start
// scene. When it has loaded, its LevelView is installed and the play state starts.
//
// Only the scene its own load makes starts the play. A state disposed before its load has
// completed (the flow was restarted meanwhile) has that scene unloaded as soon as it arrives, so
// that a hotel is never loaded twice. A build list without a hotel scene is refused.
class GameLoadLevelState : public GameState {
public:
    void Initialize() override;
    void Dispose() override;

    // The build index being loaded.
    int Hotel() const { return _hotel; }

    // The hotel to play for a saved one, with `sceneCount` scenes in the build: at least 1, at
    // most the last build index.
    static int ClampHotel(int hotel, int sceneCount);

protected:
    // Asks for the hotel scene over the scenes already loaded; it arrives on a later frame.
    // Returns the load, whose scene is the one this state plays.
    virtual std::shared_ptr<Platform::SceneOperation> LoadScene();
    void OnSceneLoaded(Platform::Scene& scene, Platform::LoadSceneMode mode);

private:
    // Every loaded hotel scene (build index 1 and up) is asked to unload.
    static void UnloadHotelScenes(int sceneCount);

    Injection::Inject<GameStateManager> _gameStateManager{this};
    Injection::Inject<Config::GameConfig> _config{this};
    Injection::Inject<Injection::Context> _context{this};
    Injection::Inject<UI::Hud::HudManager> _hudManager{this};
    int _hotel = 0;
    std::shared_ptr<Platform::SceneOperation> _loading;
};

} // namespace Game::States
